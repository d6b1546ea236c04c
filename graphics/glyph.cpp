// GLYPH: one character of the stroke font, each stroke a solid line from the
// glyph's origin, so it is erased by drawing it again in colour 0.
#include "graphics/glyph.h"

#include <cstdint>

#include "engine/tokens.h"
#include "graphics/primitives.h"
#include "platform/video.h"

namespace kv {
namespace {

constexpr char kQuote = '"';
constexpr char kRaised = 'U';
constexpr char kLowered = 'D';
constexpr int kShift = 5;  // dots above or below the top of the text cell
constexpr int kCountOffset = 0;
constexpr int kFirstStrokeOffset = 2;
constexpr int kStrokeBytes = 8;

enum Token { kGlyphToken, kRowToken, kColumnToken, kPlacementToken, kColourToken };

std::int16_t operand(int i) { return static_cast<std::int16_t>(tokenValue(i)); }

// A quoted glyph is the byte after the quote, taken as signed, so a character of
// code 128 or more is negative and has no record.
int glyphCode() {
    const char* text = tokenText(kGlyphToken);
    if (text[0] == kQuote) return static_cast<signed char>(text[1]);
    return operand(kGlyphToken);
}

int field(const std::uint8_t* record, int offset) {
    return static_cast<std::int16_t>(record[offset] | record[offset + 1] << 8);
}

struct Origin {
    int y, x;
};

// Row and column arrive as 16-bit values; the origin is worked in int, so no
// 16-bit wrap moves a far-off glyph onto the screen.
Origin glyphOrigin() {
    const int row = operand(kRowToken), column = operand(kColumnToken);
    switch (tokenText(kPlacementToken)[0]) {
        case kRaised: return {row * pc::kCellDots - kShift, column * pc::kCellDots};
        case kLowered: return {row * pc::kCellDots + kShift, column * pc::kCellDots};
        default: return {row, column};
    }
}

void drawGlyph(const std::uint8_t* record, Origin o, int colour) {
    int count = field(record, kCountOffset);
    if (count > kGlyphStrokeLimit) count = kGlyphStrokeLimit;  // never past the record
    for (int k = 0; k < count; ++k) {
        const int at = kFirstStrokeOffset + k * kStrokeBytes;
        drawLine(o.y + field(record, at), o.x + field(record, at + 2), o.y + field(record, at + 4),
                 o.x + field(record, at + 6), colour, 0);
    }
}

}  // namespace

void GLYPH(const char* operands) {
    setOperands(operands);
    const int code = glyphCode();
    if (code < 0 || code >= kGlyphCount) return;  // no record: nothing to draw
    drawGlyph(GlyphTable[code].data(), glyphOrigin(), operand(kColourToken));
}

}  // namespace kv
