#include "platform/font.h"
#include "platform/video_state.h"

namespace pc {
namespace {

// The 8 dots of one font row spread to 2 bits a dot in `colour`: 16 bits,
// the leftmost dot highest.
unsigned spreadToFourColours(std::uint8_t dots, int colour) {
    unsigned wide = 0;
    for (int bit = 7; bit >= 0; --bit) wide = (wide << 2) | ((dots >> bit) & 1 ? (colour & 3) : 0);
    return wide;
}

void putByte(std::uint8_t& target, std::uint8_t dots, bool xorDots) {
    target = xorDots ? static_cast<std::uint8_t>(target ^ dots) : dots;
}

// One character cell of a graphics mode, drawn from the font.
void drawCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    const VideoState& v = theVideoState;
    const std::uint8_t* glyph = glyphBits(character);
    const bool xorDots = (attribute & kXorBit) != 0;
    for (int line = 0; line < kCellDots; ++line) {
        const int y = row * kCellDots + line;
        if (y >= v.dotRows) return;
        switch (v.kind) {
            case VideoKind::Cga4: {
                const unsigned wide = spreadToFourColours(glyph[line], attribute);
                std::uint8_t* at = cgaMemory() + cgaRowOffset(y, column * 2);
                putByte(at[0], static_cast<std::uint8_t>(wide >> 8), xorDots);
                putByte(at[1], static_cast<std::uint8_t>(wide), xorDots);
                break;
            }
            // The two-colour modes have no colour to give a dot: the BIOS sets
            // the font's dots whatever the attribute, and bit 7 still XORs.
            case VideoKind::Cga2:
                putByte(cgaMemory()[cgaRowOffset(y, column)], glyph[line], xorDots);
                break;
            default:
                putByte(egaMemory()[static_cast<std::size_t>(y) * kBytesPerDotRow + column], glyph[line], xorDots);
                break;
        }
    }
}

}  // namespace

void writeCharacter(std::uint8_t character, std::uint8_t attribute, int count) {
    const VideoState& v = theVideoState;
    const int cells = v.columns * kTextRows;
    int cell = v.cursorRow * v.columns + v.cursorColumn;
    if (v.cursorColumn >= v.columns || v.cursorRow >= kTextRows) return;  // off the screen
    for (int i = 0; i < count && cell < cells; ++i, ++cell) {
        const int row = cell / v.columns, column = cell % v.columns;
        if (v.kind == VideoKind::Text) {
            std::uint8_t* at = cgaMemory() + textCellOffset(row, column, v.columns);
            at[0] = character;
            at[1] = attribute;
        } else {
            drawCell(row, column, character, attribute);
        }
    }
}

}  // namespace pc
