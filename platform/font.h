// The emulated PC's character generator: an 8 x 8 dot picture for each of the
// 256 character codes, drawn for this player. Every host renders text cells
// from this one table, so the screen looks the same everywhere.
#pragma once

#include <cstdint>

namespace pc {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 8;

// One byte per dot row, top row first; bit 7 is the leftmost dot. Text
// characters keep the right column and the bottom row clear (the bottom row
// only carries descenders) so neighbouring cells never touch; box drawing,
// blocks and shades run to the cell edges so they join up.
extern const std::uint8_t kFont8x8[256][kGlyphHeight];

// The eight rows of `code`.
const std::uint8_t* glyphBits(std::uint8_t code);

// Whether the dot at (`row`, `column`) of `code` is lit; both 0-7.
inline bool glyphDot(std::uint8_t code, int row, int column) { return (kFont8x8[code][row] >> (7 - column)) & 1; }

}  // namespace pc
