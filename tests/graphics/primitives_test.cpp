/*
 * Tests the drawing commands by comparing lit dots with an expected set. Each command takes its
 * operands as one comma-separated string, row before column, and its result is read back from the
 * screen with pc::readDot. A test sets a video mode through highMode or mediumMode, which start it
 * on a fresh run time, then draws, collects the dots with litDots or coloursAt, and compares them
 * with sets built by row, column, box, joined or dotsOf. The fill tests first draw a figure,
 * because both fills take their limits from the dots already on the screen.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/primitives.h"
#include "platform/video.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

namespace kv {
namespace {

using Dot = std::pair<int, int>;  // (y, x)
using Dots = std::set<Dot>;
using Picture = std::vector<std::string>;

// Sets up mode 6, the 640 by 200 two-colour screen, with a circle aspect of 2/5: a circle of
// radius 5 reaches 5 dots sideways but 5 * 2 / 5 = 2 rows up and down. A test that needs another
// aspect has to overwrite CircleAspect after this call.
void highMode() {
    kvtest::freshRunTime();
    pc::setVideoMode(6);
    ModeLetter = 'H';
    CircleAspect[0] = 2;
    CircleAspect[1] = 5;
}

// Sets up mode 4, the 320 by 200 four-colour screen, for tests that must tell one colour from
// another. The aspect of 4/5 gives a circle of radius 5 a vertical reach of 4 rows.
void mediumMode() {
    kvtest::freshRunTime();
    pc::setVideoMode(4);
    ModeLetter = 'M';
    CircleAspect[0] = 4;
    CircleAspect[1] = 5;
}

// Every dot of the screen that is not background.
Dots litDots() {
    Dots dots;
    // The limits come from the current video mode, so the same scan serves both screen widths.
    // Colour is dropped here: two pictures with the same lit dots in different colours compare
    // equal.
    const pc::VideoState& v = pc::videoState();
    for (int y = 0; y < v.dotRows; ++y)
        for (int x = 0; x < v.dotColumns; ++x)
            if (pc::readDot(y, x) != 0) dots.insert({y, x});
    return dots;
}

// The dots of a picture whose first character stands at (top, left); '.' is
// background, anything else a dot.
Dots dotsOf(int top, int left, const Picture& rows) {
    Dots dots;
    // The casts keep the comparison signed, and rows may differ in length because each is measured
    // on its own.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            if (rows[r][c] != '.') dots.insert({top + r, left + c});
    return dots;
}

// The colours of a screen area, one digit a dot, '.' for background.
Picture coloursAt(int top, int left, int height, int width) {
    Picture rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const int colour = pc::readDot(y, x);
            // One character holds one digit, so this works for colours up to 9, enough for the
            // four of mode 4.
            row += colour == 0 ? '.' : static_cast<char>('0' + colour);
        }
        rows.push_back(row);
    }
    return rows;
}

// Both ends are included and toX need not be hit: row(7, 2, 639, 10) gives columns 2, 12 and so on
// up to 632. If toX is left of fromX the result is empty.
Dots row(int y, int fromX, int toX, int every = 1) {
    Dots dots;
    for (int x = fromX; x <= toX; x += every) dots.insert({y, x});
    return dots;
}

Dots column(int x, int fromY, int toY) {
    Dots dots;
    for (int y = fromY; y <= toY; ++y) dots.insert({y, x});
    return dots;
}

// Parts may overlap; a set keeps a shared dot once, which is why box can give its corners to two
// sides at a time.
Dots joined(std::initializer_list<Dots> parts) {
    Dots all;
    for (const Dots& part : parts) all.insert(part.begin(), part.end());
    return all;
}

Dots box(int top, int left, int bottom, int right) {
    return joined(
        {row(top, left, right), row(bottom, left, right), column(left, top, bottom), column(right, top, bottom)});
}

// The width of 639 is fixed, so this describes the full screen in mode H and not in mode M, which
// has 320 columns.
Dots everyDot() {
    Dots dots;
    for (int y = 0; y < pc::kCgaDotRows; ++y) dots.merge(row(y, 0, 639));
    return dots;
}

struct DrawCase {
    void (*command)(const char*);
    const char* operands;
    Dots expected;
};

// Each case on a fresh screen in mode H; none of them prints anything.
void expectDrawn(const std::vector<DrawCase>& cases) {
    for (const DrawCase& c : cases) {
        // Names the failing operands in the report, since all cases share the same two checks.
        SCOPED_TRACE(c.operands);
        highMode();
        c.command(c.operands);
        EXPECT_EQ(litDots(), c.expected);
        EXPECT_EQ(kvtest::takeOutput(), "");
    }
}

// On level and upright lines a style n draws every (n + 1)th dot and may overshoot the end: from
// row 20 to row 10 with style 2 gives 20, 17, 14, 11 and 8. Slanted lines ignore the style and get
// one dot per row, so 0,0 to 2,6 has three dots with gaps between them. In 0,0 to 4,1 the column
// grows by a quarter a row, and the 0.5 at row 2 rounds up to 1.
TEST(LinePrimitive, DrawsTheDotsOfEachKindOfLine) {
    expectDrawn({
        {LINE, "10,10,10,15,1,1", {{10, 10}, {10, 12}, {10, 14}, {10, 16}}},  // one dot past x2
        {LINE, "10,10,10,15,1,0", row(10, 10, 15)},
        {LINE, "10,15,10,10,1,0", row(10, 10, 15)},
        {LINE, "10,10,10,15,1,", row(10, 10, 15)},
        {LINE, "10,10,10,15,1", row(10, 10, 15)},
        {LINE, "10,10,10,15,1,-3", row(10, 10, 15)},  // a negative style draws solid
        {LINE, "20,7,10,7,1,2", {{20, 7}, {17, 7}, {14, 7}, {11, 7}, {8, 7}}},
        {LINE, "0,0,2,6,1,0", {{0, 0}, {1, 3}, {2, 6}}},
        {LINE, "0,0,4,1,1,0", {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {LINE, "0,0,6,6,1,3", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
        {LINE, "5,5,5,5,1,0", {{5, 5}}},
        {LINE, "5,5,5,5,0,0", {}},
        // Tokens are taken as their low 16 bits: 65546 is row 10.
        {LINE, "65546,10,65546,15,1,0", row(10, 10, 15)},
    });
}

// Half is added and the fraction cut off toward zero: -1 becomes -0.5 and then 0, while -2 becomes
// -1.5 and then -1. The line from column -3 therefore shows at rows 2 and 3 but not at row 1.
TEST(LinePrimitive, RoundsColumnsHalfUpByTruncationTowardZero) {
    // Column sums of -1 and 0 both come out as column 0; -2 rounds to -1, off the screen.
    expectDrawn({
        {LINE, "0,-3,3,0,1,0", {{2, 0}, {3, 0}}},
        {LINE, "0,-1,2,1,1,0", {{1, 0}, {2, 1}}},  // the start dot is not rounded onto the screen
    });
}

// Clipping must not shift the dot pattern. With style 9 the step is 10, and the first visible
// column is -32768 + 32770 = 2, not 0. A step from 600 by 32768 would reach 33368, above 32767, so
// that line ends after its first dot.
TEST(LinePrimitive, HugeAndNegativeCoordinatesDrawOnlyTheVisibleDots) {
    Dots diagonal;
    for (int i = 0; i < pc::kCgaDotRows; ++i) diagonal.insert({i, i});
    expectDrawn({
        {LINE, "7,-32768,7,32767,1,0", row(7, 0, 639)},
        {LINE, "7,32767,7,-32768,1,0", row(7, 0, 639)},
        {LINE, "-32768,5,32767,5,1,0", column(5, 0, 199)},
        {LINE, "7,-32768,7,32767,1,9", row(7, 2, 639, 10)},  // -32768 + 10k
        {LINE, "-32768,-32768,32767,32767,1,0", diagonal},
        {LINE, "32767,32767,-32768,-32768,1,0", diagonal},
        {LINE, "195,630,205,640,1,0", {{195, 630}, {196, 631}, {197, 632}, {198, 633}, {199, 634}}},
        // Steps that would pass the 16-bit range end the line, they do not wrap round.
        {LINE, "7,600,7,32767,1,32767", {{7, 600}}},
        {LINE, "7,32760,7,32767,1,9", {}},
        {LINE, "-32768,-32768,-32768,32767,1,0", {}},
        {LINE, "-5,-5,-1,-1,1,0", {}},
    });
}

// Text cells are 8 dots square and the shapes reach slightly beyond them. TXTBOX at cell row 5,
// column 3, length 2 has its top at 40 - 2, left side at 24 - 2, bottom at 40 + 8 and right side
// at 24 + 16 + 1. UNDLIN runs from two dots left of its cell, 136 - 2 = 134, to 136 + 8 * length,
// on the dot row just below the cell.
TEST(PrimitiveShapes, RectanglesTrianglesAndCellShapes) {
    expectDrawn({
        {RECTNG, "17,116,47,184,1", box(17, 116, 47, 184)},
        {RECTNG, "47,184,17,116,1,9", box(17, 116, 47, 184)},  // a sixth token is ignored
        {RECTNG, "20,30,20,30,1", {{20, 30}}},
        {RECTNG, "-32768,-32768,32767,32767,1", {}},  // every edge off the screen
        {RECTNG, "-5,-5,300,700,1", {}},
        {TXTBOX, "5,3,2,7", box(38, 22, 48, 41)},
        {TXTBOX, "5,3,0,7", box(38, 22, 48, 25)},  // four dots wide
        {TXTBOX, "0,0,79,1", joined({row(8, 0, 633), column(633, 0, 8)})},
        {TXTBOX, "-32768,-32768,-1,1", {}},
        {UNDLIN, "3,17,4,7", row(32, 134, 168)},
        {UNDLIN, "3,17,0,7", row(32, 134, 136)},
        {UNDLIN, "3,17,-2,7", row(32, 120, 134)},  // a negative length runs leftward
    });
}

TEST(PrimitiveShapes, RadicalSign) {
    // Cell 14,20 starts at dot row 112, column 160. The sign begins one row higher and ten columns
    // further left, and its bar ends at 160 + 8 * 2 + 1 = 177.
    const Dots sign = dotsOf(111, 150,
                             {
                                 "........####################",
                                 "........#...................",
                                 ".......#....................",
                                 ".#.....#....................",
                                 "#.#...#.....................",
                                 "..#...#.....................",
                                 "...#.#......................",
                                 "...#.#......................",
                                 "....#.......................",
                             });
    Dots shortBar = sign;
    // With length 0 the bar ends at 160 + 1 = 161, so it keeps columns 158 to 161 and the hook
    // stays as it was.
    std::erase_if(shortBar, [](const Dot& d) { return d.first == 111 && d.second > 161; });
    expectDrawn({
        {RADICL, "14,20,2,7", sign}, {RADICL, "14,20,0,7", shortBar},  // a bar of four dots
    });
}

// The separate lines go from corner to corner in the order of the operands, the last one back to
// the first corner, so both figures step and round each side from the same end.
TEST(PrimitiveShapes, TriangleIsItsThreeSidesInTurn) {
    highMode();
    LINE("32,112,63,150,1,0");
    LINE("63,150,32,188,1,0");
    LINE("32,188,32,112,1,0");
    const Dots sides = litDots();
    highMode();
    TRIANG("32,112,63,150,32,188,1,0");
    EXPECT_EQ(litDots(), sides);
}

// Erasing works only if the second drawing visits exactly the dots of the first; one missed dot
// would remain in the set.
TEST(PrimitiveShapes, DrawingAgainInColourZeroErases) {
    highMode();
    TXTBOX("5,3,2,7");
    RADICL("14,20,2,7");
    TXTBOX("5,3,2,0");
    RADICL("14,20,2,0");
    EXPECT_EQ(litDots(), Dots{});
}

const Picture kCircleFiveMediumMode = {
    ".....#.....", "..###.###..", ".#.......#.", ".#.......#.", "##.......##",
    ".#.......#.", ".#.......#.", "..###.###..", ".....#.....",
};

const Picture kCircleFiveHighMode = {
    ".....#.....", ".####.####.", "##.......##", ".####.####.", ".....#.....",
};

// The picture's top row is the centre row less the scaled radius: 50 - 4 = 46 in mode M and 50 - 2
// = 48 in mode H. Radius 0 is a single dot, and a negative radius draws nothing.
TEST(CirclePrimitive, ScalesItsVerticalRadiusByTheAspect) {
    mediumMode();
    CIRCLE("50,100,5,1");
    EXPECT_EQ(litDots(), dotsOf(46, 95, kCircleFiveMediumMode));

    expectDrawn({
        {CIRCLE, "50,100,5,1", dotsOf(48, 95, kCircleFiveHighMode)},
        {CIRCLE, "50,100,0,1", {{50, 100}}},
        {CIRCLE, "50,100,-1,1", {}},
        {CIRCLE, "50,100,-32768,1", {}},
    });
}

TEST(CirclePrimitive, UsesOneToOneBeforeAnyAspectIsSet) {
    highMode();
    // An aspect of 0 to 0 has no usable ratio, so the radius counts the same both ways: radius 3
    // spans rows 47 to 53 and columns 97 to 103.
    CircleAspect[0] = CircleAspect[1] = 0;
    CIRCLE("50,100,3,1");
    EXPECT_EQ(litDots(), dotsOf(47, 97,
                                {
                                    "...#...",
                                    ".##.##.",
                                    ".#...#.",
                                    "#.....#",
                                    ".#...#.",
                                    ".##.##.",
                                    "...#...",
                                }));
}

TEST(CirclePrimitive, LargeRadiiKeepTheirTrueShape) {
    // Radius 200 in mode H: 200 dots across, 80 down; only the four dots of
    // the two horizontal extremes and their neighbours lie on the centre row.
    highMode();
    CIRCLE("100,320,200,1");
    const Dots dots = litDots();
    for (const Dot& extreme : {Dot{20, 320}, Dot{180, 320}, Dot{100, 120}, Dot{100, 520}})
        EXPECT_TRUE(dots.count(extreme));
    Dots centreRow;
    for (const Dot& d : dots)
        if (d.first == 100) centreRow.insert(d);
    EXPECT_EQ(centreRow, (Dots{{100, 120}, {100, 121}, {100, 519}, {100, 520}}));

    // The largest radius: of its outline only the leftmost dot and the
    // near-vertical stretch one column in come onto the screen.
    expectDrawn({
        {CIRCLE, "100,32767,32767,1", joined({{{100, 0}}, column(1, 0, 199)})},
        {CIRCLE, "-32768,-32768,32767,1", {}},
    });
}

// A centre in the corner must not change the outline. The whole circle's lower right quarter,
// moved up and left by 100, has to match the circle drawn at 0,0 dot for dot.
TEST(CirclePrimitive, ClippedCircleIsTheVisiblePartOfTheWholeOne) {
    highMode();
    CIRCLE("100,100,40,1");
    Dots shifted;
    for (const Dot& d : litDots())
        if (d.first - 100 >= 0 && d.second - 100 >= 0) shifted.insert({d.first - 100, d.second - 100});
    highMode();
    CIRCLE("0,0,40,1");
    EXPECT_EQ(litDots(), shifted);
}

// The fill stops at the outline in each row and leaves the outline's own dots unchanged, which the
// colours of the second half make visible.
TEST(FillPrimitive, FillsTheInsideOfACircleRowByRow) {
    highMode();
    CIRCLE("50,100,5,1");
    FILL("50,100,1");
    EXPECT_EQ(litDots(), dotsOf(48, 95,
                                {
                                    ".....#.....",
                                    ".#########.",
                                    "###########",
                                    ".#########.",
                                    ".....#.....",
                                }));

    mediumMode();  // a boundary of any colour stops the fill
    CIRCLE("50,100,5,2");
    FILL("50,100,1");
    // The area is one dot larger than the circle on every side, so that a fill leaking through the
    // outline would show in the margin.
    EXPECT_EQ(coloursAt(45, 95, 11, 11), (Picture{
                                             "...........",
                                             ".....2.....",
                                             "..2221222..",
                                             ".211111112.",
                                             ".211111112.",
                                             "22111111122",
                                             ".211111112.",
                                             ".211111112.",
                                             "..2221222..",
                                             ".....2.....",
                                             "...........",
                                         }));
}

TEST(FillPrimitive, FillsTheAnswerCircleBetweenItsOutlines) {
    highMode();
    CIRCLE("100,320,14,1");
    const Dots outline = litDots();
    FILL("100,320,1");
    Dots expected = outline;
    int top = 100, bottom = 100;
    while (!outline.count({top - 1, 320})) --top;
    while (!outline.count({bottom + 1, 320})) ++bottom;
    // The expected fill is worked out from the outline alone: for each row between the top and
    // bottom outline dots of column 320, the nearest outline dot on either side bounds the run.
    // These searches end only because the outline is closed around the seed.
    for (int y = top; y <= bottom; ++y) {
        int left = 319, right = 321;
        while (!outline.count({y, left})) --left;
        while (!outline.count({y, right})) ++right;
        expected.merge(row(y, left + 1, right - 1));
    }
    EXPECT_EQ(litDots(), expected);
}

// A box with a wall hanging from its top and a ledge across the seed column.
void wallAndLedge() {
    highMode();
    RECTNG("10,10,60,60,1");
    LINE("10,35,30,35,1,0");
    LINE("45,15,45,25,1,0");
}

// The fill walks up and down the seed column and, at each row, spreads sideways from it until it
// meets a boundary. It is not a flood fill: the area right of the wall stays empty in rows 11 to
// 30, and nothing is filled from the ledge at row 45 downward, although both are connected to the
// seed.
TEST(FillPrimitive, KeepsToTheSeedColumnAndTheSeedRun) {
    wallAndLedge();
    const Dots figure = litDots();
    FILL("35,20,1");
    Dots expected = figure;
    for (int y = 11; y <= 30; ++y) expected.merge(row(y, 11, 34));
    for (int y = 31; y <= 44; ++y) expected.merge(row(y, 11, 59));
    EXPECT_EQ(litDots(), expected);
}

// A seed that is already lit ends the downward walk at once, so only the rows above it are filled.
// From the dot at 20,20 that means rows 11 to 19, and from 11,20 none, because the square's top
// edge lies directly above.
TEST(FillPrimitive, SeedOnTheBoundaryFillsTheStretchAboveIt) {
    highMode();
    RECTNG("10,10,30,30,1");
    const Dots square = litDots();
    Dots inside = square;
    for (int y = 11; y <= 29; ++y) inside.merge(row(y, 11, 29));
    Dots above = square;
    for (int y = 0; y <= 9; ++y) above.merge(row(y, 0, 639));
    Dots upperHalf = joined({square, {{20, 20}}});
    for (int y = 11; y <= 19; ++y) upperHalf.merge(row(y, 11, 29));

    struct Case {
        const char* seedDot;  // drawn before the fill
        const char* fill;
        Dots expected;
    } cases[] = {
        {nullptr, "30,20,1", inside},  // on the bottom edge
        {nullptr, "10,20,1", above},   // on the top edge: the open area above
        {"20,20,20,20,1,0", "20,20,1", upperHalf},
        {"11,20,11,20,1,0", "11,20,1", joined({square, {{11, 20}}})},  // nothing above: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        highMode();
        RECTNG("10,10,30,30,1");
        if (c.seedDot) LINE(c.seedDot);
        FILL(c.fill);
        EXPECT_EQ(litDots(), c.expected);
    }
}

// Off-screen seeds are not treated alike: one just below the screen still fills upward from row
// 199, whereas one above it or beside it draws nothing.
TEST(FillPrimitive, OpenAreasEndAtTheScreenEdge) {
    struct Case {
        const char* fill;
        bool fillsScreen;
    } cases[] = {
        {"100,320,1", true},
        {"0,0,1", true},
        {"199,639,1", true},
        {"200,5,1", true},  // a seed below the screen counts as boundary: the column above fills
        {"-1,5,1", false},
        {"100,640,1", false},
        {"100,-1,1", false},
        {"32767,32767,1", false},
        {"-32768,-32768,1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        highMode();
        FILL(c.fill);
        EXPECT_EQ(litDots(), c.fillsScreen ? everyDot() : Dots{});
    }

    mediumMode();
    FILL("100,160,3");
    EXPECT_EQ(litDots().size(), 320u * 200u);
    EXPECT_EQ(pc::readDot(199, 319), 3);
}

// Writing the background colour leaves the dots looking unfilled, so the fill must not depend on
// its own output to know where it has been. The call has to return with the outline intact.
TEST(FillPrimitive, FillWithBackgroundColourEnds) {
    highMode();
    CIRCLE("50,100,5,1");
    FILL("50,100,0");
    EXPECT_EQ(litDots(), dotsOf(48, 95, kCircleFiveHighMode));
}

// CLRFIL works on lit dots, the reverse of FILL, so the disc must be filled first. The row from 96
// to 104 keeps 96, 97, 103 and 104 and loses 98 to 102, while the first and last rows of the lit
// stretch stay whole.
TEST(ClearFillPrimitive, ClearsAFilledDiscToItsRim) {
    highMode();
    CIRCLE("50,100,5,1");
    FILL("50,100,7");
    CLRFIL("50,100,0");
    EXPECT_EQ(litDots(), dotsOf(48, 95,
                                {
                                    ".....#.....",
                                    ".##.....##.",
                                    "##.......##",
                                    ".##.....##.",
                                    ".....#.....",
                                }));
}

TEST(ClearFillPrimitive, ClearsTheAnswerCircleLeavingTwoDotsAtEachEnd) {
    highMode();
    CIRCLE("100,320,14,1");
    FILL("100,320,7");
    const Dots disc = litDots();
    CLRFIL("100,320,0");
    const Dots rim = litDots();
    int top = 100, bottom = 100;
    while (disc.count({top - 1, 320})) --top;
    while (disc.count({bottom + 1, 320})) ++bottom;
    EXPECT_EQ(bottom - top + 1, 11);  // 14 * 2 / 5 rows above and below the centre
    for (int y = top; y <= bottom; ++y) {
        SCOPED_TRACE(y);
        Dots discRow, rimRow;
        for (const Dot& d : disc)
            if (d.first == y) discRow.insert(d);
        for (const Dot& d : rim)
            if (d.first == y) rimRow.insert(d);
        // A set of pairs is sorted by row and then column, so the first and last dots of a single
        // row are its left and right ends. The size check that follows proves the row had no gaps
        // before clearing.
        const int left = discRow.begin()->second, right = discRow.rbegin()->second;
        ASSERT_EQ(static_cast<int>(discRow.size()), right - left + 1);
        if (y == top || y == bottom)
            EXPECT_EQ(rimRow, discRow);
        else
            EXPECT_EQ(rimRow, joined({row(y, left, left + 1), row(y, right - 1, right)}));
    }
}

// The line goes from left + 2 to right - 2 even when these have crossed. For the run 20 to 23 it
// goes from 22 back to 21; for 20 to 21 from 22 to 19, one dot beyond each end; for the single dot
// 20 from 22 to 18. A run of five clears just its middle dot.
TEST(ClearFillPrimitive, NarrowRunsAreClearedWithTheLeftwardLine) {
    // Runs of 1, 4, 3, 2, 1, 5 and 1 dots, cleared in colour 2 so that the dots
    // written beyond the narrowest runs show.
    mediumMode();
    for (const char* run : {"10,20,10,20,1,0", "11,20,11,23,1,0", "12,20,12,22,1,0", "13,20,13,21,1,0",
                            "14,20,14,20,1,0", "15,20,15,24,1,0", "16,20,16,20,1,0"})
        LINE(run);
    CLRFIL("13,20,2");
    EXPECT_EQ(coloursAt(9, 17, 9, 9), (Picture{
                                          ".........",
                                          "...1.....",
                                          "...1221..",
                                          "...222...",
                                          "..2222...",
                                          ".22222...",
                                          "...11211.",
                                          "...1.....",
                                          ".........",
                                      }));
}

// On a full screen the runs end at columns 0 and 639, so two dots stay at each side and rows 0 and
// 199 are left whole. Seeds outside the screen change nothing, including one below it, where FILL
// would still work.
TEST(ClearFillPrimitive, TheScreenEdgeCountsAsBackground) {
    highMode();
    FILL("100,320,1");
    CLRFIL("100,320,0");
    Dots expected = joined({row(0, 0, 639), row(199, 0, 639)});
    for (int y = 1; y <= 198; ++y) expected.merge(joined({row(y, 0, 1), row(y, 638, 639)}));
    EXPECT_EQ(litDots(), expected);

    for (const char* seed : {"100,640,0", "100,-1,0", "-5,5,0", "300,5,0", "32767,-32768,0"}) {
        SCOPED_TRACE(seed);
        highMode();
        FILL("100,320,1");
        CLRFIL(seed);
        EXPECT_EQ(litDots(), everyDot());
    }
}

// Colour 1 is used on purpose: any dot the command wrote would light up, whereas colour 0 on
// background would hide it.
TEST(ClearFillPrimitive, BackgroundSeedWithNothingAroundItChangesNothing) {
    highMode();
    CIRCLE("50,100,5,1");
    CLRFIL("50,100,1");  // inside the outline, but the disc was never filled
    EXPECT_EQ(litDots(), dotsOf(48, 95, kCircleFiveHighMode));
}

}  // namespace
}  // namespace kv
