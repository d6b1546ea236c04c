#include <array>
#include <cstddef>

#include "platform/font.h"
#include "platform/video_state.h"

namespace pc {
namespace {

// The 8 dots of a font row spread to 2 bits a dot, each dot 11: 16 bits, the
// leftmost dot highest. Masked with a colour's pattern it gives the row's two
// bytes in the four-colour modes.
constexpr std::array<std::uint16_t, 256> kSpreadDots = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned dots = 0; dots < 256; ++dots) {
        unsigned wide = 0;
        for (int bit = 7; bit >= 0; --bit) wide = (wide << 2) | ((dots >> bit) & 1 ? 3u : 0u);
        table[dots] = static_cast<std::uint16_t>(wide);
    }
    return table;
}();
constexpr std::uint16_t kColourPattern[4] = {0x0000, 0x5555, 0xAAAA, 0xFFFF};

void putByte(std::uint8_t& target, std::uint8_t dots, bool xorDots) {
    target = xorDots ? static_cast<std::uint8_t>(target ^ dots) : dots;
}

// Where a run of cells on one row goes in the memory of the mode, and how
// many dot lines of the row are on the screen, worked out once for the run.
struct CellRow {
    VideoKind kind;
    std::uint8_t* even;  // the row's first dot line of the cell at column 0 (CGA: bank 0's)
    std::uint8_t* odd;   // CGA: the same cells' odd dot lines, in bank 1
    int lines;
};

CellRow cellRow(const VideoState& v, int row) {
    const int top = row * kCellDots;
    CellRow place{v.kind, nullptr, nullptr, v.dotRows - top < kCellDots ? v.dotRows - top : kCellDots};
    if (v.kind == VideoKind::Ega) {
        place.even = theEgaMemory + static_cast<std::size_t>(top) * kBytesPerDotRow;
    } else {
        place.even = theCgaMemory + cgaRowOffset(top, 0);
        place.odd = theCgaMemory + cgaRowOffset(top + 1, 0);
    }
    return place;
}

// One character cell of a graphics mode, drawn from the font: a cell's dot
// lines alternate between the two CGA banks, 80 bytes on in each from one
// pair of lines to the next. Whole cells written over (not XORed), nearly
// every cell the course draws, take the unrolled way.
template <VideoKind kind>
inline void drawCellOf(const CellRow& place, int column, std::uint8_t character, std::uint8_t attribute) {
    const std::uint8_t* glyph = glyphBits(character);
    const bool xorDots = (attribute & kXorBit) != 0;
    const bool whole = place.lines == kCellDots && !xorDots;
    if constexpr (kind == VideoKind::Cga4) {
        const std::uint16_t pattern = kColourPattern[attribute & 3];
        std::uint8_t* even = place.even + column * 2;
        std::uint8_t* odd = place.odd + column * 2;
        if (whole) {
            for (int pair = 0; pair < kCellDots / 2; ++pair) {
                const unsigned upper = kSpreadDots[glyph[2 * pair]] & pattern;
                const unsigned lower = kSpreadDots[glyph[2 * pair + 1]] & pattern;
                even[pair * kBytesPerDotRow] = static_cast<std::uint8_t>(upper >> 8);
                even[pair * kBytesPerDotRow + 1] = static_cast<std::uint8_t>(upper);
                odd[pair * kBytesPerDotRow] = static_cast<std::uint8_t>(lower >> 8);
                odd[pair * kBytesPerDotRow + 1] = static_cast<std::uint8_t>(lower);
            }
            return;
        }
        for (int line = 0; line < place.lines; ++line) {
            const unsigned wide = kSpreadDots[glyph[line]] & pattern;
            std::uint8_t* bank = line % 2 == 0 ? even : odd;
            std::uint8_t* at = bank + line / 2 * kBytesPerDotRow;
            putByte(at[0], static_cast<std::uint8_t>(wide >> 8), xorDots);
            putByte(at[1], static_cast<std::uint8_t>(wide), xorDots);
        }
    } else if constexpr (kind == VideoKind::Cga2) {
        // The two-colour modes have no colour to give a dot: the BIOS sets
        // the font's dots whatever the attribute, and bit 7 still XORs.
        std::uint8_t* even = place.even + column;
        std::uint8_t* odd = place.odd + column;
        if (whole) {
            for (int pair = 0; pair < kCellDots / 2; ++pair) {
                even[pair * kBytesPerDotRow] = glyph[2 * pair];
                odd[pair * kBytesPerDotRow] = glyph[2 * pair + 1];
            }
            return;
        }
        for (int line = 0; line < place.lines; ++line) {
            std::uint8_t* bank = line % 2 == 0 ? even : odd;
            putByte(bank[line / 2 * kBytesPerDotRow], glyph[line], xorDots);
        }
    } else {
        std::uint8_t* at = place.even + column;
        for (int line = 0; line < place.lines; ++line, at += kBytesPerDotRow) putByte(*at, glyph[line], xorDots);
    }
}

void drawCell(const CellRow& place, int column, std::uint8_t character, std::uint8_t attribute) {
    switch (place.kind) {
        case VideoKind::Cga4: drawCellOf<VideoKind::Cga4>(place, column, character, attribute); break;
        case VideoKind::Cga2: drawCellOf<VideoKind::Cga2>(place, column, character, attribute); break;
        default: drawCellOf<VideoKind::Ega>(place, column, character, attribute); break;
    }
}

// `count` cells of row `row` from `column` on, all on the screen.
void drawRun(const VideoState& v, int row, int column, const std::uint8_t* characters, int count,
             std::uint8_t attribute) {
    if (v.kind == VideoKind::Text) {
        std::uint8_t* at = theCgaMemory + textCellOffset(row, column, v.columns);
        for (int i = 0; i < count; ++i, at += kBytesPerCell) {
            at[0] = characters[i];
            at[1] = attribute;
        }
        return;
    }
    const CellRow place = cellRow(v, row);
    switch (place.kind) {
        case VideoKind::Cga4:
            for (int i = 0; i < count; ++i) drawCellOf<VideoKind::Cga4>(place, column + i, characters[i], attribute);
            break;
        case VideoKind::Cga2:
            for (int i = 0; i < count; ++i) drawCellOf<VideoKind::Cga2>(place, column + i, characters[i], attribute);
            break;
        default:
            for (int i = 0; i < count; ++i) drawCellOf<VideoKind::Ega>(place, column + i, characters[i], attribute);
            break;
    }
}

}  // namespace

void writeCharacter(std::uint8_t character, std::uint8_t attribute, int count) {
    const VideoState& v = theVideoState;
    if (v.cursorColumn >= v.columns || v.cursorRow >= kTextRows) return;  // off the screen
    const int cells = v.columns * kTextRows;
    const int first = v.cursorRow * v.columns + v.cursorColumn;
    const int end = count < cells - first ? first + count : cells;  // the count stops at the screen's end
    if (v.kind == VideoKind::Text) {
        std::uint8_t* at = theCgaMemory + static_cast<std::size_t>(first) * kBytesPerCell;
        for (int cell = first; cell < end; ++cell, at += kBytesPerCell) {
            at[0] = character;
            at[1] = attribute;
        }
        return;
    }
    int row = v.cursorRow, column = v.cursorColumn;
    CellRow place = cellRow(v, row);
    for (int cell = first; cell < end; ++cell) {
        drawCell(place, column, character, attribute);
        if (++column == v.columns) column = 0, place = cellRow(v, ++row);
    }
}

void writeCharacters(int row, int column, const std::uint8_t* characters, int count, std::uint8_t attribute) {
    if (count < 1) return;
    row &= 0xFF;
    column &= 0xFF;
    const VideoState& v = theVideoState;
    if (row < kTextRows) {
        // The cursor's column is a byte: a run past column 255 goes on from 0.
        for (int i = 0, at = column; i < count; at = 0) {
            const int stretch = count - i < 256 - at ? count - i : 256 - at;
            const int shown = v.columns - at < stretch ? v.columns - at : stretch;
            if (shown > 0) drawRun(v, row, at, characters + i, shown, attribute);
            i += stretch;
        }
    }
    setCursorPosition(row, column + count - 1);
}

}  // namespace pc
