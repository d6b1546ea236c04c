#include "hosts/terminal/screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kColourMask = 0x0F;
constexpr int kColours = 16;
constexpr int kBlinkBit = 0x80;
constexpr int kBlinkBackgroundMask = 0x07;  // with blinking on, the background has no bright bit
constexpr int kBlack = 0;
constexpr int kWhite = 15;
constexpr char32_t kNoBreakSpace = 0x00A0;

constexpr int kFourColourDotColumns = 320;
constexpr int kPixelsPerDot = pc::RgbImage::kWidth / kFourColourDotColumns;

bool isBlank(char32_t ch) { return ch == U' ' || ch == kNoBreakSpace || ch == pc::kBrailleBlank; }

void put(TerminalScreen& screen, int row, int column, char32_t ch, int foreground, int background,
         bool blinks = false) {
    screen.cells[row][column] = {ch, static_cast<std::uint8_t>(foreground & kColourMask),
                                 static_cast<std::uint8_t>(background & kColourMask), blinks};
    if (blinks && !isBlank(ch)) screen.anyBlinking = true;
}

// Text modes: the character through the PC set, the attribute's colours.
void composeText(TerminalScreen& screen, const pc::ScreenText& text) {
    const std::uint8_t* memory = pc::cgaMemory();
    for (int row = 0; row < kTerminalRows; ++row) {
        for (int column = 0; column < text.columns; ++column) {
            const int attribute = memory[pc::textCellOffset(row, column, text.columns) + 1];
            const bool blinks = (attribute & kBlinkBit) != 0;
            const int background = (attribute >> 4) & (blinks ? kBlinkBackgroundMask : kColourMask);
            put(screen, row, column, text.cells[row][column], attribute, background, blinks);
        }
    }
}

// The one-colour graphics modes: the renderer's text in the dot colour.
void composeOneColour(TerminalScreen& screen, const pc::ScreenText& text, int foreground) {
    for (int row = 0; row < kTerminalRows; ++row)
        for (int column = 0; column < text.columns; ++column)
            put(screen, row, column, text.cells[row][column], foreground, kBlack);
}

// --- the four-colour mode: the renderer's text coloured from its picture -------

std::uint32_t rgbAt(const pc::RgbImage& image, int dotY, int dotX) {
    const std::uint8_t* p =
        image.pixels +
        (static_cast<std::size_t>(dotY) * pc::RgbImage::kWidth + dotX * kPixelsPerDot) * pc::RgbImage::kChannels;
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

int colourIndexOf(std::uint32_t rgb) {
    for (int colour = 0; colour < kColours; ++colour)
        if (pc::cgaColour(colour) == rgb) return colour;
    return kWhite;
}

// The colour most of a cell's lit dots have (the background when none is lit).
int mainColour(const pc::RgbImage& image, int row, int column, std::uint32_t backgroundRgb, int background) {
    int counts[kColours] = {};
    for (int y = 0; y < pc::kCellDots; ++y)
        for (int x = 0; x < pc::kCellDots; ++x) {
            const std::uint32_t rgb = rgbAt(image, row * pc::kCellDots + y, column * pc::kCellDots + x);
            if (rgb != backgroundRgb) ++counts[colourIndexOf(rgb)];
        }
    const int* most = std::max_element(counts, counts + kColours);
    return *most == 0 ? background : static_cast<int>(most - counts);
}

// One terminal cell a cell, as in the 40-column text mode, so that the
// explanations read as words; the figures are the renderer's Braille.
void composeFourColours(TerminalScreen& screen, ComposeScratch& scratch) {
    pc::renderRgb(scratch.image);
    const int background = pc::videoState().colourSelect & kColourMask;
    const std::uint32_t backgroundRgb = pc::cgaColour(background);
    const int columns = std::min(scratch.text.columns, kFourColourDotColumns / pc::kCellDots);
    for (int row = 0; row < kTerminalRows; ++row)
        for (int column = 0; column < columns; ++column)
            put(screen, row, column, scratch.text.cells[row][column],
                mainColour(scratch.image, row, column, backgroundRgb, background), background);
}

// --- what Braille would blur ------------------------------------------------------

constexpr int kBrailleRows = 4, kBrailleColumns = 2;
constexpr std::uint8_t kBrailleDots[kBrailleRows][kBrailleColumns] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
constexpr int kBlockWidth = pc::kCellDots / kBrailleColumns, kBlockHeight = pc::kCellDots / kBrailleRows;
constexpr char32_t kPointer = U'\u25B2';

// A box around a label: small enough to be a label's, not a frame's.
constexpr int kBoxShortest = 10, kBoxLongest = 64, kBoxLowest = 8, kBoxHighest = 16;
constexpr int kShortestUnderline = 6;

// The pointer glyph of the answer sheet: a caret of 7 x 4 dots.
constexpr int kCaretWidth = 7, kCaretHeight = 4;
constexpr const char* kCaret[kCaretHeight] = {"...#...", "..###..", ".##.##.", "##...##"};

struct Dots {
    const std::uint8_t (*lit)[pc::RgbImage::kWidth];
    int width, height;
    bool at(int y, int x) const { return y >= 0 && x >= 0 && y < height && x < width && lit[y][x] != 0; }
    bool run(int y, int from, int to) const {  // all lit from `from` to `to`
        for (int x = from; x <= to; ++x)
            if (!at(y, x)) return false;
        return true;
    }
    bool clear(int y, int from, int to) const {
        for (int x = from; x <= to; ++x)
            if (at(y, x)) return false;
        return true;
    }
};

bool isCharacter(char32_t ch) { return !isBlank(ch) && !(ch >= pc::kBrailleBlank && ch <= pc::kBrailleBlank + 0xFF); }

// A cell again from its dots, as the renderer makes it: a character of the
// font where the dots are one, else Braille.
char32_t cellOf(const Dots& dots, int row, int column) {
    std::uint8_t rows[pc::kCellDots] = {};
    unsigned bits = 0;
    for (int y = 0; y < pc::kCellDots; ++y)
        for (int x = 0; x < pc::kCellDots; ++x)
            if (dots.at(row * pc::kCellDots + y, column * pc::kCellDots + x)) {
                rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
                bits |= kBrailleDots[y / kBlockHeight][x / kBlockWidth];
            }
    if (bits == 0) return U' ';
    for (int code = 0; code < 256; ++code)
        if (std::memcmp(pc::kFont8x8[code], rows, sizeof rows) == 0)
            return pc::cp437ToUnicode(static_cast<std::uint8_t>(code));
    return pc::kBrailleBlank + bits;
}

// A line in the top two dot rows of a cell row, alone there, under a row with
// characters: their underline. It goes from the dots, so the row below shows
// what else it holds (a border, say) apart from it.
void findUnderlines(TerminalScreen& screen, ComposeScratch& scratch, Dots& dots, int columns) {
    for (int row = 1; row < kTerminalRows; ++row) {
        for (int offset = 0; offset < 2; ++offset) {
            const int y = row * pc::kCellDots + offset;
            for (int x = 0; x < dots.width;) {
                if (!dots.at(y, x)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (dots.at(y, end + 1)) ++end;
                const int from = x;
                x = end + 1;
                // Alone: nothing above, below or at its ends touches it (the
                // bottom of a circle is joined to its sides).
                if (end - from + 1 < kShortestUnderline || !dots.clear(y - 1, from - 1, end + 1) ||
                    !dots.clear(y + 1, from - 1, end + 1))
                    continue;
                const int firstColumn = from / pc::kCellDots, lastColumn = std::min(end / pc::kCellDots, columns - 1);
                bool underText = false;
                for (int column = firstColumn; column <= lastColumn; ++column)
                    underText = underText || isCharacter(screen.cells[row - 1][column].ch);
                if (!underText) continue;
                for (int column = firstColumn; column <= lastColumn; ++column)
                    screen.cells[row - 1][column].underlined = true;
                for (int dotX = from; dotX <= end; ++dotX) scratch.lit[y][dotX] = 0;
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    TerminalCell& below = screen.cells[row][column];
                    if (!isCharacter(below.ch)) below.ch = cellOf(dots, row, column);
                }
            }
        }
    }
}

// Small boxes: a run along the top, both sides down, a run along the bottom.
// The cells wholly inside are marked when one of them holds a character.
void findLabelBoxes(TerminalScreen& screen, const Dots& dots, int columns) {
    for (int y = 0; y + kBoxLowest < dots.height; ++y) {
        for (int x = 0; x < dots.width;) {
            if (!dots.at(y, x)) {
                ++x;
                continue;
            }
            int end = x;
            while (dots.at(y, end + 1)) ++end;
            const int left = x, right = end;
            x = end + 1;
            if (right - left + 1 < kBoxShortest || right - left + 1 > kBoxLongest) continue;
            for (int bottom = y + 1; bottom <= y + kBoxHighest && dots.at(bottom, left) && dots.at(bottom, right);
                 ++bottom) {
                if (bottom - y < kBoxLowest || !dots.run(bottom, left, right)) continue;
                const int firstRow = (y + pc::kCellDots) / pc::kCellDots, lastRow = bottom / pc::kCellDots - 1;
                const int firstColumn = (left + pc::kCellDots) / pc::kCellDots,
                          lastColumn = std::min(right / pc::kCellDots - 1, columns - 1);
                bool label = false;
                for (int row = firstRow; row <= lastRow; ++row)
                    for (int column = firstColumn; column <= lastColumn; ++column)
                        label = label || isCharacter(screen.cells[row][column].ch);
                if (label)
                    for (int row = firstRow; row <= lastRow; ++row)
                        for (int column = firstColumn; column <= lastColumn; ++column)
                            screen.cells[row][column].marked = true;
                break;
            }
        }
    }
}

// The pointer: the caret with nothing beside or below it.
void findPointers(TerminalScreen& screen, const Dots& dots, int columns) {
    for (int y = 0; y + kCaretHeight <= dots.height; ++y) {
        for (int x = 0; x + kCaretWidth <= dots.width; ++x) {
            if (!dots.at(y, x + kCaretWidth / 2)) continue;
            bool caret = dots.clear(y + kCaretHeight, x - 1, x + kCaretWidth);
            for (int r = 0; caret && r < kCaretHeight; ++r) {
                caret = !dots.at(y + r, x - 1) && !dots.at(y + r, x + kCaretWidth);
                for (int c = 0; caret && c < kCaretWidth; ++c) caret = dots.at(y + r, x + c) == (kCaret[r][c] == '#');
            }
            if (!caret) continue;
            const int row = (y + 1) / pc::kCellDots, column = (x + kCaretWidth / 2) / pc::kCellDots;
            if (row >= kTerminalRows || column >= columns) continue;
            TerminalCell& cell = screen.cells[row][column];
            cell.ch = kPointer;
            cell.marked = true;
        }
    }
}

void emphasise(TerminalScreen& screen, ComposeScratch& scratch, int columns) {
    const pc::VideoState& video = pc::videoState();
    Dots dots{scratch.lit, std::min(video.dotColumns, pc::RgbImage::kWidth),
              std::min(video.dotRows, pc::RgbImage::kHeight)};
    for (int y = 0; y < dots.height; ++y)
        for (int x = 0; x < dots.width; ++x) scratch.lit[y][x] = pc::readDot(y, x) != 0;
    findUnderlines(screen, scratch, dots, columns);
    findLabelBoxes(screen, dots, columns);
    findPointers(screen, dots, columns);
}

}  // namespace

void composeScreen(TerminalScreen& screen, ComposeScratch& scratch) {
    const pc::VideoState& video = pc::videoState();
    pc::renderText(scratch.text);
    for (auto& row : screen.cells) std::fill(std::begin(row), std::end(row), TerminalCell{U' ', kWhite, kBlack, false});
    screen.anyBlinking = false;
    switch (video.kind) {
        case pc::VideoKind::Text: composeText(screen, scratch.text); break;
        case pc::VideoKind::Cga4:
            composeFourColours(screen, scratch);
            emphasise(screen, scratch, scratch.text.columns);
            break;
        case pc::VideoKind::Cga2:
            composeOneColour(screen, scratch.text, video.colourSelect);
            emphasise(screen, scratch, scratch.text.columns);
            break;
        case pc::VideoKind::Ega: composeOneColour(screen, scratch.text, kWhite); break;
    }
    screen.columns = scratch.text.columns;
    screen.cursorShown = (video.cursorFirst & pc::kCursorHidden) == 0;
    screen.cursorRow = std::clamp(video.cursorRow, 0, kTerminalRows - 1);
    screen.cursorColumn = std::clamp(video.cursorColumn, 0, screen.columns - 1);
}

}  // namespace kvplay
