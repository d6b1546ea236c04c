#include "hosts/terminal_screen.h"

#include <algorithm>
#include <iterator>

#include "platform/cp437.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kColourMask = 0x0F;
constexpr int kColours = 16;
constexpr int kBlinkBit = 0x80;
constexpr int kBlinkBackgroundMask = 0x07;  // with blinking on, the background has no bright bit
constexpr int kBlack = 0;
constexpr int kWhite = 15;
constexpr char32_t kBrailleLast = 0x28FF;
constexpr char32_t kNoBreakSpace = 0x00A0;

// Codes 176-223 are shades, box lines and blocks: drawings that must join up
// with their neighbours, so in the 40-column mode they go out as dots too.
constexpr int kFirstDrawingCode = 176, kLastDrawingCode = 223;

// Braille dot bits by block: [block row][left, right column].
constexpr std::uint8_t kBrailleDots[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
constexpr int kBrailleRows = 4, kBrailleColumns = 2;
// In the 320-dot mode a terminal cell holds half a cell, 4 x 8 dots: each
// Braille dot stands for 2 x 2 of them.
constexpr int kHalfCellDots = pc::kCellDots / 2;
constexpr int kBlockDots = 2;
constexpr int kFourColourDotColumns = 320;
constexpr int kPixelsPerDot = pc::RgbImage::kWidth / kFourColourDotColumns;

// Terminal cells a mode cell takes: two in the 40-column modes.
int cellWidth(int columns) { return columns * 2 <= kTerminalColumns ? 2 : 1; }

bool isBraille(char32_t ch) { return ch >= pc::kBrailleBlank && ch <= kBrailleLast; }
bool isBlank(char32_t ch) { return ch == U' ' || ch == kNoBreakSpace || ch == pc::kBrailleBlank; }

void put(TerminalScreen& screen, int row, int column, char32_t ch, int foreground, int background,
         bool blinks = false) {
    screen.cells[row][column] = {ch, static_cast<std::uint8_t>(foreground & kColourMask),
                                 static_cast<std::uint8_t>(background & kColourMask), blinks};
    if (blinks && !isBlank(ch)) screen.anyBlinking = true;
}

// Text modes: the character through the PC set, the attribute's colours.
void composeText(TerminalScreen& screen, const pc::ScreenText& text) {
    const int width = cellWidth(text.columns);
    const std::uint8_t* memory = pc::cgaMemory();
    for (int row = 0; row < kTerminalRows; ++row) {
        for (int column = 0; column < text.columns; ++column) {
            const int attribute = memory[pc::textCellOffset(row, column, text.columns) + 1];
            const bool blinks = (attribute & kBlinkBit) != 0;
            const int background = (attribute >> 4) & (blinks ? kBlinkBackgroundMask : kColourMask);
            put(screen, row, column * width, text.cells[row][column], attribute, background, blinks);
            if (width > 1) put(screen, row, column * width + 1, U' ', attribute, background);
        }
    }
}

// The one-colour graphics modes: the renderer's text in the dot colour.
void composeOneColour(TerminalScreen& screen, const pc::ScreenText& text, int foreground) {
    const int width = cellWidth(text.columns);
    for (int row = 0; row < kTerminalRows; ++row) {
        for (int column = 0; column < text.columns; ++column) {
            put(screen, row, column * width, text.cells[row][column], foreground, kBlack);
            if (width > 1) put(screen, row, column * width + 1, U' ', foreground, kBlack);
        }
    }
}

// --- the four-colour mode: half cells from the renderer's picture ------------

std::uint32_t rgbAt(const pc::RgbImage& image, int dotY, int dotX) {
    const std::uint8_t* p =
        image.pixels + (static_cast<std::size_t>(dotY) * pc::RgbImage::kWidth + dotX * kPixelsPerDot) *
                           pc::RgbImage::kChannels;
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

int colourIndexOf(std::uint32_t rgb) {
    for (int colour = 0; colour < kColours; ++colour)
        if (pc::cgaColour(colour) == rgb) return colour;
    return kWhite;
}

// The dots of one half of a cell that differ from the background, as Braille
// bits, and how many dots of each colour there are.
struct HalfCell {
    unsigned bits = 0;
    int counts[kColours] = {};
};

void addHalf(const pc::RgbImage& image, int row, int column, int half, std::uint32_t background, HalfCell& cell) {
    const int top = row * pc::kCellDots, left = column * pc::kCellDots + half * kHalfCellDots;
    for (int block = 0; block < kBrailleRows * kBrailleColumns; ++block) {
        const int blockRow = block / kBrailleColumns, blockColumn = block % kBrailleColumns;
        for (int dot = 0; dot < kBlockDots * kBlockDots; ++dot) {
            const std::uint32_t rgb = rgbAt(image, top + blockRow * kBlockDots + dot / kBlockDots,
                                            left + blockColumn * kBlockDots + dot % kBlockDots);
            if (rgb == background) continue;
            cell.bits |= kBrailleDots[blockRow][blockColumn];
            ++cell.counts[colourIndexOf(rgb)];
        }
    }
}

// The colour most of the lit dots have (the background when none is lit).
int mainColour(const HalfCell& cell, int background) {
    const int* most = std::max_element(cell.counts, cell.counts + kColours);
    return *most == 0 ? background : static_cast<int>(most - cell.counts);
}

void composeFourColours(TerminalScreen& screen, ComposeScratch& scratch) {
    pc::renderRgb(scratch.image);
    const int background = pc::videoState().colourSelect & kColourMask;
    const std::uint32_t backgroundRgb = pc::cgaColour(background);
    const int columns = std::min(scratch.text.columns, kTerminalColumns / 2);
    for (int row = 0; row < kTerminalRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const char32_t ch = scratch.text.cells[row][column];
            const int code = pc::unicodeToCp437(ch);
            const bool drawing = isBraille(ch) || (code >= kFirstDrawingCode && code <= kLastDrawingCode);
            HalfCell halves[2];
            for (int half = 0; half < 2; ++half) addHalf(scratch.image, row, column, half, backgroundRgb, halves[half]);
            if (!drawing) {
                // A character, or a blank: whole in the left cell.
                HalfCell both = halves[0];
                for (int colour = 0; colour < kColours; ++colour) both.counts[colour] += halves[1].counts[colour];
                put(screen, row, column * 2, ch, mainColour(both, background), background);
                put(screen, row, column * 2 + 1, U' ', background, background);
                continue;
            }
            for (int half = 0; half < 2; ++half) {
                const char32_t dots = halves[half].bits == 0 ? U' ' : pc::kBrailleBlank + halves[half].bits;
                put(screen, row, column * 2 + half, dots, mainColour(halves[half], background), background);
            }
        }
    }
}

}  // namespace

void composeScreen(TerminalScreen& screen, ComposeScratch& scratch) {
    const pc::VideoState& video = pc::videoState();
    pc::renderText(scratch.text);
    for (auto& row : screen.cells) std::fill(std::begin(row), std::end(row), TerminalCell{U' ', kWhite, kBlack, false});
    screen.anyBlinking = false;
    switch (video.kind) {
        case pc::VideoKind::Text: composeText(screen, scratch.text); break;
        case pc::VideoKind::Cga4: composeFourColours(screen, scratch); break;
        case pc::VideoKind::Cga2: composeOneColour(screen, scratch.text, video.colourSelect); break;
        case pc::VideoKind::Ega: composeOneColour(screen, scratch.text, kWhite); break;
    }
    const int width = cellWidth(scratch.text.columns);
    screen.cursorShown = (video.cursorFirst & pc::kCursorHidden) == 0;
    screen.cursorRow = std::clamp(video.cursorRow, 0, kTerminalRows - 1);
    screen.cursorColumn = std::clamp(video.cursorColumn * width, 0, kTerminalColumns - 1);
}

}  // namespace kvplay
