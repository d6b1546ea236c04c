// GLYPH: stroke-drawn characters from the GlyphTable, placed on the text-cell
// grid (raised or lowered five dots) or at a dot position.
#pragma once

#include <array>
#include <cstdint>

namespace kv {

constexpr int kGlyphCount = 128;
constexpr int kGlyphRecordBytes = 98;  // stroke count, then 12 strokes of 4 signed 16-bit offsets
constexpr int kGlyphStrokeLimit = 12;

// 128 records of 98 bytes, little-endian signed 16-bit numbers.
using GlyphRecord = std::array<std::uint8_t, kGlyphRecordBytes>;
extern const std::array<GlyphRecord, kGlyphCount> GlyphTable;

void GLYPH(const char* operands);  // glyph,row,column,placement,colour

}  // namespace kv
