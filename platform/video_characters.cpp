#include <array>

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

// One character cell of a graphics mode, drawn from the font. Characters are
// written one at a time by the course, so the mode's layout is worked out once
// a cell, not once a dot row.
void drawCell(const VideoState& v, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    const std::uint8_t* glyph = glyphBits(character);
    const bool xorDots = (attribute & kXorBit) != 0;
    const int top = row * kCellDots;
    const int lines = v.dotRows - top < kCellDots ? v.dotRows - top : kCellDots;
    switch (v.kind) {
        case VideoKind::Cga4: {
            std::uint8_t* memory = cgaMemory();
            const std::uint16_t pattern = kColourPattern[attribute & 3];
            for (int line = 0; line < lines; ++line) {
                const unsigned wide = kSpreadDots[glyph[line]] & pattern;
                std::uint8_t* at = memory + cgaRowOffset(top + line, column * 2);
                putByte(at[0], static_cast<std::uint8_t>(wide >> 8), xorDots);
                putByte(at[1], static_cast<std::uint8_t>(wide), xorDots);
            }
            break;
        }
        // The two-colour modes have no colour to give a dot: the BIOS sets
        // the font's dots whatever the attribute, and bit 7 still XORs.
        case VideoKind::Cga2: {
            std::uint8_t* memory = cgaMemory();
            for (int line = 0; line < lines; ++line)
                putByte(memory[cgaRowOffset(top + line, column)], glyph[line], xorDots);
            break;
        }
        default: {
            std::uint8_t* at = egaMemory() + static_cast<std::size_t>(top) * kBytesPerDotRow + column;
            for (int line = 0; line < lines; ++line, at += kBytesPerDotRow) putByte(*at, glyph[line], xorDots);
            break;
        }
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
        std::uint8_t* at = cgaMemory() + static_cast<std::size_t>(first) * kBytesPerCell;
        for (int cell = first; cell < end; ++cell, at += kBytesPerCell) {
            at[0] = character;
            at[1] = attribute;
        }
        return;
    }
    int row = v.cursorRow, column = v.cursorColumn;
    for (int cell = first; cell < end; ++cell) {
        drawCell(v, row, column, character, attribute);
        if (++column == v.columns) column = 0, ++row;
    }
}

}  // namespace pc
