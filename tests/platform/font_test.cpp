/*
 * Checks the 8 by 8 dot font and the code page 437 tables that go with it. The font tests read
 * each glyph through glyphDot or its row bytes and compare it with rules on blanks, blocks, line
 * joints and letter spacing. The code page tests carry codes to Unicode and back, and the last one
 * checks the UTF-8 bytes made from a character. Blank cells link the two halves: a glyph may be
 * empty only if its code maps to a space. The tests share no changing state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/font.h"

namespace pc {
namespace {

// Adds up glyphDot over the whole cell, so the result runs from 0 for a blank to 64 for a full
// block.
int dotCount(int code) {
    int count = 0;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) count += glyphDot(code, row, column);
    }
    return count;
}

// "U+263A", for failure messages (char32_t does not stream).
std::string hexOf(char32_t ch) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(ch));
    return text;
}

// Copies the eight row bytes so that glyphs compare by content; the bare pointers would differ
// even for two equal pictures.
std::vector<std::uint8_t> rowsOf(int code) {
    const std::uint8_t* bits = glyphBits(static_cast<std::uint8_t>(code));
    return {bits, bits + 8};
}

// --- the font ---------------------------------------------------------------

// A cell is blank on screen exactly when its character is a space, so a screen
// dump and the Unicode text of the same screen agree on where the gaps are.
TEST(Font, BlankExactlyWhereTheCharacterIsASpace) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
        // Code 255 maps to the no-break space U+00A0, which must be as blank as codes 0 and 32.
        const bool space = ch == U' ' || ch == 0x00A0;
        EXPECT_EQ(dotCount(code) == 0, space) << "code " << code;
    }
}

TEST(Font, BlocksAreExactFullAndHalfCells) {
    struct Case {
        int code;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        bool (*lit)(int row, int column);
    };
    const Case cases[] = {
        {219, [](int, int) { return true; }},
        {220, [](int row, int) { return row >= 4; }},
        {221, [](int, int column) { return column < 4; }},
        {222, [](int, int column) { return column >= 4; }},
        {223, [](int row, int) { return row < 4; }},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                // Unlit dots are compared as well as lit ones: for code 220, row 3 must be dark
                // across the cell and row 4 lit across it.
                EXPECT_EQ(glyphDot(c.code, row, column), c.lit(row, column))
                    << "code " << c.code << " row " << row << " column " << column;
            }
        }
    }
}

TEST(Font, ShadesDarkenTowardsTheFullBlock) {
    // Code 219 lights all 64 dots, so the chain also keeps the darkest shade, 178, short of a full
    // cell.
    EXPECT_LT(dotCount(176), dotCount(177));
    EXPECT_LT(dotCount(177), dotCount(178));
    EXPECT_LT(dotCount(178), dotCount(219));
    EXPECT_EQ(dotCount(177), 32);  // medium shade is half the cell
}

// What each box-drawing code joins to: 0 nothing, 1 a single line, 2 a double
// line, taken from the character's name.
struct Arms {
    int code;
    int left, right, up, down;
};
// Read {181, 2, 0, 1, 1} as a double line coming in from the left, nothing on the right, and a
// single line running up and down.
constexpr Arms kBoxArms[] = {
    {179, 0, 0, 1, 1}, {180, 1, 0, 1, 1}, {181, 2, 0, 1, 1}, {182, 1, 0, 2, 2}, {183, 1, 0, 0, 2}, {184, 2, 0, 0, 1},
    {185, 2, 0, 2, 2}, {186, 0, 0, 2, 2}, {187, 2, 0, 0, 2}, {188, 2, 0, 2, 0}, {189, 1, 0, 2, 0}, {190, 2, 0, 1, 0},
    {191, 1, 0, 0, 1}, {192, 0, 1, 1, 0}, {193, 1, 1, 1, 0}, {194, 1, 1, 0, 1}, {195, 0, 1, 1, 1}, {196, 1, 1, 0, 0},
    {197, 1, 1, 1, 1}, {198, 0, 2, 1, 1}, {199, 0, 1, 2, 2}, {200, 0, 2, 2, 0}, {201, 0, 2, 0, 2}, {202, 2, 2, 2, 0},
    {203, 2, 2, 0, 2}, {204, 0, 2, 2, 2}, {205, 2, 2, 0, 0}, {206, 2, 2, 2, 2}, {207, 2, 2, 1, 0}, {208, 1, 1, 2, 0},
    {209, 2, 2, 0, 1}, {210, 1, 1, 0, 2}, {211, 0, 1, 2, 0}, {212, 0, 2, 1, 0}, {213, 0, 2, 0, 1}, {214, 0, 1, 0, 2},
    {215, 1, 1, 2, 2}, {216, 2, 2, 1, 1}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

// Where the strokes of a line of each weight cross the cell edge.
std::set<int> strokePositions(int weight) {
    // The numbers are rows for a left or right arm and columns for an up or down arm. A double
    // line leaves position 3 dark between its strokes, just where a single line would run.
    if (weight == 1) return {3};
    if (weight == 2) return {2, 4};
    return {};
}

TEST(Font, BoxLinesMeetTheCellEdgesAtFixedPlaces) {
    EXPECT_EQ(std::size(kBoxArms), 40u);  // every code from 179 to 218
    for (const Arms& a : kBoxArms) {
        std::set<int> left, right, top, bottom;
        // The one index walks all four edges: it is a row on the left and right edges and a column
        // on the top and bottom. For code 181 this collects {2, 4} on the left, nothing on the
        // right and {3} at top and bottom. A missing arm expects the empty set, so a stray dot on
        // that edge fails too.
        for (int i = 0; i < 8; ++i) {
            if (glyphDot(a.code, i, 0)) left.insert(i);
            if (glyphDot(a.code, i, 7)) right.insert(i);
            if (glyphDot(a.code, 0, i)) top.insert(i);
            if (glyphDot(a.code, 7, i)) bottom.insert(i);
        }
        // Equal profiles on facing edges are what make neighbouring cells join.
        EXPECT_EQ(left, strokePositions(a.left)) << "code " << a.code;
        EXPECT_EQ(right, strokePositions(a.right)) << "code " << a.code;
        EXPECT_EQ(top, strokePositions(a.up)) << "code " << a.code;
        EXPECT_EQ(bottom, strokePositions(a.down)) << "code " << a.code;
    }
}

TEST(Font, BoxStrokesRunUnbrokenFromTheEdgeInward) {
    for (const Arms& a : kBoxArms) {
        // Every arm reaches at least the nearer line of a double crossing line.
        for (int at : strokePositions(a.left))
            for (int c = 0; c <= 2; ++c) EXPECT_TRUE(glyphDot(a.code, at, c)) << a.code;
        // A right arm comes in from column 7 and must reach column 4, the nearer stroke of a
        // double upright at columns 2 and 4; a left arm meets the other stroke at column 2. Column
        // 3 is left to the checks after this loop.
        for (int at : strokePositions(a.right))
            for (int c = 4; c <= 7; ++c) EXPECT_TRUE(glyphDot(a.code, at, c)) << a.code;
        for (int at : strokePositions(a.up))
            for (int r = 0; r <= 2; ++r) EXPECT_TRUE(glyphDot(a.code, r, at)) << a.code;
        for (int at : strokePositions(a.down))
            for (int r = 4; r <= 7; ++r) EXPECT_TRUE(glyphDot(a.code, r, at)) << a.code;
    }
    // Straight lines and crossings go right through.
    for (int c = 0; c < 8; ++c) {
        // Code 215 is a single horizontal line across a double upright, so row 3 must stay lit
        // between the two strokes as well.
        EXPECT_TRUE(glyphDot(196, 3, c) && glyphDot(197, 3, c) && glyphDot(215, 3, c));
        // Here c counts rows. Code 216 is the same case turned round: a single upright through a
        // double horizontal line.
        EXPECT_TRUE(glyphDot(179, c, 3) && glyphDot(197, c, 3) && glyphDot(216, c, 3));
    }
}

// Screen dumps are read back by matching glyphs, so the printable characters
// must all differ; only the blanks (0, 32, 255) may share a picture.
TEST(Font, NoTwoCharactersLookAlike) {
    std::set<std::vector<std::uint8_t>> seen;
    // The bounds leave out the blanks 0 and 255, and the test inside skips 32.
    for (int code = 1; code < 255; ++code) {
        if (code == 32) continue;
        EXPECT_TRUE(seen.insert(rowsOf(code)).second) << "code " << code << " repeats an earlier glyph";
    }
}

TEST(Font, TextCharactersLeaveTheSpacingColumnAndRowClear) {
    const std::string descenders = "gjpqy";
    for (int code = 33; code < 127; ++code) {
        const bool alnum = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
        if (!alnum) continue;
        // The rightmost column stays dark in every row, which keeps a letter apart from the one
        // drawn in the next cell.
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(glyphDot(code, i, 7)) << static_cast<char>(code);
        if (descenders.find(static_cast<char>(code)) == std::string::npos) {
            // Byte 7 is the bottom row, and zero means that all eight of its dots are dark.
            EXPECT_EQ(glyphBits(code)[7], 0) << static_cast<char>(code);
        } else {
            EXPECT_NE(glyphBits(code)[7], 0) << static_cast<char>(code) << " has a descender";
        }
    }
}

// --- code page to Unicode ---------------------------------------------------

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
    std::set<char32_t> used;
    // Starts at 1 because code 0 maps to the same space as code 32 and would count as a repeat.
    // The way back from a space must give 32.
    for (int code = 1; code < 256; ++code) {
        const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(used.insert(ch).second) << "code " << code << " shares " << hexOf(ch);
        EXPECT_EQ(unicodeToCp437(ch), code);
    }
}

TEST(Cp437, NoCodeComesOutAsAControlCharacter) {
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_GE(ch, 0x20u) << "code " << code;
        // Codes 1 to 31 and 127 come out as drawn symbols, 127 as U+2302 for instance. The range
        // stops at U+009F, just short of the no-break space of code 255.
        EXPECT_FALSE(ch >= 0x7F && ch <= 0x9F) << "code " << code;
    }
}

TEST(Cp437, AsciiIsItselfBothWays) {
    // Ends at 0x7E because code 127 is a picture and does not map to U+007F.
    for (char32_t ch = 0x20; ch <= 0x7E; ++ch) {
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(ch)), ch);
        EXPECT_EQ(unicodeToCp437(ch), static_cast<int>(ch));
    }
}

TEST(Cp437, GraphicsLandInTheUnicodeGraphicsBlocks) {
    for (int code = 176; code <= 223; ++code) {
        const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
        // The box-drawing codes 179 to 218 lie between the shades, 176 to 178, and the blocks, 219
        // to 223.
        const bool blockOrShade = code <= 178 || code >= 219;
        if (blockOrShade) {
            EXPECT_TRUE(ch >= 0x2580 && ch <= 0x259F) << "code " << code;
        } else {
            EXPECT_TRUE(ch >= 0x2500 && ch <= 0x257F) << "code " << code;
        }
    }
}

TEST(Cp437, KnownCharacters) {
    struct Case {
        int code;
        char32_t ch;
    };
    const Case cases[] = {
        {0, U' '},     {1, 0x263A},   {13, 0x266A},  {24, 0x2191},  {127, 0x2302}, {130, 0x00E9},
        {156, 0x00A3}, {201, 0x2554}, {225, 0x00DF}, {227, 0x03C0}, {254, 0x25A0}, {255, 0x00A0},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.ch) << c.code;
}

TEST(Cp437, TypedCharactersWithoutACodeGiveMinusOne) {
    // U+0000 must give -1 although code 0 exists, since that code stands for a space on the way to
    // Unicode. 0x110000 is one past the last Unicode value.
    const char32_t none[] = {0x0000, 0x0008,  0x000D,  0x001B, 0x007F, 0x0080, 0x009F, 0x20AC /* euro */,
                             0x4E2D, 0x1F600, 0x110000};
    for (char32_t ch : none) EXPECT_EQ(unicodeToCp437(ch), -1) << hexOf(ch);
    // Look-alikes people type instead find the drawn symbol.
    EXPECT_EQ(unicodeToCp437(0x03B2), 225);  // beta
    // The reverse lookup takes more characters than the forward table gives out, so these must not
    // disturb the round trip of codes 230 and 234.
    EXPECT_EQ(unicodeToCp437(0x03BC), 230);  // mu
    EXPECT_EQ(unicodeToCp437(0x2126), 234);  // ohm
}

TEST(Utf8, EncodesEachLengthAndReplacesInvalidValues) {
    struct Case {
        char32_t ch;
        std::string bytes;
    };
    // The values sit on both sides of each change of length: 0x7F is the last of one byte, 0x7FF
    // of two, 0xFFFF of three. For 0xE9 the top bits give 0xC0 + 3 and the low six give 0x80 +
    // 0x29, hence C3 A9. A surrogate and a value past the end both become U+FFFD.
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x263A, "\xE2\x98\xBA"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Four bytes hold the longest form. No terminator is expected, as the string is built from
        // the returned length.
        char out[4] = {};
        const std::size_t n = encodeUtf8(c.ch, out);
        EXPECT_EQ(std::string(out, n), c.bytes) << hexOf(c.ch);
    }
}

}  // namespace
}  // namespace pc
