// GLYPH: placement on the text grid and at dot positions, the glyph code from
// a number or a quoted character, erasing, and the GlyphTable's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/symbols.h"
#include "graphics/glyph.h"
#include "platform/video.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

using namespace kv;

namespace {

constexpr int kHighResolutionMode = 6;
constexpr int kScreenRows = 200;
constexpr int kScreenColumns = 640;

void freshHighResolutionScreen() {
    kvtest::freshRunTime();
    pc::setVideoMode(kHighResolutionMode);
    kv::ModeLetter = 'H';
}

using Dot = std::pair<int, int>;  // (y, x)

std::set<Dot> litDots() {
    std::set<Dot> dots;
    for (int y = 0; y < kScreenRows; ++y)
        for (int x = 0; x < kScreenColumns; ++x)
            if (pc::readDot(y, x) != 0) dots.insert({y, x});
    return dots;
}

std::vector<std::uint8_t> screenBytes() { return {pc::cgaMemory(), pc::cgaMemory() + pc::kCgaMemoryBytes}; }

bool screenIsBlank() {
    const std::vector<std::uint8_t> bytes = screenBytes();
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::set<Dot> dotsOf(const char* operands) {
    freshHighResolutionScreen();
    GLYPH(operands);
    return litDots();
}

std::vector<std::uint8_t> bytesOf(const std::string& operands) {
    freshHighResolutionScreen();
    GLYPH(operands.c_str());
    return screenBytes();
}

std::string glyphAt(int code, int y, int x, int colour) {
    return std::to_string(code) + "," + std::to_string(y) + "," + std::to_string(x) + ",X," + std::to_string(colour);
}

// ---- The table's records, read as the layout says.

int recordField(int code, int offset) {
    const std::uint8_t* record = GlyphTable[code].data();
    return static_cast<std::int16_t>(record[offset] | record[offset + 1] << 8);
}

int strokeCount(int code) { return recordField(code, 0); }

struct Stroke {
    int dy1, dx1, dy2, dx2;
};

Stroke strokeOf(int code, int k) {
    const int at = 2 + 8 * k;
    return {recordField(code, at), recordField(code, at + 2), recordField(code, at + 4), recordField(code, at + 6)};
}

struct Extent {
    int dyMin, dyMax, dxMin, dxMax;
};

// Lines stay inside the box of their end points, so the end points give the
// glyph's extent.
Extent extentOf(int code) {
    Extent e{1000, -1000, 1000, -1000};
    for (int k = 0; k < strokeCount(code); ++k) {
        const Stroke s = strokeOf(code, k);
        e.dyMin = std::min({e.dyMin, s.dy1, s.dy2});
        e.dyMax = std::max({e.dyMax, s.dy1, s.dy2});
        e.dxMin = std::min({e.dxMin, s.dx1, s.dx2});
        e.dxMax = std::max({e.dxMax, s.dx1, s.dx2});
    }
    return e;
}

const std::vector<int> kEmptyCodes = {12, 13, 26, 27, 30, 31, 32, 127};

bool isEmptyCode(int code) { return std::find(kEmptyCodes.begin(), kEmptyCodes.end(), code) != kEmptyCodes.end(); }

// The minus sign, one stroke from (3, 0) to (3, 5): its dots show the origin.
std::set<Dot> minusAt(int y0, int x0) {
    std::set<Dot> dots;
    for (int x = x0; x <= x0 + 5; ++x) dots.insert({y0 + 3, x});
    return dots;
}

TEST(GlyphPlacement, OriginFollowsTheFirstLetterOfThePlacementToken) {
    struct Case {
        const char* operands;
        int y0, x0;
    };
    const Case cases[] = {
        {"45,10,17,U,1", 75, 136},                             // five dots above the top of row 10
        {"45,10,17,D,1", 85, 136},                             // five dots below it
        {"45,10,17,UP,1", 75, 136},                            // only the first letter counts
        {"45,10,17,X,1", 10, 17},                              // anything else: dot row and column
        {"45,10,17,u,1", 10, 17},                              // the letters are upper case
        {"45,10,17,,1", 10, 17},                               // an empty or missing letter: dot position
        {"45,1,0,U,1", 3, 0},       {"45,20,-3,X,1", 20, -3},  // partly off the screen: the rest is drawn
    };
    for (const Case& c : cases) {
        std::set<Dot> expected;
        for (const Dot& d : minusAt(c.y0, c.x0))
            if (d.first >= 0 && d.second >= 0) expected.insert(d);
        EXPECT_EQ(dotsOf(c.operands), expected) << c.operands;
    }
}

// The angle sign and the triangle both have their base line on dy 11 from
// dx -2 to dx 5 and their top on (4, 2): the position of those dots shows that
// token 0 is the glyph, token 1 the row and token 2 the column.
TEST(GlyphPlacement, TokensAreGlyphThenRowThenColumn) {
    struct Case {
        const char* operands;
        int baseRow, baseFirst, baseLast;
        int topRow, topColumn;
    };
    const Case cases[] = {
        {"11,11,15,U,3", 94, 118, 125, 87, 122},
        {"11,15,11,U,3", 126, 86, 93, 119, 90},
        {"10,14,32,U,3", 118, 254, 261, 111, 258},
        {"10,17,6,U,3", 142, 46, 53, 135, 50},
    };
    for (const Case& c : cases) {
        const std::set<Dot> dots = dotsOf(c.operands);
        std::set<int> baseColumns, rows;
        for (const Dot& d : dots) {
            rows.insert(d.first);
            if (d.first == c.baseRow) baseColumns.insert(d.second);
        }
        std::set<int> expectedBase;
        for (int x = c.baseFirst; x <= c.baseLast; ++x) expectedBase.insert(x);
        EXPECT_EQ(baseColumns, expectedBase) << c.operands;
        ASSERT_FALSE(rows.empty()) << c.operands;
        EXPECT_EQ(*rows.begin(), c.topRow) << c.operands;
        EXPECT_EQ(*rows.rbegin(), c.baseRow) << c.operands;
        EXPECT_TRUE(dots.count({c.topRow, c.topColumn})) << c.operands;
    }
}

TEST(GlyphPlacement, TallParenthesisCoversRows75To93) {
    const std::set<Dot> dots = dotsOf("18,84,142,X,3");
    std::set<int> rows, columns;
    for (const Dot& d : dots) {
        rows.insert(d.first);
        columns.insert(d.second);
    }
    std::set<int> expectedRows;
    for (int y = 75; y <= 93; ++y) expectedRows.insert(y);
    EXPECT_EQ(rows, expectedRows);
    EXPECT_EQ(*columns.begin(), 142);
    EXPECT_EQ(*columns.rbegin(), 149);
}

TEST(GlyphCode, QuotedCharacterDrawsLikeItsNumber) {
    struct Case {
        const char* number;
        const char* quoted;
    };
    const Case cases[] = {
        {"65,3,4,D,1", "\"A\",3,4,D,1"},   {"94,49,200,X,7", "\"^\",49,200,X,7"},
        {"49,2,20,D,3", "\"1\",2,20,D,3"}, {"44,2,20,D,3", "\",\",2,20,D,3"},  // a quoted comma is not a separator
        {"65,3,4,D,1", "65601,3,4,D,1"},                                       // a number counts by its low 16 bits
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> byNumber = bytesOf(c.number);
        EXPECT_FALSE(screenIsBlank()) << c.number;
        EXPECT_EQ(bytesOf(c.quoted), byNumber) << c.quoted;
    }
}

TEST(GlyphCode, EmptyRecordsDrawNothing) {
    for (int code : kEmptyCodes) {
        freshHighResolutionScreen();
        GLYPH(glyphAt(code, 40, 40, 1).c_str());
        EXPECT_TRUE(screenIsBlank()) << code;
    }
    freshHighResolutionScreen();
    GLYPH("\" \",5,5,D,1");
    EXPECT_TRUE(screenIsBlank());
}

TEST(GlyphCode, CodesWithoutARecordDrawNothing) {
    const char* cases[] = {
        "128,40,40,X,1",      "200,40,40,X,1",      "32767,40,40,X,1", "-1,40,40,X,1", "-32768,40,40,X,1",
        "65408,40,40,X,1",                           // -128 in 16 bits
        "\"\xC4\",40,40,X,1", "\"\xFF\",40,40,X,1",  // quoted bytes of 128 and up are negative
    };
    for (const char* operands : cases) {
        freshHighResolutionScreen();
        GLYPH(operands);
        EXPECT_TRUE(screenIsBlank()) << operands;
    }
}

TEST(GlyphColour, DrawingAgainInColourZeroErases) {
    freshHighResolutionScreen();
    DCLNUM(MAXSYMS, "-32000,32000,GRFROW,GRFCOL");
    setNumericValue(findSymbol("GRFROW"), 57);
    setNumericValue(findSymbol("GRFCOL"), 64);
    pc::writeDot(10, 10, 1);  // something else on the screen stays
    const std::vector<std::uint8_t> before = screenBytes();

    GLYPH("\"^\",GRFROW,GRFCOL,X,7");
    const std::set<Dot> drawn = litDots();
    EXPECT_TRUE(drawn.count({60, 64}));  // the caret's lower left end, (3, 0)
    EXPECT_TRUE(drawn.count({57, 67}));  // its top, (0, 3)
    GLYPH("\"^\",GRFROW,GRFCOL,X,0");
    EXPECT_EQ(screenBytes(), before);
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST(GlyphColour, MissingColourDrawsInTheBackground) {
    freshHighResolutionScreen();
    GLYPH("65,40,40,X");
    EXPECT_TRUE(screenIsBlank());
}

// No two strokes of a designed glyph share a dot, so a glyph drawn with the
// XOR colour bit comes out whole. The triangle's and the angle sign's strokes
// meet at their corners, as the course draws them.
TEST(GlyphColour, XorDrawingGivesTheSameDotsAsPlainDrawing) {
    for (int code = 0; code < kGlyphCount; ++code) {
        if (code == 10 || code == 11 || isEmptyCode(code)) continue;
        const std::vector<std::uint8_t> plain = bytesOf(glyphAt(code, 100, 300, 1));
        EXPECT_EQ(bytesOf(glyphAt(code, 100, 300, pc::kXorBit | 1)), plain) << code;
    }
}

// ---- The records.

struct GivenRecord {
    int code;
    std::vector<Stroke> strokes;
};

std::vector<std::uint8_t> recordBytes(const std::vector<Stroke>& strokes) {
    std::vector<std::uint8_t> bytes(kGlyphRecordBytes, 0);
    auto put = [&](int at, int value) {
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    };
    put(0, static_cast<int>(strokes.size()));
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        const int at = 2 + 8 * static_cast<int>(k);
        put(at, strokes[k].dy1);
        put(at + 2, strokes[k].dx1);
        put(at + 4, strokes[k].dy2);
        put(at + 6, strokes[k].dx2);
    }
    return bytes;
}

TEST(GlyphTable, RecordsTheCourseDrawsAreExact) {
    const GivenRecord given[] = {
        {1, {{2, 3, 2, 3}, {1, 4, 6, 4}}},
        {6, {{1, 5, 1, 3}, {2, 2, 5, 2}, {6, 3, 6, 4}, {5, 5, 4, 5}, {3, 4, 3, 3}}},
        {10, {{11, -2, 11, 5}, {11, 5, 4, 2}, {4, 2, 11, -2}}},
        {11, {{11, -2, 11, 5}, {11, -2, 4, 2}}},
        {14, {{1, 2, 1, 3}, {3, 0, 3, 5}, {5, 2, 5, 3}}},
        {18,
         {{-9, 5, -5, 1},
          {-9, 6, -3, 0},
          {-9, 7, -2, 0},
          {9, 5, 5, 1},
          {9, 6, 3, 0},
          {9, 7, 2, 0},
          {-2, 1, 2, 1},
          {-1, 0, 1, 0}}},
        {19,
         {{-9, 2, -5, 6},
          {-9, 1, -3, 7},
          {-9, 0, -2, 7},
          {9, 2, 5, 6},
          {9, 1, 3, 7},
          {9, 0, 2, 7},
          {-2, 6, 2, 6},
          {-1, 7, 1, 7}}},
        {20, {{3, 0, 3, 0}, {2, 1, 2, 6}, {3, 2, 6, 2}, {3, 5, 6, 5}}},
        {21, {{2, 1, 2, 4}, {3, 1, 5, 1}, {3, 5, 5, 5}}},
        {32, {}},
        {45, {{3, 0, 3, 5}}},
        {49, {{1, 1, 1, 1}, {0, 2, 5, 2}, {0, 3, 5, 3}, {6, 0, 6, 5}}},
        {61, {{2, 0, 2, 5}, {5, 0, 5, 5}}},
        {65, {{0, 2, 0, 3}, {1, 1, 1, 4}, {2, 0, 6, 0}, {2, 1, 6, 1}, {4, 2, 4, 3}, {2, 4, 6, 4}, {2, 5, 6, 5}}},
        {94, {{3, 0, 1, 2}, {3, 1, 2, 2}, {0, 3, 3, 6}, {1, 3, 3, 5}}},
        {95, {{7, 0, 7, 7}}},
    };
    for (const GivenRecord& g : given) {
        const std::vector<std::uint8_t> actual(GlyphTable[g.code].begin(), GlyphTable[g.code].end());
        EXPECT_EQ(actual, recordBytes(g.strokes)) << g.code;
    }
}

TEST(GlyphTable, StrokeCountsAndUnusedSlots) {
    int nonEmpty = 0;
    for (int code = 0; code < kGlyphCount; ++code) {
        const int n = strokeCount(code);
        EXPECT_GE(n, 0) << code;
        EXPECT_LE(n, kGlyphStrokeLimit) << code;
        EXPECT_EQ(n == 0, isEmptyCode(code)) << code;
        EXPECT_EQ(n == kGlyphStrokeLimit, code == '&') << code;  // the only full record
        for (int at = 2 + 8 * n; at < kGlyphRecordBytes; ++at) EXPECT_EQ(GlyphTable[code][at], 0) << code;
        if (n > 0) ++nonEmpty;
    }
    EXPECT_EQ(nonEmpty, 120);
}

// The course places glyphs by these extents: printable characters in the 7 x 7
// cell with the named descenders and wide signs one dot beyond it, small digits
// in the exponent box, the signs of the figures at their listed sizes.
TEST(GlyphTable, EveryRecordKeepsToTheExtentOfItsGroup) {
    const std::string descenders = ",;_gjpqy", wide = "*_";
    for (int code = 33; code <= 126; ++code) {
        const Extent e = extentOf(code);
        const bool descends = descenders.find(static_cast<char>(code)) != std::string::npos;
        const bool isWide = wide.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_GE(e.dyMin, 0) << char(code);
        EXPECT_EQ(e.dyMax == 7, descends) << char(code);
        EXPECT_LE(e.dyMax, 7) << char(code);
        EXPECT_GE(e.dxMin, 0) << char(code);
        EXPECT_EQ(e.dxMax == 7, isWide) << char(code);
        EXPECT_LE(e.dxMax, 7) << char(code);
        const bool fullHeight = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
        if (fullHeight) {
            EXPECT_TRUE(e.dyMin == 0 && e.dyMax == 6) << char(code);
        }
    }
    for (int code = 0; code <= 9; ++code) {
        const Extent e = extentOf(code);
        EXPECT_TRUE(e.dyMin >= 1 && e.dyMax <= 6 && e.dxMin >= 2 && e.dxMax <= 6) << code;
    }
    struct Exact {
        int code;
        Extent extent;
    };
    const Exact exact[] = {
        {10, {4, 11, -2, 5}}, {11, {4, 11, -2, 5}},  {18, {-9, 9, 0, 7}},   {19, {-9, 9, 0, 7}},
        {24, {3, 3, 2, 5}},   {28, {-33, 33, 0, 7}}, {29, {-33, 33, 0, 7}},
    };
    for (const Exact& x : exact) {
        const Extent e = extentOf(x.code);
        EXPECT_TRUE(e.dyMin == x.extent.dyMin && e.dyMax == x.extent.dyMax && e.dxMin == x.extent.dxMin &&
                    e.dxMax == x.extent.dxMax)
            << x.code;
    }
    // The other signs stand in a letter's cell, the long stem one row lower.
    for (int code : {14, 15, 16, 17, 20, 21, 22, 23, 25}) {
        const Extent e = extentOf(code);
        EXPECT_TRUE(e.dyMin >= 0 && e.dyMax <= 7 && e.dxMin >= 0 && e.dxMax <= 6) << code;
    }
}

}  // namespace
