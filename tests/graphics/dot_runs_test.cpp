// The runs and lists of dots against one dot at a time: each case is done both
// ways from the same screen, and the video memory must come out the same to the
// byte, in the two CGA graphics modes and the tall EGA mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/glyph.h"
#include "graphics/primitives.h"
#include "platform/video.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

namespace kv {
namespace {

// One graphics mode to test in. pc::setVideoMode gets only the number, so startMode copies the
// letter and the aspect pair into ModeLetter and CircleAspect itself.
struct Mode {
    int number;
    char letter;
    int aspect[2];
};

constexpr Mode kModes[] = {{4, 'M', {4, 5}}, {6, 'H', {2, 5}}, {0x10, 'E', {35, 48}}};

// Both adapters' memories, so a write to the wrong one shows too.
struct Memory {
    std::vector<std::uint8_t> cga, ega;
};

Memory snapshot() {
    return {{pc::cgaMemory(), pc::cgaMemory() + pc::kCgaMemoryBytes},
            {pc::egaMemory(), pc::egaMemory() + pc::kEgaMemoryBytes}};
}

// Puts back the dots only. The video mode, ModeLetter and CircleAspect stay as they are, so the
// second way of drawing starts from the same screen in the same mode. Expects a Memory from
// snapshot(), whose sizes are those of the whole memories.
void restore(const Memory& m) {
    std::memcpy(pc::cgaMemory(), m.cga.data(), m.cga.size());
    std::memcpy(pc::egaMemory(), m.ega.data(), m.ega.size());
}

// Where two memories first differ ("CGA 1234"), or "" when they are the same.
std::string firstDifference(const Memory& a, const Memory& b) {
    // The bound comes from a alone: both memories must be snapshots and so of equal size.
    for (std::size_t i = 0; i < a.cga.size(); ++i)
        if (a.cga[i] != b.cga[i]) return "CGA byte " + std::to_string(i);
    for (std::size_t i = 0; i < a.ega.size(); ++i)
        if (a.ega[i] != b.ega[i]) return "EGA byte " + std::to_string(i);
    return "";
}

// Clear makes a stray dot stand out. The other two make XOR results and searches depend on what is
// already there: Speckled has long stretches of background, Dense long stretches of lit dots.
enum class Screen { Clear, Speckled, Dense };

// A fresh run-time in the mode; the screen clear, with one dot in about 13 lit
// (in every colour), or with one in about 13 background.
void startMode(const Mode& mode, Screen screen) {
    kvtest::freshRunTime();
    pc::setVideoMode(mode.number);
    ModeLetter = mode.letter;
    CircleAspect[0] = mode.aspect[0];
    CircleAspect[1] = mode.aspect[1];
    if (screen == Screen::Clear) return;
    const pc::VideoState& v = pc::videoState();
    // The fixed seed gives the same pattern each time for a given mode and kind of screen, so a
    // failing case can be repeated.
    unsigned seed = 12345;
    for (int y = 0; y < v.dotRows; ++y)
        for (int x = 0; x < v.dotColumns; ++x) {
            // Unsigned arithmetic wraps by definition. The choices below use bits 16 and up, since
            // the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            const bool odd = (seed >> 16) % 13 == 0;
            const int colour = 1 + static_cast<int>((seed >> 20) % 3);
            // When odd is true, Speckled compares true == true and lights the dot, while Dense
            // compares true == false and writes background. For the other twelve in 13 it is the
            // reverse.
            pc::writeDot(y, x, odd == (screen == Screen::Speckled) ? colour : 0);
        }
}

const char* screenName(Screen s) { return s == Screen::Clear ? "clear" : s == Screen::Speckled ? "speckled" : "dense"; }

constexpr Screen kScreens[] = {Screen::Clear, Screen::Speckled, Screen::Dense};

// ---- the platform's services ----

struct RunCase {
    // Both end columns belong to the run, and x0 may be the greater: {12, 5, 3, 3} covers columns
    // 3, 4 and 5 of row 12.
    int y, x0, x1, colour;
};

const RunCase kRuns[] = {
    {10, 0, 639, 1},        {11, 3, 5, 1},      {12, 5, 3, 3},       // one byte, either order
    {13, 7, 8, 2},          {14, 3, 4, 2},      {15, 8, 15, 1},      // across a byte's edge; whole bytes
    {16, -20, 20, 2},       {17, 630, 700, 3},  {18, -5, -1, 1},     // clipped at the sides
    {19, 640, 700, 1},      {20, 300, 340, 3},  {-1, 0, 10, 1},      // past the four-colour width; above
    {200, 0, 10, 1},        {349, 0, 639, 1},   {350, 0, 10, 1},     // below the CGA rows; the EGA's last
    {21, 1, 638, 0x81},     {22, 0, 639, 0x83}, {23, 2, 300, 0x80},  // XOR, and XOR with nothing
    {24, 9, 9, 0},          {25, 3, 600, 7},    {26, 3, 600, 0x7E},  // colour bits beyond the dot's
    {27, -32768, 32767, 2}, {28, 4, 11, 0x82},  {29, 317, 319, 0x81},
};

// Draws the run with writeDots, keeps the result, puts the old screen back and draws it again with
// writeDot. Without the restore, a stray dot from the first drawing would sit in both snapshots
// and go unnoticed, and an XOR colour would undo itself.
void expectRunWritten(const RunCase& c) {
    const Memory before = snapshot();
    pc::writeDots(c.y, c.x0, c.x1, c.colour);
    const Memory runs = snapshot();
    restore(before);
    // Columns off the screen are passed on as they are, so {16, -20, 20, 2} also checks that
    // clipping the run equals writeDot's own handling of columns -20 to -1.
    for (int x = std::min(c.x0, c.x1); x <= std::max(c.x0, c.x1); ++x) pc::writeDot(c.y, x, c.colour);
    EXPECT_EQ(firstDifference(runs, snapshot()), "");
}

TEST(DotRuns, WriteTheDotsWriteDotWritesOneByOne) {
    for (const Mode& mode : kModes)
        for (Screen screen : kScreens)
            for (const RunCase& c : kRuns) {
                SCOPED_TRACE(testing::Message() << "mode " << mode.number << ", " << screenName(screen) << ", row "
                                                << c.y << " " << c.x0 << ".." << c.x1 << " colour " << c.colour);
                // Starts again for each case, so that no case draws over the dots of the one
                // before.
                startMode(mode, screen);
                expectRunWritten(c);
            }
}

TEST(DotRuns, WriteNothingInTextMode) {
    kvtest::freshRunTime();
    pc::setVideoMode(3);
    const Memory before = snapshot();
    pc::writeDots(0, 0, 639, 0x83);
    const pc::DotPosition dots[] = {{0, 0}, {1, 1}};
    pc::writeDotList(dots, 2, 1);
    EXPECT_EQ(firstDifference(before, snapshot()), "");
    // In text mode a search comes straight back with its start column, though a lit dot was asked
    // for.
    EXPECT_EQ(pc::findDot(0, 5, 1, true), 5);
}

TEST(DotRuns, ListsWriteTheirDotsInOrder) {
    // Repeated dots (an XOR twice takes itself back) and dots off every edge.
    const std::vector<pc::DotPosition> dots = {
        {5, 5},   {5, 5},   {5, 6}, {0, 0}, {-1, 3}, {3, -1},         {199, 319}, {199, 639}, {200, 0},   {349, 639},
        {350, 1}, {0, 640}, {7, 7}, {7, 8}, {7, 7},  {-32768, 32767}, {100, 100}, {101, 100}, {100, 101},
    };
    for (const Mode& mode : kModes)
        for (int colour : {1, 2, 3, 0, 0x81, 0x83, 0x82, 0x80, 0x7F})
            for (Screen screen : kScreens) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode.number << ", " << screenName(screen) << ", colour " << colour);
                startMode(mode, screen);
                const Memory before = snapshot();
                pc::writeDotList(dots.data(), static_cast<int>(dots.size()), colour);
                const Memory listed = snapshot();
                restore(before);
                // Repeats are written again, not skipped: in colour 0x81 the two {5, 5} entries
                // cancel out, so a list that dropped duplicates would differ here.
                for (const pc::DotPosition& d : dots) pc::writeDot(d.y, d.x, colour);
                EXPECT_EQ(firstDifference(listed, snapshot()), "");
            }
}

// One column at a time with readDot, as the fills used to look.
int findOneByOne(int y, int x, int step, bool lit) {
    const pc::VideoState& v = pc::videoState();
    while (y >= 0 && y < v.dotRows && x >= 0 && x < v.dotColumns && (pc::readDot(y, x) != 0) != lit) x += step;
    // The column is the first whose dot matches lit, or the first one off the screen: dotColumns
    // going right, -1 going left. A start off the screen, or a row that is not on it, ends the
    // loop at once, so x = -3 with step 1 gives -3 and does not walk onto the screen. findDot must
    // agree in these cases too.
    return x;
}

TEST(DotRuns, FindTheColumnReadDotFindsOneByOne) {
    for (const Mode& mode : kModes)
        for (Screen screen : kScreens) {
            // One screen serves all the searches of a mode and kind, as the loops below only look
            // for dots.
            startMode(mode, screen);
            const pc::VideoState& v = pc::videoState();
            for (int y : {-1, 0, 1, 100, 199, 200, 349, 350})
                for (int x = -3; x < v.dotColumns + 3; ++x)
                    for (int step : {1, -1})
                        for (bool lit : {true, false}) {
                            SCOPED_TRACE(testing::Message() << "mode " << mode.number << ", " << screenName(screen)
                                                            << ", row " << y << " from " << x << " step " << step
                                                            << (lit ? " to a lit dot" : " to background"));
                            // ASSERT stops the test at the first mismatch. The 640-column mode
                            // 0x10 alone makes 8 x 646 x 4 = 20,672 searches per screen, and one
                            // error could otherwise be reported thousands of times.
                            ASSERT_EQ(pc::findDot(y, x, step, lit), findOneByOne(y, x, step, lit));
                        }
        }
}

// ---- the figures ----

struct Statement {
    void (*command)(const char*);
    const char* operands;
};

// Statements run in order on one screen and build on each other: a FILL, for instance, needs the
// outline that the CIRCLE before it drew.
struct FigureCase {
    const char* name;
    std::vector<Statement> statements;
};

// Colours 129 and 131 are 0x81 and 0x83, the XOR forms of 1 and 3. Where the two XORed rows
// overlap, a four-colour dot is changed by 1 and then by 3, which together is an XOR with 2.
const FigureCase kFigures[] = {
    {"solid rows", {{LINE, "100,-5,100,700,1,0"}, {LINE, "37,13,37,14,3,0"}, {LINE, "38,600,38,2,2,-1"}}},
    {"dotted rows and a column", {{LINE, "50,3,50,600,2,3"}, {LINE, "-10,7,400,7,1,0"}, {LINE, "3,9,190,9,3,4"}}},
    {"sloped lines", {{LINE, "0,0,199,639,1,0"}, {LINE, "20,600,180,40,131,0"}, {LINE, "-32768,5,32767,300,2,0"}}},
    {"rows XORed over each other", {{LINE, "60,10,60,300,129,0"}, {LINE, "60,100,60,200,131,0"}}},
    {"rectangles", {{RECTNG, "17,116,47,184,1"}, {RECTNG, "-5,-5,300,700,3"}, {RECTNG, "10,10,150,300,129"}}},
    {"triangle", {{TRIANG, "32,112,63,150,32,188,3"}, {TRIANG, "190,-20,10,330,199,660,131"}}},
    {"circles",
     {{CIRCLE, "100,320,14,1"}, {CIRCLE, "0,0,40,3"}, {CIRCLE, "100,630,50,129"}, {CIRCLE, "150,160,300,2"}}},
    // The same circle again and again, in set and XOR colours: its dots made more than once.
    {"one circle in many places",
     {{CIRCLE, "100,160,14,1"},
      {CIRCLE, "100,190,14,129"},
      {CIRCLE, "105,190,14,131"},
      {CIRCLE, "3,2,14,2"},
      {CIRCLE, "60,60,1,129"},
      {CIRCLE, "60,60,0,131"},
      {CIRCLE, "100,100,500,129"}}},
    {"fill of a circle", {{CIRCLE, "100,160,14,1"}, {FILL, "100,160,7"}}},
    {"fill of a four-colour circle", {{CIRCLE, "100,160,30,2"}, {FILL, "100,160,1"}}},
    {"fill of the open screen", {{FILL, "100,300,3"}}},
    {"fill at the corner, XORed", {{RECTNG, "0,0,30,40,1"}, {FILL, "0,0,129"}, {FILL, "10,10,131"}}},
    {"fill of a box with a wall", {{RECTNG, "10,10,60,60,1"}, {LINE, "10,35,30,35,1,0"}, {FILL, "35,20,2"}}},
    {"clear fill of a disc", {{CIRCLE, "100,160,14,1"}, {FILL, "100,160,7"}, {CLRFIL, "100,160,0"}}},
    {"clear fill to the screen's edge", {{FILL, "100,300,1"}, {CLRFIL, "100,300,2"}}},
    {"clear fill of narrow runs",
     {{LINE, "10,20,10,20,1,0"}, {LINE, "11,20,11,23,1,0"}, {LINE, "12,20,12,22,1,0"}, {CLRFIL, "11,20,2"}}},
    {"cell shapes", {{TXTBOX, "5,3,2,7"}, {TXTBOX, "0,0,79,1"}, {UNDLIN, "3,17,4,7"}, {UNDLIN, "3,17,-2,129"}}},
    {"radical", {{RADICL, "14,20,2,7"}, {RADICL, "0,0,3,131"}}},
    {"glyphs", {{GLYPH, "10,5,5,U,1"}, {GLYPH, "\"A\",3,4,D,3"}, {GLYPH, "15,0,-2,X,129"}}},
};

// Runs each figure's statements twice from the same screen, first with dots written in runs and
// then one by one, and compares the memories. A new figure needs only an entry in kFigures.
TEST(FigureDots, EveryFigureSetsTheDotsItSetOneByOne) {
    for (const Mode& mode : kModes)
        for (Screen screen : kScreens)
            for (const FigureCase& figure : kFigures) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode.number << ", " << screenName(screen) << ", " << figure.name);
                startMode(mode, screen);
                const Memory before = snapshot();
                for (const Statement& s : figure.statements) s.command(s.operands);
                const Memory runs = snapshot();
                restore(before);
                setDotWriting(DotWriting::OneByOne);
                for (const Statement& s : figure.statements) s.command(s.operands);
                // The setting outlasts the case, and the first pass of the next one counts on
                // Runs. The checks come after this line, so a mismatch cannot leave OneByOne
                // switched on.
                setDotWriting(DotWriting::Runs);
                const Memory oneByOne = snapshot();
                EXPECT_EQ(firstDifference(runs, oneByOne), "");
                // Two passes that both drew nothing would compare as equal, so this asks for a
                // visible change. Only the clear screen can promise one: on the others a figure
                // may meet dots that already have its colour.
                if (screen == Screen::Clear) {
                    EXPECT_NE(firstDifference(before, oneByOne), "");  // it drew something
                }
                // Covers the statements of both passes: none may have printed a message.
                EXPECT_EQ(kvtest::takeOutput(), "");
            }
}

}  // namespace
}  // namespace kv
