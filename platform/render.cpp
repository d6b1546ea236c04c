#include "platform/render.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/font.h"

namespace pc {
namespace {

// --- colours -----------------------------------------------------------------

constexpr std::uint32_t kCgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr int kColourMask = 0x0F;
constexpr int kBrightColours = 8;
constexpr int kBlinkBit = 0x80;
constexpr int kBlinkBackgroundMask = 0x07;  // with blinking on, the background has no bright bit

// The three dot colours of the four-colour modes: palette 0 green, red, brown;
// palette 1 cyan, magenta, light grey; the intensity bit brightens all three.
constexpr int kFourColourPalettes[2][3] = {{2, 4, 6}, {3, 5, 7}};

constexpr int kBlack = 0;
constexpr int kWhite = 15;

struct Rgb {
    std::uint8_t r, g, b;
};

Rgb rgbOf(int colour) {
    const std::uint32_t value = kCgaColours[colour & kColourMask];
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

// --- pixels ------------------------------------------------------------------

constexpr int kRowBytes = RgbImage::kWidth * RgbImage::kChannels;

std::uint8_t* pixelRow(RgbImage& image, int y) { return image.pixels + static_cast<std::size_t>(y) * kRowBytes; }

// Writes `width` pixels of `colour` at `out`; returns the position after them.
std::uint8_t* putPixels(std::uint8_t* out, Rgb colour, int width) {
    for (int i = 0; i < width; ++i) {
        *out++ = colour.r;
        *out++ = colour.g;
        *out++ = colour.b;
    }
    return out;
}

// A row of 1-bit dots, 8 to a byte and the leftmost in the high bit, each dot
// one pixel wide.
void putOneBitRow(std::uint8_t* out, const std::uint8_t* bytes, Rgb on, Rgb off) {
    const Rgb colours[2] = {off, on};  // indexed by the dot: no branch a dot
    for (int b = 0; b < kBytesPerDotRow; ++b) {
        for (int bit = 7; bit >= 0; --bit) out = putPixels(out, colours[(bytes[b] >> bit) & 1], 1);
    }
}

int shownColumns() { return std::clamp(videoState().columns, 1, kMaxTextColumns); }

// --- the modes ---------------------------------------------------------------

void renderTextMode(RgbImage& image, bool blinkVisible) {
    const int columns = shownColumns();
    const int dotWidth = RgbImage::kWidth / (columns * kCellDots);  // 40 columns fill the width too
    const std::uint8_t* memory = cgaMemory();
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint8_t* cell = memory + textCellOffset(row, column, columns);
            const int attribute = cell[1];
            const bool blinking = (attribute & kBlinkBit) != 0;
            const Rgb colours[2] = {rgbOf((attribute >> 4) & (blinking ? kBlinkBackgroundMask : kColourMask)),
                                    rgbOf(attribute)};  // background, foreground
            const std::uint8_t* glyph = glyphBits(cell[0]);
            for (int line = 0; line < kCellDots; ++line) {
                const int dots = blinking && !blinkVisible ? 0 : glyph[line];
                std::uint8_t* out =
                    pixelRow(image, row * kCellDots + line) + column * kCellDots * dotWidth * RgbImage::kChannels;
                for (int bit = 7; bit >= 0; --bit) {
                    out = putPixels(out, colours[(dots >> bit) & 1], dotWidth);
                }
            }
        }
    }
}

void renderFourColours(RgbImage& image) {
    const int select = videoState().colourSelect;
    const int* palette = kFourColourPalettes[select & kPaletteBit ? 1 : 0];
    const int bright = select & kIntensityBit ? kBrightColours : 0;
    const Rgb colours[4] = {rgbOf(select), rgbOf(palette[0] + bright), rgbOf(palette[1] + bright),
                            rgbOf(palette[2] + bright)};
    for (int y = 0; y < kCgaDotRows; ++y) {
        const std::uint8_t* bytes = cgaMemory() + cgaRowOffset(y, 0);
        std::uint8_t* out = pixelRow(image, y);
        for (int b = 0; b < kBytesPerDotRow; ++b) {
            for (int shift = 6; shift >= 0; shift -= 2) out = putPixels(out, colours[(bytes[b] >> shift) & 3], 2);
        }
    }
}

void renderTwoColours(RgbImage& image) {
    const Rgb on = rgbOf(videoState().colourSelect), off = rgbOf(kBlack);
    for (int y = 0; y < kCgaDotRows; ++y) putOneBitRow(pixelRow(image, y), cgaMemory() + cgaRowOffset(y, 0), on, off);
}

// The 350-row modes are fitted into 200 rows: each shown row is the union of
// the memory rows it covers, so a line one dot high never drops out.
void renderEga(RgbImage& image) {
    const int rows = std::clamp(videoState().dotRows, 1, static_cast<int>(kEgaMemoryBytes / kBytesPerDotRow));
    const Rgb on = rgbOf(kWhite), off = rgbOf(kBlack);
    for (int y = 0; y < RgbImage::kHeight; ++y) {
        const int first = y * rows / RgbImage::kHeight;
        const int last = std::max(first, ((y + 1) * rows - 1) / RgbImage::kHeight);
        std::uint8_t merged[kBytesPerDotRow] = {};
        for (int source = first; source <= last; ++source) {
            const std::uint8_t* bytes = egaMemory() + static_cast<std::size_t>(source) * kBytesPerDotRow;
            for (int b = 0; b < kBytesPerDotRow; ++b) merged[b] |= bytes[b];
        }
        putOneBitRow(pixelRow(image, y), merged, on, off);
    }
}

// --- text of graphics cells --------------------------------------------------

// The 8 font rows of a cell as one key, the top row in the high byte.
std::uint64_t cellKey(const std::uint8_t rows[kCellDots]) {
    std::uint64_t key = 0;
    for (int line = 0; line < kCellDots; ++line) key = (key << 8) | rows[line];
    return key;
}

// The font's glyphs by their dot rows: an open-addressed table of fixed size,
// built once. Blank glyphs are left out (a blank cell is a space anyway).
class GlyphLookup {
  public:
    GlyphLookup() {
        for (int code = 0; code < 256; ++code) {
            const std::uint64_t key = cellKey(glyphBits(static_cast<std::uint8_t>(code)));
            if (key == kEmpty) continue;
            std::size_t slot = slotOf(key);
            while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) & (kSlots - 1);
            if (keys_[slot] == key) continue;  // the first code with this picture keeps it
            keys_[slot] = key;
            codes_[slot] = static_cast<std::uint8_t>(code);
        }
    }
    // The code drawn with exactly these rows, or -1.
    int find(std::uint64_t key) const {
        for (std::size_t slot = slotOf(key); keys_[slot] != kEmpty; slot = (slot + 1) & (kSlots - 1)) {
            if (keys_[slot] == key) return codes_[slot];
        }
        return -1;
    }

  private:
    static constexpr std::size_t kSlots = 512;  // twice the glyphs: short probe runs
    static constexpr int kSlotBits = 9;
    static constexpr std::uint64_t kEmpty = 0;
    static std::size_t slotOf(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }
    std::uint64_t keys_[kSlots] = {};
    std::uint8_t codes_[kSlots] = {};
};

const GlyphLookup& glyphLookup() {
    static const GlyphLookup table;
    return table;
}

// Braille dot bits by block: [block row][left, right half]. Dots 1-3 and 4-6
// run down the two columns, 7 and 8 sit under them.
constexpr std::uint8_t kBrailleDots[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
constexpr int kBlockHeight = 2;

char32_t brailleOf(const std::uint8_t rows[kCellDots]) {
    unsigned bits = 0;
    for (int line = 0; line < kCellDots; ++line) {
        if (rows[line] & 0xF0) bits |= kBrailleDots[line / kBlockHeight][0];
        if (rows[line] & 0x0F) bits |= kBrailleDots[line / kBlockHeight][1];
    }
    return kBrailleBlank + bits;
}

// One byte of four 2-bit dots: which dots are not background (4 bits, the
// leftmost highest), and their one colour (0 none, 1-3, kMixed).
constexpr int kMixed = 4;
struct FourDotByte {
    std::uint8_t lit[256];
    std::uint8_t colour[256];
    constexpr FourDotByte() : lit(), colour() {
        for (int byte = 0; byte < 256; ++byte) {
            int mask = 0, seen = 0;
            for (int shift = 6; shift >= 0; shift -= 2) {
                const int dot = (byte >> shift) & 3;
                mask = (mask << 1) | (dot != 0);
                if (dot != 0) seen = seen == 0 || seen == dot ? dot : kMixed;
            }
            lit[byte] = static_cast<std::uint8_t>(mask);
            colour[byte] = static_cast<std::uint8_t>(seen);
        }
    }
};
constexpr FourDotByte kFourDots{};

int mergeColour(int a, int b) { return a == 0 ? b : b == 0 || a == b ? a : kMixed; }

// The lit dots of a graphics cell, one byte a dot row; false when they are in
// more than one colour.
bool fourColourCell(const std::uint8_t* cga, int row, int column, std::uint8_t rows[kCellDots]) {
    int colour = 0;
    for (int line = 0; line < kCellDots; ++line) {
        const std::uint8_t* at = cga + cgaRowOffset(row * kCellDots + line, column * 2);
        rows[line] = static_cast<std::uint8_t>(kFourDots.lit[at[0]] << 4 | kFourDots.lit[at[1]]);
        colour = mergeColour(colour, mergeColour(kFourDots.colour[at[0]], kFourDots.colour[at[1]]));
    }
    return colour != kMixed;
}

void twoColourCell(const std::uint8_t* cga, int row, int column, std::uint8_t rows[kCellDots]) {
    for (int line = 0; line < kCellDots; ++line) rows[line] = cga[cgaRowOffset(row * kCellDots + line, column)];
}

void egaCell(const std::uint8_t* ega, int row, int column, std::uint8_t rows[kCellDots]) {
    const std::uint8_t* at = ega + static_cast<std::size_t>(row) * kCellDots * kBytesPerDotRow + column;
    for (int line = 0; line < kCellDots; ++line) rows[line] = at[line * kBytesPerDotRow];
}

char32_t graphicsCell(VideoKind kind, int row, int column) {
    std::uint8_t rows[kCellDots];
    bool oneColour = true;
    switch (kind) {
        case VideoKind::Cga4: oneColour = fourColourCell(cgaMemory(), row, column, rows); break;
        case VideoKind::Cga2: twoColourCell(cgaMemory(), row, column, rows); break;
        default: egaCell(egaMemory(), row, column, rows); break;
    }
    const std::uint64_t key = cellKey(rows);
    if (key == 0) return U' ';
    if (oneColour) {
        const int code = glyphLookup().find(key);
        if (code >= 0) return cp437ToUnicode(static_cast<std::uint8_t>(code));
    }
    return brailleOf(rows);
}

}  // namespace

std::uint32_t cgaColour(int colour) { return kCgaColours[colour & kColourMask]; }

void renderRgb(RgbImage& image, bool blinkVisible) {
    switch (videoState().kind) {
        case VideoKind::Text: renderTextMode(image, blinkVisible); break;
        case VideoKind::Cga4: renderFourColours(image); break;
        case VideoKind::Cga2: renderTwoColours(image); break;
        case VideoKind::Ega: renderEga(image); break;
    }
}

void renderText(ScreenText& text) {
    const VideoKind kind = videoState().kind;
    const int columns = shownColumns();
    text.columns = columns;
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            text.cells[row][column] = kind == VideoKind::Text
                                          ? cp437ToUnicode(cgaMemory()[textCellOffset(row, column, columns)])
                                          : graphicsCell(kind, row, column);
        }
        std::fill(text.cells[row] + columns, text.cells[row] + kMaxTextColumns, U' ');
    }
}

std::size_t screenTextUtf8(const ScreenText& text, char* out, std::size_t size) {
    const int columns = std::clamp(text.columns, 0, kMaxTextColumns);
    std::size_t length = 0, written = 0;
    bool full = size == 0;
    auto put = [&](const char* bytes, std::size_t count) {
        // Whole characters only: once one does not fit, nothing more is written.
        full = full || written + count >= size;
        if (!full) {
            std::memcpy(out + written, bytes, count);
            written += count;
        }
        length += count;
    };
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            char bytes[4];
            put(bytes, encodeUtf8(text.cells[row][column], bytes));
        }
        put("\n", 1);
    }
    if (size > 0) out[written] = '\0';
    return length;
}

}  // namespace pc
