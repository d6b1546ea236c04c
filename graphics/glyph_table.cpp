// The GlyphTable: our stroke font. Each glyph is a list of strokes
// {dy1, dx1, dy2, dx2}, offsets in dots from the glyph's origin, drawn as solid
// lines in this order. The strokes of a glyph share no dot, except where the
// triangle's and the angle sign's strokes meet at their corners. The 98-byte
// records are built from these lists when the program is compiled.
#include <cstddef>
#include <cstdint>

#include "graphics/glyph.h"

namespace kv {
namespace {

// One line of a glyph, kept as a plain aggregate so that the nested brace lists below can fill it.
// A stroke with two equal ends, such as {2, 3, 2, 3} in small digit 1, stands for a single dot.
struct Stroke {
    // The brace lists fill these by position, row before column, and drawGlyph reads the record in
    // the same order. Swapping two fields would still compile but would distort the whole font.
    // They are signed because a glyph may reach above or left of its origin: the very tall
    // parentheses run from dy -33 to 33.
    std::int16_t dy1, dx1, dy2, dx2;
};

// The strokes sit in an array of fixed size, so glyphs with one stroke and glyphs with twelve have
// the same type and fit in one list.
struct GlyphStrokes {
    // The code alone decides which record the glyph fills, so entries may stand in any order; the
    // digits, for example, follow the punctuation. A character literal becomes its character code
    // here, 'A' being 65.
    int code;
    // Unused strokes are all zeros, which would read as a dot at the origin, so the count is what
    // separates real strokes from padding.
    int count;
    Stroke strokes[kGlyphStrokeLimit];
};

// Packs a brace list into a GlyphStrokes, with N deduced from the number of strokes written, so
// the count cannot disagree with the list. An empty list gives the compiler no N to deduce, so a
// code without strokes is left out of kGlyphs instead of being given an empty entry.
template <std::size_t N>
constexpr GlyphStrokes glyph(int code, const Stroke (&strokes)[N]) {
    // The ampersand uses all 12 places. One more stroke stops the build here with a readable
    // message, before the copy below could run past the array.
    static_assert(N <= kGlyphStrokeLimit, "a glyph record holds at most 12 strokes");
    // The empty braces zero all twelve strokes, so those after the first N have a known value, as
    // a compile-time constant needs.
    GlyphStrokes g{code, static_cast<int>(N), {}};
    // The source has N elements and the destination always 12, so the strokes are copied one by
    // one, in the order they will be drawn.
    for (std::size_t k = 0; k < N; ++k) g.strokes[k] = strokes[k];
    return g;
}

// Codes 12, 13, 26, 27, 30, 31, 32 (space) and 127 have no strokes and no entry.
constexpr GlyphStrokes kGlyphs[] = {
    // Small digits 0 to 9 (dy 1..6, dx 2..6), raised as exponents.
    glyph(0, {{1, 3, 1, 4}, {2, 2, 5, 2}, {2, 5, 5, 5}, {6, 3, 6, 4}}),
    glyph(1, {{2, 3, 2, 3}, {1, 4, 6, 4}}),
    glyph(2, {{1, 3, 2, 2}, {1, 4, 2, 5}, {3, 5, 5, 3}, {6, 2, 6, 5}}),
    glyph(3, {{1, 2, 1, 4}, {2, 5, 2, 5}, {3, 3, 3, 4}, {4, 5, 5, 5}, {6, 2, 6, 4}}),
    glyph(4, {{1, 5, 6, 5}, {2, 4, 4, 2}, {5, 2, 5, 4}}),
    glyph(5, {{1, 2, 1, 5}, {2, 2, 2, 2}, {3, 2, 3, 4}, {4, 5, 5, 5}, {6, 2, 6, 4}}),
    glyph(6, {{1, 5, 1, 3}, {2, 2, 5, 2}, {6, 3, 6, 4}, {5, 5, 4, 5}, {3, 4, 3, 3}}),
    glyph(7, {{1, 2, 1, 4}, {1, 5, 6, 3}}),
    glyph(8, {{1, 3, 2, 2}, {1, 4, 2, 5}, {3, 3, 4, 2}, {3, 4, 4, 5}, {5, 2, 6, 3}, {5, 5, 6, 4}}),
    glyph(9, {{1, 3, 1, 4}, {2, 2, 3, 2}, {2, 5, 5, 5}, {4, 3, 4, 4}, {6, 2, 6, 4}}),
    // Signs for the figures.
    // 10: triangle
    glyph(10, {{11, -2, 11, 5}, {11, 5, 4, 2}, {4, 2, 11, -2}}),
    // 11: angle sign
    glyph(11, {{11, -2, 11, 5}, {11, -2, 4, 2}}),
    // 14: division sign
    glyph(14, {{1, 2, 1, 3}, {3, 0, 3, 5}, {5, 2, 5, 3}}),
    // 15: multiplication cross
    glyph(15, {{1, 0, 5, 4}, {1, 1, 5, 5}, {1, 4, 2, 3}, {1, 5, 2, 4}, {4, 1, 5, 0}, {4, 2, 5, 1}}),
    // 16: small curve
    glyph(16, {{2, 0, 4, 0}, {2, 5, 4, 5}, {5, 1, 5, 1}, {5, 4, 5, 4}, {6, 2, 6, 3}}),
    // 17: bars crossed by dots
    glyph(17, {{2, 0, 2, 5}, {4, 0, 4, 5}, {1, 4, 1, 4}, {3, 3, 3, 3}, {5, 2, 5, 2}}),
    // 18: tall left parenthesis
    glyph(18, {{-9, 5, -5, 1}, {-9, 6, -3, 0}, {-9, 7, -2, 0}, {9, 5, 5, 1}, {9, 6, 3, 0},
               {9, 7, 2, 0}, {-2, 1, 2, 1}, {-1, 0, 1, 0}}),
    // 19: tall right parenthesis
    glyph(19, {{-9, 2, -5, 6}, {-9, 1, -3, 7}, {-9, 0, -2, 7}, {9, 2, 5, 6}, {9, 1, 3, 7},
               {9, 0, 2, 7}, {-2, 6, 2, 6}, {-1, 7, 1, 7}}),
    // 20: pi
    glyph(20, {{3, 0, 3, 0}, {2, 1, 2, 6}, {3, 2, 6, 2}, {3, 5, 6, 5}}),
    // 21: small arch
    glyph(21, {{2, 1, 2, 4}, {3, 1, 5, 1}, {3, 5, 5, 5}}),
    // 22: small wave
    glyph(22, {{3, 0, 3, 0}, {2, 1, 2, 2}, {3, 3, 3, 4}, {2, 5, 2, 5}}),
    // 23: cross with a long stem
    glyph(23, {{0, 2, 7, 2}, {0, 3, 7, 3}, {2, 0, 2, 1}, {2, 4, 2, 5}}),
    // 24: short minus
    glyph(24, {{3, 2, 3, 5}}),
    // 25: two-dot dash
    glyph(25, {{3, 2, 3, 3}}),
    // 28: very tall left parenthesis
    glyph(28, {{-33, 7, -25, 3}, {-33, 6, -25, 2}, {-24, 3, -15, 2}, {-24, 2, -15, 1},
               {-14, 1, 14, 1}, {-14, 0, 14, 0}, {15, 1, 24, 2}, {15, 2, 24, 3}, {25, 2, 33, 6},
               {25, 3, 33, 7}}),
    // 29: very tall right parenthesis
    glyph(29, {{-33, 0, -25, 4}, {-33, 1, -25, 5}, {-24, 4, -15, 5}, {-24, 5, -15, 6},
               {-14, 6, 14, 6}, {-14, 7, 14, 7}, {15, 6, 24, 5}, {15, 5, 24, 4}, {25, 5, 33, 1},
               {25, 4, 33, 0}}),
    // Punctuation and symbols.
    glyph('!', {{0, 2, 4, 2}, {0, 3, 4, 3}, {6, 2, 6, 3}}),
    glyph('"', {{0, 0, 1, 0}, {0, 1, 2, 1}, {0, 3, 1, 3}, {0, 4, 2, 4}}),
    glyph('#', {{0, 1, 6, 1}, {0, 4, 6, 4}, {2, 0, 2, 0}, {2, 2, 2, 3}, {2, 5, 2, 5}, {4, 0, 4, 0},
                {4, 2, 4, 3}, {4, 5, 4, 5}}),
    glyph('$', {{0, 2, 0, 3}, {1, 1, 1, 5}, {2, 0, 2, 1}, {3, 1, 3, 4}, {4, 4, 4, 5}, {5, 0, 5, 4},
                {6, 2, 6, 3}}),
    glyph('%', {{0, 0, 1, 1}, {0, 1, 1, 0}, {0, 5, 5, 0}, {1, 5, 6, 0}, {5, 4, 6, 4},
                {5, 5, 6, 5}}),
    glyph('&', {{0, 1, 0, 3}, {1, 0, 2, 0}, {1, 1, 2, 1}, {1, 3, 2, 3}, {1, 4, 2, 4}, {3, 1, 3, 1},
                {3, 2, 6, 5}, {3, 3, 6, 6}, {4, 0, 5, 0}, {4, 1, 5, 1}, {4, 6, 4, 6},
                {6, 1, 6, 3}}),
    glyph('\'', {{0, 2, 2, 1}, {0, 3, 2, 2}}),
    glyph('(', {{0, 3, 1, 2}, {0, 4, 3, 1}, {2, 1, 6, 3}, {4, 1, 5, 2}, {6, 4, 6, 4}}),
    glyph(')', {{0, 1, 4, 4}, {0, 2, 2, 4}, {3, 4, 6, 1}, {5, 3, 6, 2}}),
    glyph('*', {{0, 3, 6, 3}, {0, 4, 6, 4}, {1, 1, 2, 2}, {1, 6, 2, 5}, {3, 0, 3, 2}, {3, 5, 3, 7},
                {4, 2, 5, 1}, {4, 5, 5, 6}}),
    glyph('+', {{1, 2, 5, 2}, {1, 3, 5, 3}, {3, 0, 3, 1}, {3, 4, 3, 5}}),
    glyph(',', {{5, 2, 7, 1}, {5, 3, 7, 2}}),
    glyph('-', {{3, 0, 3, 5}}),
    glyph('.', {{5, 2, 5, 3}, {6, 2, 6, 3}}),
    glyph('/', {{0, 4, 0, 5}, {1, 4, 5, 0}, {1, 5, 6, 0}, {6, 1, 6, 1}}),
    glyph(':', {{1, 2, 1, 3}, {2, 2, 2, 3}, {5, 2, 5, 3}, {6, 2, 6, 3}}),
    glyph(';', {{1, 2, 2, 3}, {1, 3, 2, 2}, {5, 2, 7, 1}, {5, 3, 7, 2}}),
    glyph('<', {{0, 4, 3, 1}, {0, 5, 3, 2}, {4, 2, 6, 4}, {4, 3, 6, 5}}),
    glyph('=', {{2, 0, 2, 5}, {5, 0, 5, 5}}),
    glyph('>', {{0, 0, 2, 2}, {0, 1, 3, 4}, {3, 3, 6, 0}, {4, 3, 6, 1}}),
    glyph('?', {{0, 1, 0, 4}, {1, 0, 1, 1}, {1, 4, 1, 4}, {1, 5, 4, 2}, {2, 5, 4, 3},
                {6, 2, 6, 3}}),
    glyph('@', {{0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 4, 4}, {1, 0, 5, 0}, {1, 5, 3, 5}, {2, 3, 4, 3},
                {6, 2, 6, 4}}),
    glyph('[', {{0, 1, 6, 1}, {0, 2, 6, 2}, {0, 3, 0, 4}, {6, 3, 6, 4}}),
    glyph('\\', {{0, 0, 5, 5}, {0, 1, 0, 1}, {1, 0, 6, 5}, {6, 4, 6, 4}}),
    glyph(']', {{0, 1, 0, 2}, {0, 3, 6, 3}, {0, 4, 6, 4}, {6, 1, 6, 2}}),
    glyph('^', {{3, 0, 1, 2}, {3, 1, 2, 2}, {0, 3, 3, 6}, {1, 3, 3, 5}}),
    glyph('_', {{7, 0, 7, 7}}),
    glyph('`', {{0, 2, 2, 4}, {0, 3, 1, 2}, {2, 3, 2, 3}}),
    glyph('{', {{0, 3, 1, 2}, {0, 4, 3, 1}, {2, 3, 2, 3}, {3, 0, 3, 0}, {4, 2, 6, 4}, {4, 3, 5, 2},
                {6, 3, 6, 3}}),
    glyph('|', {{0, 2, 6, 2}, {0, 3, 6, 3}}),
    glyph('}', {{0, 1, 3, 4}, {0, 2, 0, 2}, {1, 3, 2, 2}, {3, 5, 3, 5}, {4, 2, 6, 1},
                {4, 3, 6, 2}}),
    glyph('~', {{2, 1, 2, 3}, {2, 5, 2, 6}, {3, 0, 3, 1}, {3, 3, 3, 5}}),
    // Digits.
    glyph('0', {{0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 6, 4}, {1, 0, 5, 0}, {1, 5, 5, 5}, {2, 3, 3, 2},
                {3, 3, 4, 2}, {6, 2, 6, 3}}),
    glyph('1', {{1, 1, 1, 1}, {0, 2, 5, 2}, {0, 3, 5, 3}, {6, 0, 6, 5}}),
    glyph('2', {{0, 1, 0, 4}, {1, 0, 1, 1}, {1, 4, 1, 4}, {1, 5, 6, 0}, {2, 5, 6, 1},
                {6, 2, 6, 5}}),
    glyph('3', {{0, 1, 0, 3}, {0, 4, 6, 4}, {1, 0, 1, 1}, {1, 5, 2, 5}, {3, 2, 3, 3}, {4, 5, 5, 5},
                {5, 0, 5, 1}, {6, 1, 6, 3}}),
    glyph('4', {{0, 3, 3, 0}, {0, 4, 6, 4}, {0, 5, 6, 5}, {1, 3, 3, 1}, {4, 0, 4, 3}}),
    glyph('5', {{0, 0, 0, 5}, {1, 0, 1, 1}, {2, 0, 2, 4}, {3, 4, 6, 4}, {3, 5, 5, 5}, {5, 0, 5, 1},
                {6, 1, 6, 3}}),
    glyph('6', {{0, 2, 0, 4}, {1, 1, 6, 1}, {1, 2, 1, 2}, {2, 0, 5, 0}, {3, 2, 3, 3}, {3, 4, 6, 4},
                {4, 5, 5, 5}, {6, 2, 6, 3}}),
    glyph('7', {{0, 0, 0, 3}, {0, 4, 6, 2}, {0, 5, 2, 4}, {3, 2, 6, 3}}),
    glyph('8', {{0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 6, 4}, {1, 0, 2, 0}, {1, 5, 2, 5}, {3, 2, 3, 3},
                {4, 0, 5, 0}, {4, 5, 5, 5}, {6, 2, 6, 3}}),
    glyph('9', {{0, 1, 3, 1}, {0, 2, 0, 3}, {0, 4, 5, 4}, {1, 0, 2, 0}, {1, 5, 4, 5}, {3, 2, 3, 3},
                {5, 3, 5, 3}, {6, 1, 6, 3}}),
    // Capitals.
    glyph('A', {{0, 2, 0, 3}, {1, 1, 1, 4}, {2, 0, 6, 0}, {2, 1, 6, 1}, {4, 2, 4, 3}, {2, 4, 6, 4},
                {2, 5, 6, 5}}),
    glyph('B', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 6, 4}, {1, 5, 2, 5}, {3, 2, 3, 3},
                {4, 5, 5, 5}, {6, 2, 6, 3}}),
    glyph('C', {{0, 1, 6, 1}, {0, 2, 0, 4}, {1, 0, 5, 0}, {1, 4, 1, 5}, {5, 4, 5, 5},
                {6, 2, 6, 4}}),
    glyph('D', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 2, 4, 5}, {0, 3, 2, 5}, {3, 5, 6, 2},
                {5, 4, 6, 3}}),
    glyph('E', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 2, 0, 5}, {3, 2, 3, 3}, {6, 2, 6, 5}}),
    glyph('F', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 2, 0, 5}, {3, 2, 3, 3}}),
    glyph('G', {{0, 1, 6, 1}, {0, 2, 0, 4}, {1, 0, 5, 0}, {1, 4, 1, 5}, {3, 3, 3, 3}, {3, 4, 6, 4},
                {3, 5, 6, 5}, {6, 2, 6, 3}}),
    glyph('H', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 4, 6, 4}, {0, 5, 6, 5}, {3, 2, 3, 3}}),
    glyph('I', {{0, 1, 0, 1}, {0, 2, 5, 2}, {0, 3, 5, 3}, {0, 4, 0, 4}, {6, 1, 6, 4}}),
    glyph('J', {{0, 2, 0, 3}, {0, 4, 6, 4}, {0, 5, 5, 5}, {5, 0, 5, 1}, {6, 1, 6, 3}}),
    glyph('K', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 4, 2, 2}, {0, 5, 3, 2}, {4, 2, 6, 4},
                {4, 3, 6, 5}}),
    glyph('L', {{0, 0, 6, 0}, {0, 1, 6, 1}, {6, 2, 6, 5}}),
    glyph('M', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 5, 6, 5}, {0, 6, 6, 6}, {1, 2, 2, 3}, {1, 4, 2, 4},
                {2, 2, 3, 3}}),
    glyph('N', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 4, 6, 4}, {0, 5, 6, 5}, {1, 2, 2, 3},
                {2, 2, 3, 3}}),
    glyph('O', {{0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 6, 4}, {1, 0, 5, 0}, {1, 5, 5, 5},
                {6, 2, 6, 3}}),
    glyph('P', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 3, 4}, {1, 5, 2, 5},
                {3, 2, 3, 3}}),
    glyph('Q', {{0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 5, 4}, {1, 0, 5, 0}, {1, 5, 6, 5}, {4, 3, 4, 3},
                {6, 2, 6, 3}, {6, 6, 6, 6}}),
    glyph('R', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 2, 0, 3}, {0, 4, 6, 4}, {1, 5, 2, 5}, {3, 2, 3, 3},
                {4, 3, 4, 3}, {5, 5, 6, 5}}),
    glyph('S', {{0, 1, 0, 4}, {1, 0, 1, 1}, {1, 4, 1, 5}, {2, 0, 2, 1}, {3, 1, 3, 4}, {4, 4, 4, 5},
                {5, 0, 5, 1}, {5, 4, 5, 5}, {6, 1, 6, 4}}),
    glyph('T', {{0, 0, 0, 5}, {1, 2, 6, 2}, {1, 3, 6, 3}}),
    glyph('U', {{0, 0, 5, 0}, {0, 1, 6, 1}, {0, 4, 6, 4}, {0, 5, 5, 5}, {6, 2, 6, 3}}),
    glyph('V', {{0, 0, 5, 2}, {0, 1, 5, 3}, {0, 5, 3, 4}, {0, 6, 6, 3}}),
    glyph('W', {{0, 0, 6, 0}, {0, 1, 6, 1}, {0, 5, 6, 5}, {0, 6, 6, 6}, {3, 3, 4, 2}, {4, 3, 5, 2},
                {4, 4, 5, 4}}),
    glyph('X', {{0, 0, 5, 5}, {0, 1, 0, 1}, {0, 4, 2, 3}, {0, 5, 2, 4}, {1, 0, 6, 5}, {4, 1, 6, 1},
                {4, 2, 4, 2}, {5, 0, 6, 0}, {6, 4, 6, 4}}),
    glyph('Y', {{0, 0, 1, 0}, {0, 1, 6, 2}, {0, 4, 6, 3}, {0, 5, 1, 5}, {2, 2, 2, 3}}),
    glyph('Z', {{0, 0, 0, 5}, {1, 4, 5, 0}, {1, 5, 6, 0}, {6, 1, 6, 5}}),
    // Small letters: the body on dy 2..6, descenders to dy 7.
    glyph('a', {{2, 1, 2, 3}, {2, 4, 6, 4}, {3, 5, 6, 5}, {4, 1, 4, 3}, {5, 0, 5, 1},
                {6, 1, 6, 3}}),
    glyph('b', {{0, 0, 6, 0}, {0, 1, 6, 1}, {2, 2, 2, 3}, {2, 4, 6, 4}, {3, 5, 5, 5},
                {6, 2, 6, 3}}),
    glyph('c', {{2, 1, 6, 1}, {2, 2, 2, 4}, {3, 0, 5, 0}, {3, 4, 3, 5}, {5, 4, 5, 5},
                {6, 2, 6, 4}}),
    glyph('d', {{0, 4, 6, 4}, {0, 5, 6, 5}, {2, 1, 6, 1}, {2, 2, 2, 3}, {3, 0, 5, 0},
                {6, 2, 6, 3}}),
    glyph('e', {{2, 1, 2, 4}, {3, 0, 3, 1}, {3, 4, 3, 5}, {4, 0, 4, 5}, {5, 0, 5, 1},
                {6, 1, 6, 4}}),
    glyph('f', {{0, 2, 6, 2}, {0, 3, 0, 4}, {1, 1, 6, 1}, {2, 0, 2, 0}, {2, 3, 2, 3}}),
    glyph('g', {{2, 1, 5, 1}, {2, 2, 2, 3}, {2, 4, 7, 4}, {2, 5, 6, 5}, {3, 0, 4, 0}, {5, 2, 5, 3},
                {7, 0, 7, 3}}),
    glyph('h', {{0, 0, 6, 0}, {0, 1, 6, 1}, {2, 2, 2, 3}, {2, 4, 6, 4}, {3, 5, 6, 5}}),
    glyph('i', {{0, 2, 0, 3}, {2, 1, 6, 4}, {2, 2, 2, 2}, {2, 3, 6, 1}, {6, 2, 6, 3}}),
    glyph('j', {{0, 4, 0, 5}, {2, 3, 2, 3}, {2, 4, 7, 4}, {2, 5, 6, 5}, {6, 0, 6, 1},
                {7, 1, 7, 3}}),
    glyph('k', {{0, 0, 6, 0}, {0, 1, 6, 1}, {2, 4, 3, 3}, {2, 5, 3, 4}, {4, 2, 6, 4},
                {4, 3, 6, 5}}),
    glyph('l', {{0, 1, 0, 1}, {0, 2, 5, 2}, {0, 3, 5, 3}, {6, 1, 6, 4}}),
    glyph('m', {{2, 0, 2, 5}, {3, 0, 6, 0}, {3, 1, 6, 1}, {3, 3, 6, 3}, {3, 5, 6, 5},
                {3, 6, 6, 6}}),
    glyph('n', {{2, 0, 2, 4}, {3, 0, 6, 0}, {3, 1, 6, 1}, {3, 4, 6, 4}, {3, 5, 6, 5}}),
    glyph('o', {{2, 1, 6, 1}, {2, 2, 2, 3}, {2, 4, 6, 4}, {3, 0, 5, 0}, {3, 5, 5, 5},
                {6, 2, 6, 3}}),
    glyph('p', {{2, 0, 7, 0}, {2, 1, 7, 1}, {2, 2, 2, 3}, {2, 4, 5, 4}, {3, 5, 4, 5},
                {5, 2, 5, 3}}),
    glyph('q', {{2, 1, 5, 1}, {2, 2, 2, 3}, {2, 4, 7, 4}, {2, 5, 7, 5}, {3, 0, 4, 0},
                {5, 2, 5, 3}}),
    glyph('r', {{2, 0, 6, 0}, {2, 1, 6, 1}, {2, 3, 2, 5}, {3, 2, 3, 3}}),
    glyph('s', {{2, 1, 2, 5}, {3, 0, 3, 1}, {4, 1, 4, 4}, {5, 4, 5, 5}, {6, 0, 6, 4}}),
    glyph('t', {{0, 1, 5, 1}, {0, 2, 6, 2}, {2, 0, 2, 0}, {2, 3, 2, 4}, {5, 5, 6, 4},
                {6, 3, 6, 3}}),
    glyph('u', {{2, 0, 5, 0}, {2, 1, 6, 1}, {2, 4, 6, 4}, {2, 5, 6, 5}, {6, 2, 6, 3}}),
    glyph('v', {{2, 0, 4, 0}, {2, 1, 4, 1}, {2, 4, 4, 4}, {2, 5, 4, 5}, {5, 1, 5, 4},
                {6, 2, 6, 3}}),
    glyph('w', {{2, 0, 4, 0}, {2, 1, 4, 1}, {2, 5, 4, 5}, {2, 6, 4, 6}, {4, 3, 4, 3}, {5, 0, 5, 6},
                {6, 1, 6, 2}, {6, 4, 6, 5}}),
    glyph('x', {{2, 0, 6, 4}, {2, 1, 6, 5}, {2, 4, 2, 5}, {3, 3, 3, 4}, {5, 1, 5, 2},
                {6, 0, 6, 1}}),
    glyph('y', {{2, 0, 4, 0}, {2, 1, 5, 1}, {2, 4, 7, 4}, {2, 5, 6, 5}, {5, 2, 5, 3},
                {7, 0, 7, 3}}),
    glyph('z', {{2, 0, 2, 5}, {3, 3, 5, 1}, {3, 4, 5, 2}, {6, 0, 6, 5}}),
};

// Goes through the entries once and marks each code as it is met, so the second entry with the
// same code finds its mark set and fails. Codes that have no entry are not an error; their marks
// just stay false.
constexpr bool codesAreDistinctAndInRange() {
    bool seen[kGlyphCount] = {};
    for (const GlyphStrokes& g : kGlyphs) {
        // The range tests come first because the code is then used as an index: || stops at the
        // first true test, so seen is never read outside its 128 elements.
        if (g.code < 0 || g.code >= kGlyphCount || seen[g.code]) return false;
        seen[g.code] = true;
    }
    return true;
}
// Two entries with one code would write to the same record, and the later one would replace the
// count and strokes of the earlier without notice. A code outside the range would put its strokes
// beyond the table. Both stop the build here.
static_assert(codesAreDistinctAndInRange(), "every glyph code once, 0..127");

// Record layout: the stroke count, then dy1, dx1, dy2, dx2 of each stroke, all
// signed 16-bit little-endian; unused stroke slots stay 0.
constexpr std::size_t kTableBytes = std::size_t{kGlyphCount} * kGlyphRecordBytes;
// The drawing code in graphics/glyph.cpp has its own constants for this layout, with the count at
// offset 0, the first stroke at offset 2 and 8 bytes a stroke. A change here must be made there
// too, or the strokes are read from the wrong bytes.
constexpr std::size_t kCountBytes = 2;
// Four numbers of two bytes each, one for every field of Stroke.
constexpr std::size_t kStrokeBytes = 8;
// 2 + 12 * 8 = 98, so a full glyph ends exactly at the end of its record, and neither the limit
// nor the record size can be changed alone.
static_assert(kCountBytes + kGlyphStrokeLimit * kStrokeBytes == kGlyphRecordBytes);

// A function cannot return a plain array, but it can return a struct that holds one, which lets
// buildTable hand back the whole table by value.
struct TableBytes {
    // 128 records of 98 bytes make 12544 bytes, held end to end without gaps.
    std::uint8_t bytes[kTableBytes];
};

// Stores a number as two bytes, at and at + 1, low byte first. Writing the bytes singly fixes
// their order whatever the machine's own is, and field in graphics/glyph.cpp joins them again in
// that order. For example, -33 becomes 0xFFDF and is stored as DF FF; the reader's cast to a
// signed 16-bit number gives -33 back.
constexpr void put16(TableBytes& table, std::size_t at, int value) {
    // Conversion to an unsigned type wraps modulo 65536, so a negative offset gets its two's
    // complement bits and the mask and shift below work on a value that has no sign.
    const auto bits = static_cast<std::uint16_t>(value);
    table.bytes[at] = static_cast<std::uint8_t>(bits & 0xFF);
    table.bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// Lays the stroke lists out as records, each glyph at its code times 98. It relies on the check
// above for codes that are distinct and in range, and on glyph for counts of at most 12, so it
// tests nothing itself.
constexpr TableBytes buildTable() {
    // Starting from zeros gives every code without an entry, such as the space, a stroke count of
    // 0, so drawing it does nothing. It also provides the zeros in the unused stroke places.
    TableBytes table{};
    for (const GlyphStrokes& g : kGlyphs) {
        // For 'A', 65 * 98 = 6370 is the first byte of the record.
        const std::size_t record = static_cast<std::size_t>(g.code) * kGlyphRecordBytes;
        put16(table, record, g.count);
        // Stops at the glyph's own count; the places after it keep the zeros they started with.
        for (int k = 0; k < g.count; ++k) {
            const Stroke& s = g.strokes[k];
            // The count comes before the strokes, so the second stroke of 'A' starts at 6370 + 2 +
            // 8 = 6380. The twelfth place starts 90 bytes into a record and ends on its last byte,
            // 97.
            const std::size_t at = record + kCountBytes + static_cast<std::size_t>(k) * kStrokeBytes;
            // The second stroke of 'A', {1, 1, 1, 4}, becomes the bytes 01 00 01 00 01 00 04 00.
            // These four offsets must stay in step with the ones drawGlyph reads.
            put16(table, at, s.dy1);
            put16(table, at + 2, s.dx1);
            put16(table, at + 4, s.dy2);
            put16(table, at + 6, s.dx2);
        }
    }
    return table;
}

// Being constexpr, this is worked out by the compiler, where a write outside the array is a build
// error instead of damaged memory. It also makes each byte a constant that the element list below
// can use.
constexpr TableBytes kBuilt = buildTable();

}  // namespace

// The table is a plain array, and a plain array can only be initialised from a
// brace list; these macros spell that list out, element n being byte n of the
// built table (8192 + 4096 + 256 elements).
#define KV_GLYPH_BYTES_1(n) kBuilt.bytes[n]
// Each macro from here on lists its first half and then its second half through the macro half its
// size. Every size needs a name of its own because a macro is not expanded again inside itself.
// The parentheses keep an argument such as 8192 + 4096 together as one operand.
#define KV_GLYPH_BYTES_2(n) KV_GLYPH_BYTES_1(n), KV_GLYPH_BYTES_1((n) + 1)
// With n = 8 this gives elements 8 and 9 from the first half and 10 and 11 from the second. The
// number added must equal the size of the first half, or elements would be repeated or skipped.
#define KV_GLYPH_BYTES_4(n) KV_GLYPH_BYTES_2(n), KV_GLYPH_BYTES_2((n) + 2)
#define KV_GLYPH_BYTES_8(n) KV_GLYPH_BYTES_4(n), KV_GLYPH_BYTES_4((n) + 4)
#define KV_GLYPH_BYTES_16(n) KV_GLYPH_BYTES_8(n), KV_GLYPH_BYTES_8((n) + 8)
#define KV_GLYPH_BYTES_32(n) KV_GLYPH_BYTES_16(n), KV_GLYPH_BYTES_16((n) + 16)
#define KV_GLYPH_BYTES_64(n) KV_GLYPH_BYTES_32(n), KV_GLYPH_BYTES_32((n) + 32)
#define KV_GLYPH_BYTES_128(n) KV_GLYPH_BYTES_64(n), KV_GLYPH_BYTES_64((n) + 64)
// Besides serving the larger sizes, this one lists the last 256 bytes of the table, 12288 to
// 12543.
#define KV_GLYPH_BYTES_256(n) KV_GLYPH_BYTES_128(n), KV_GLYPH_BYTES_128((n) + 128)
#define KV_GLYPH_BYTES_512(n) KV_GLYPH_BYTES_256(n), KV_GLYPH_BYTES_256((n) + 256)
#define KV_GLYPH_BYTES_1024(n) KV_GLYPH_BYTES_512(n), KV_GLYPH_BYTES_512((n) + 512)
#define KV_GLYPH_BYTES_2048(n) KV_GLYPH_BYTES_1024(n), KV_GLYPH_BYTES_1024((n) + 1024)
#define KV_GLYPH_BYTES_4096(n) KV_GLYPH_BYTES_2048(n), KV_GLYPH_BYTES_2048((n) + 2048)
// Thirteen doublings lead from one element to 8192. Another doubling would give 16384, more than
// the 12544 needed, so the remainder is made up from smaller blocks.
#define KV_GLYPH_BYTES_8192(n) KV_GLYPH_BYTES_4096(n), KV_GLYPH_BYTES_4096((n) + 4096)

// The block sizes are tied to the table size because a list that is too short is legal: the
// missing elements would silently be zero. Without the block of 256, the record of '}', which
// starts at 12250, would break off inside its fifth stroke, and '~' would have no strokes. If the
// glyph count or record size changes, the blocks and their starting offsets must be chosen again.
static_assert(8192 + 4096 + 256 == kTableBytes);
const std::uint8_t GlyphTable[kGlyphCount][kGlyphRecordBytes] = {
    KV_GLYPH_BYTES_8192(0), KV_GLYPH_BYTES_4096(8192), KV_GLYPH_BYTES_256(8192 + 4096)};

#undef KV_GLYPH_BYTES_8192
#undef KV_GLYPH_BYTES_4096
#undef KV_GLYPH_BYTES_2048
#undef KV_GLYPH_BYTES_1024
#undef KV_GLYPH_BYTES_512
#undef KV_GLYPH_BYTES_256
#undef KV_GLYPH_BYTES_128
#undef KV_GLYPH_BYTES_64
#undef KV_GLYPH_BYTES_32
#undef KV_GLYPH_BYTES_16
#undef KV_GLYPH_BYTES_8
#undef KV_GLYPH_BYTES_4
#undef KV_GLYPH_BYTES_2
#undef KV_GLYPH_BYTES_1

}  // namespace kv
