/*
 * Checks the answer sheet pictures, the run-length figures and the figure recipes by putting them
 * through the run-time's own drawing commands and comparing the resulting screens. The expected
 * places on a sheet are computed here separately from the builder, so that the two can disagree.
 * The tests share one emulated screen: drawing a sheet or a recipe replaces what it shows, so an
 * image has to be captured before the next drawing starts. Spoilt pictures and malformed recipes
 * then show that the checks name the fault and where it is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "support/test_support.h"
#include "tools/pictures/builder.h"

namespace {

using kvpics::Bytes;
using kvpics::CgaImage;

// ---- the sheet's places, as the course computes them ----

struct Place {
    int row, column;  // BOXROW, BOXCOL
    int circleRow;    // CIRROW
    int pointerRow;   // GRFROW
    // Letters are numbered from 1 and stand four text columns apart. For the pointer below, 0 is
    // allowed too and means the column of the question's number.
    int letterColumn(int n) const { return column + 4 * n; }
    // The three starting values are dot columns inside the letter's own cell: with column 3,
    // letter 1 is in text column 7, whose dots are 56 to 63, and the circle's centre is 59. A step
    // of four text columns is 32 dots.
    int circleColumn(int n) const { return (column == 3 ? 59 : column == 30 ? 275 : 491) + 32 * (n - 1); }
    int pointerColumn(int n) const { return (column + 4 * n) * 8; }
};

// Takes a place from 1 to 21, in three blocks of seven going down the page. Place 9 gives block 1
// and rank 2, so row 7 and column 30, with the circles centred on dot row 59 and the pointers at
// dot row 65. Page 2 uses the same places for questions 22 to 42.
Place coursePlace(int quest) {
    const int block = (quest - 1) / 7, rank = quest - 7 * block;
    const int row = 3 + 2 * rank, column = block == 0 ? 3 : block == 1 ? 30 : 57;
    return {row, column, (row + 1) * 8 - 5, (row + 1) * 8 + 1};
}

std::string number(int value) { return std::to_string(value); }

// The commands take their operands as one comma-separated string, so quotes around a text must
// already be in its token. The first token must not be empty, because an empty string so far is
// how the loop knows to leave out the comma.
void run(void (*command)(const char*), const std::vector<std::string>& tokens) {
    std::string operands;
    for (const std::string& t : tokens) operands += (operands.empty() ? "" : ",") + t;
    command(operands.c_str());
}

// Used both to blank a cell, with a space, and to put a letter back, with the same attributes each
// time so that the restored cell can match the picture dot for dot.
void display(int row, int column, const std::string& text) {
    run(kv::DISPLY, {number(row), number(column), "7", "0", "H", "1", "\"" + text + "\""});
}

std::string letter(int n) { return std::string(1, static_cast<char>('A' + n - 1)); }

// The leftmost dot of a byte is its highest bit. Column 339 is in byte 42 of its row, and 339 % 8
// is 3, so the byte is shifted right by 4.
bool dot(const CgaImage& image, int y, int x) { return (image[pc::cgaRowOffset(y, x / 8)] >> (7 - x % 8)) & 1; }

// Starts inside out, so the first dot added sets all four edges. A box that never got a dot keeps
// these values, and a test of upper and lower limits alone would pass it.
struct Box {
    int top = 1000, left = 1000, bottom = -1, right = -1;
    void add(int y, int x) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
    }
    bool operator==(const Box&) const = default;
};

// Leaves the page on the screen as well as returning it, so anything drawn before is lost.
CgaImage sheet(int page) {
    kvpics::drawSheetPage(page);
    return kvpics::screenImage();
}

// Compares dots and not bytes, so the few bytes of CGA memory that lie outside the visible rows do
// not count.
int differingDots(const CgaImage& a, const CgaImage& b) {
    int count = 0;
    for (int y = 0; y < pc::kCgaDotRows; ++y)
        for (int x = 0; x < 640; ++x) count += dot(a, y, x) != dot(b, y, x);
    return count;
}

class SheetPictures : public ::testing::TestWithParam<int> {
  protected:
    // Each test starts from a fresh run-time, so no mode, screen or output is left over from the
    // one before.
    void SetUp() override { kvtest::freshRunTime(); }
};

INSTANTIATE_TEST_SUITE_P(BothPages, SheetPictures, ::testing::Values(1, 2),
                         [](const auto& info) { return "Page" + std::to_string(info.param); });

// ---- a course directory for PICTUR ----

// Runs `body` as the course, with `files` in the course's directory.
void inCourse(const std::vector<std::pair<std::string, Bytes>>& files, std::function<void()> body) {
    // The settings and frame files share the base name COURSE, and the extra files lie beside them
    // under their own names. They must all be written before the course runs, since `body` loads
    // them from there.
    const std::string directory = kvtest::makeTempDirectory(), base = directory + "/COURSE";
    kvtest::writeFile(base + ".CFG", kvtest::settingsRecord());
    kvtest::writeFrameFiles(base, {"x"});
    for (const auto& [name, bytes] : files)
        kvtest::writeFile(directory + "/" + name, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(kvtest::runAsCourse(base, std::move(body)), 1);
}

// ---- the sheets ----

TEST_P(SheetPictures, TheFileLoadsAsTheDrawnPage) {
    const int page = GetParam();
    const CgaImage drawn = sheet(page);
    const std::string name = "PAGE" + number(page) + ".PIC";
    const Bytes file = kvpics::pictureFileX(drawn);
    // The picture file is 7 bytes of header followed by the 16384 bytes of the screen's memory.
    ASSERT_EQ(file.size(), 7u + 16384u);
    inCourse({{name, file}}, [&] {
        kv::SCREEN("6");
        kv::LINE("0,0,199,639,1,0");  // gone after a plain copy
        run(kv::PICTUR, {"\"B:" + name + "\"", "X", "F"});
        EXPECT_EQ(kvtest::takeOutput(), "");
        // The whole image is compared here, with the bytes that show no dot. The comparison is
        // wrapped in EXPECT_TRUE so that a failure does not print thousands of bytes.
        EXPECT_TRUE(kvpics::screenImage() == drawn);
    });
}

// The numbers and letters as the screen's text shows them, and nothing where
// the course writes its heading and takes the entry.
TEST_P(SheetPictures, NumbersAndLettersStandInTheirCells) {
    const int page = GetParam();
    // The characters are read back from the dots on the screen, so this finds a number or letter
    // that is misplaced by even part of a cell.
    kvpics::showImage(sheet(page));
    pc::ScreenText text;
    pc::renderText(text);
    auto cells = [&](int row, int column, int count) {
        return std::u32string(text.cells[row] + column, text.cells[row] + column + count);
    };
    for (int quest = 1; quest <= 21; ++quest) {
        SCOPED_TRACE(quest);
        const Place p = coursePlace(quest);
        std::string expected = number((page - 1) * 21 + quest);
        // One-digit numbers are padded on the right: question 7 is expected as "7 ", and place 1
        // of page 2 as "22".
        expected.resize(2, ' ');
        EXPECT_EQ(cells(p.row, p.column, 2), std::u32string(expected.begin(), expected.end()));
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(text.cells[p.row][p.letterColumn(n)], U'A' + n - 1);
    }
    const std::u32string blanks(80, U' ');
    EXPECT_EQ(cells(1, 30, 50), blanks.substr(0, 50));  // the title
    EXPECT_EQ(cells(2, 1, 55), blanks.substr(0, 55));
    EXPECT_EQ(cells(3, 1, 78), blanks.substr(0, 78));   // time line and its hint
    EXPECT_EQ(cells(23, 0, 68), blanks.substr(0, 68));  // entry and "WHEN YOU ARE DONE, PRESS F4."
}

// MARKIT, then UNFILL, at every letter of every place.
TEST_P(SheetPictures, EveryCircleFillsFromItsCentreAndClearsBackToItsOutline) {
    const CgaImage picture = sheet(GetParam());
    for (int quest = 1; quest <= 21; ++quest) {
        const Place p = coursePlace(quest);
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("place " + number(quest) + " letter " + letter(n));
            const int y = p.circleRow, x = p.circleColumn(n);
            // The picture is put back for each letter, so a mark that leaks or is not fully
            // removed cannot affect the next one.
            kvpics::showImage(picture);
            // The centre of the circle lies inside the letter's cell. The letter is blanked first
            // because its dots would stand in the way of the fill.
            display(p.row, p.letterColumn(n), " ");
            const CgaImage blanked = kvpics::screenImage();
            run(kv::FILL, {number(y), number(x), "7"});
            const CgaImage marked = kvpics::screenImage();

            // Collects only dots that the fill turned on, by leaving out those already lit once
            // the letter was blanked, such as the outline.
            Box fill;
            int filled = 0;
            for (int yy = 0; yy < 200; ++yy)
                for (int xx = 0; xx < 640; ++xx)
                    if (dot(marked, yy, xx) && !dot(blanked, yy, xx)) fill.add(yy, xx), ++filled;
            EXPECT_GE(fill.top, y - 5);
            EXPECT_LE(fill.bottom, y + 5);
            EXPECT_GE(fill.left, x - 14);
            EXPECT_LE(fill.right, x + 14);
            // The four limits above also hold for a fill that lit nothing, so the count is what
            // proves there is a mark.
            EXPECT_GE(filled, 150);
            for (int xx = x - 12; xx <= x + 12; ++xx) EXPECT_TRUE(dot(marked, y, xx)) << xx;  // solid

            // The letter is written again after the mark is cleared, since the mark covers its
            // cell. The picture must then be back exactly, outline included.
            run(kv::CLRFIL, {number(y), number(x), "0"});
            display(p.row, p.letterColumn(n), letter(n));
            EXPECT_EQ(differingDots(kvpics::screenImage(), picture), 0);
        }
    }
}

// Each circle spans what CIRCLE of radius 14 spans around its centre, like the
// practice sheet's.
TEST_P(SheetPictures, TheCirclesHaveThePracticeSheetsSize) {
    kv::SCREEN("6");
    // Row 43, column 59 is also the centre of letter A at place 1. The extent is stored relative
    // to the centre so that it can be compared with circles anywhere on the page.
    kv::CIRCLE("43,59,14,7");
    Box practice;
    for (int y = 30; y < 60; ++y)
        for (int x = 30; x < 90; ++x)
            if (pc::readDot(y, x) != 0) practice.add(y - 43, x - 59);

    // The sheet is drawn after the practice circle has been measured, because drawing it replaces
    // the screen.
    const CgaImage picture = sheet(GetParam());
    for (int quest = 1; quest <= 21; ++quest) {
        const Place p = coursePlace(quest);
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("place " + number(quest) + " letter " + letter(n));
            const int y = p.circleRow, x = p.circleColumn(n);
            Box circle;
            // The window reaches one dot beyond the largest allowed extent on each side, so a
            // circle that is too big shows. Centres are 32 dots apart, so it does not touch the
            // next circle.
            for (int yy = y - 6; yy <= y + 6; ++yy)
                for (int xx = x - 15; xx <= x + 15; ++xx) {
                    // The letter's own dots are left out, so the box measures the outline alone.
                    const bool inLetterCell = yy / 8 == p.row && xx / 8 == p.letterColumn(n);
                    if (!inLetterCell && dot(picture, yy, xx)) circle.add(yy - y, xx - x);
                }
            EXPECT_EQ(circle, practice);
        }
    }
}

// What the course draws and erases over the picture, and the heading texts it
// blanks, leave the picture as it was.
TEST_P(SheetPictures, BoxPointerAndHeadingsDrawnAndErasedLeaveThePicture) {
    const CgaImage picture = sheet(GetParam());
    kvpics::showImage(picture);
    for (int quest = 1; quest <= 21; ++quest) {
        const Place p = coursePlace(quest);
        // Colour 7 draws and colour 0 erases. Erasing clears the dots whatever lit them, so a dot
        // of the picture lying under a box or pointer would be gone at the end.
        for (const char* colour : {"7", "0"}) {
            run(kv::TXTBOX, {number(p.row), number(p.column), "2", colour});
            for (int n = 0; n <= 5; ++n)
                run(kv::GLYPH, {"\"^\"", number(p.pointerRow), number(p.pointerColumn(n)), "X", colour});
        }
    }
    kv::UNDLIN("3,17,4,7");
    kv::UNDLIN("3,17,4,0");
    // The column ranges are those that must be blank in the test of the cells above: for example
    // columns 30 to 79 of row 1 and 0 to 67 of row 23.
    for (int column = 0; column < 80; ++column) {
        if (column >= 30) display(1, column, " ");
        if (column >= 1 && column <= 55) display(2, column, " ");
        if (column >= 1 && column <= 78) display(3, column, " ");
        if (column <= 67) display(23, column, " ");
    }
    EXPECT_EQ(differingDots(kvpics::screenImage(), picture), 0);
}

TEST_P(SheetPictures, TheCheckFindsNothingWrong) {
    const int page = GetParam();
    const std::vector<std::string> problems = kvpics::checkSheetPicture(kvpics::pictureFileX(sheet(page)), page);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// ---- the check on spoilt pictures ----

void setDot(CgaImage& image, int y, int x, bool on) {
    // Uses the same bit order as dot(): column 300 is bit 0x08 of byte 37 in its row.
    std::uint8_t& byte = image[pc::cgaRowOffset(y, x / 8)];
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    byte = on ? byte | bit : byte & ~bit;
}

TEST(SheetCheck, NamesWhatIsWrongWithASpoiltPicture) {
    kvtest::freshRunTime();
    const CgaImage good = sheet(1);
    const Place nine = coursePlace(9), four = coursePlace(4);
    // `page` is the page the check is told to expect, which need not be the one drawn: page 1
    // checked as page 2 shows "1" where 22 should stand.
    struct Case {
        const char* what;
        std::function<void(CgaImage&)> spoil;
        int page;
        std::string expected;  // part of the first problem
    } cases[] = {
        {"a gap in a circle's side",
         [&](CgaImage& i) {
             // The two dots are the outermost of the circle's right side, at columns 352 and 353
             // of row 59. With them gone the fill can escape.
             for (int x : {nine.circleColumn(3) + 13, nine.circleColumn(3) + 14}) setDot(i, nine.circleRow, x, false);
         },
         1, "page 1, question 9, letter C: the mark runs out of its circle"},
        {"a dot inside a circle", [&](CgaImage& i) { setDot(i, four.circleRow - 2, four.circleColumn(5) + 6, true); },
         1, "page 1, question 4, letter E: removing the mark leaves 1 dot and takes 0 of the picture"},
        {"a dot in the heading", [](CgaImage& i) { setDot(i, 12, 300, true); }, 1,
         "the picture has 1 dot where the course draws the section's title, the first at (12, 300)"},
        {"a dot on the box", [&](CgaImage& i) { setDot(i, four.row * 8 - 2, four.column * 8 + 5, true); }, 1,
         "where the course draws the box of place 4"},
        {"a dot on a pointer", [&](CgaImage& i) { setDot(i, four.pointerRow, four.pointerColumn(2) + 3, true); }, 1,
         "where the course draws the pointers of place 4"},
        {"page 1 checked as page 2", [](CgaImage&) {}, 2, "page 2, question 22: the number is not in its two cells"},
        {"a letter missing", [&](CgaImage& i) { i[pc::cgaRowOffset(nine.row * 8 + 3, nine.letterColumn(2))] = 0; }, 1,
         "page 1, question 9: letter B is not in its cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy of the good page, so the first problem reported comes from
        // that case.
        CgaImage spoilt = good;
        c.spoil(spoilt);
        const std::vector<std::string> problems = kvpics::checkSheetPicture(kvpics::pictureFileX(spoilt), c.page);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
    }
    Bytes cut = kvpics::pictureFileX(good);
    cut.pop_back();
    // A whole file is 7 + 16384 = 16391 bytes. The full list is compared, so a file of the wrong
    // size must give this one problem and no others.
    EXPECT_EQ(kvpics::checkSheetPicture(cut, 1),
              std::vector<std::string>{"a sheet picture holds 16391 bytes, this one 16390"});
}

// ---- type C ----

CgaImage runsAndSingles() {
    CgaImage image{};
    // Covers the awkward cases of the encoding: 1000 equal bytes need more than one run of at most
    // 127, the next 300 differ from their neighbours, and the single 0xFF at the very end follows
    // a long run of zeros.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = i < 1000 ? 0x55 : i < 1300 ? static_cast<std::uint8_t>(i) : 0;
    image.back() = 0xFF;
    return image;
}

TEST(RunLengthPictures, DecodeThroughTheLoaderToTheImageExactly) {
    kvtest::freshRunTime();
    const std::vector<std::pair<const char*, CgaImage>> images = {
        {"a sheet page", sheet(2)}, {"runs and single bytes", runsAndSingles()}, {"all zero", CgaImage{}}};
    for (const auto& [what, image] : images) {
        SCOPED_TRACE(what);
        const Bytes file = kvpics::pictureFileC(image);
        ASSERT_EQ(file.size() % 2, 0u);
        // The file is a sequence of pairs with the count second, so each odd position must hold 1
        // to 127.
        for (std::size_t i = 1; i < file.size(); i += 2) ASSERT_TRUE(file[i] >= 1 && file[i] <= 127) << i;
        EXPECT_TRUE(kvpics::decodePictureC(file) == image);
        inCourse({{"FIG.CMP", file}}, [&] {
            kv::SCREEN("4");
            // Filling the buffer first means that bytes the loader failed to write would show up,
            // even for the image that is all zeros.
            std::memset(kv::PictureBuffer, 0xAA, sizeof kv::PictureBuffer);  // an earlier picture
            kv::PICTUR("\"B:FIG.CMP\",C,F");
            EXPECT_TRUE(kvpics::screenImage() == image);
        });
    }
}

// ---- figure recipes ----

TEST(FigureRecipes, DrawAsTheSameStatementsOfTheCourse) {
    kvtest::freshRunTime();
    // The recipe also has a comment, an empty line, an indented statement and a text with commas
    // and a caret inside its quotes, which must be neither split nor changed.
    const std::string recipe =
        "# a triangle in a circle, labelled\n"
        "\n"
        "  CIRCLE 100,160,60,1\n"
        "TRIANG 60,160,130,110,130,210,3,0\n"
        "LINE 60,160,130,160,2,1\n"
        "FILL 100,160,2\n"
        "GLYPH 10,120,150,X,3\n"
        "DISPLY 23,2,3,0,H,1,\"AREA = 1/2 BH, X^2\"\n"
        "RADICL 20,30,2,1\n";
    std::string error;
    ASSERT_TRUE(kvpics::drawRecipe(recipe, error)) << error;
    // Captured before the statements below run, because they draw on the same screen.
    const CgaImage drawn = kvpics::screenImage();

    // The recipe names no screen, so it is compared with a drawing in mode 4.
    kv::SCREEN("4");
    kv::CIRCLE("100,160,60,1");
    kv::TRIANG("60,160,130,110,130,210,3,0");
    kv::LINE("60,160,130,160,2,1");
    kv::FILL("100,160,2");
    kv::GLYPH("10,120,150,X,3");
    kv::RADICL("20,30,2,1");
    const char* text = "AREA = 1/2 BH, X^2";
    // The expected text is written one character to a cell from column 2 on, in colour 3, without
    // going through DISPLY, so the caret and the comma are taken literally.
    for (int i = 0; text[i] != '\0'; ++i) {
        pc::setCursorPosition(23, 2 + i);
        pc::writeCharacter(static_cast<std::uint8_t>(text[i]), 3, 1);
    }
    EXPECT_TRUE(drawn == kvpics::screenImage());
}

TEST(FigureRecipes, ScreenSixDrawsTheTwoColourMode) {
    kvtest::freshRunTime();
    std::string error;
    ASSERT_TRUE(kvpics::drawRecipe("SCREEN 6\nCIRCLE 50,100,5,1\n", error)) << error;
    EXPECT_EQ(pc::getVideoMode(), 6);
    // A radius of 5 dots across comes out as 2 rows in this mode, so the top of the circle is at
    // row 48.
    EXPECT_EQ(pc::readDot(48, 100), 1);  // the vertical radius of the 640 x 200 mode
}

TEST(FigureRecipes, StatementsARecipeCannotHoldAreRefusedByLine) {
    kvtest::freshRunTime();
    struct Case {
        const char* recipe;
        const char* error;
    } cases[] = {
        {"LINE 1,2,3,4,1,0\nPICTUR \"B:X.CMP\",C\n", "line 2: \"PICTUR\" is not a drawing command"},
        {"CIRCLE 10,10,RADIUS,1\n", "line 1: operand 3 (\"RADIUS\") is not what CIRCLE takes there"},
        {"# one\nFILL 1,2\n", "line 2: FILL takes 3 operands, not 2"},
        {"TRIANG 1,2,3,4,5,6\n", "line 1: TRIANG takes 7 to 8 operands, not 6"},
        {"DISPLY 1,1,3,0,H,1,799\n", "line 1: operand 7 (\"799\") is not what DISPLY takes there"},
        {"GLYPH \"^\",1,1,Q,1\n", "line 1: operand 4 (\"Q\") is not what GLYPH takes there"},
        {"LINE 1,1,1,1,1\nSCREEN 4\n", "line 2: SCREEN must come before any drawing"},
        {"SCREEN 3\n", "line 1: operand 1 (\"3\") is not what SCREEN takes there"},
        {"line 1,2,3,4,1,0\n", "line 1: \"line\" is not a drawing command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::string error;
        EXPECT_FALSE(kvpics::drawRecipe(c.recipe, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");  // refused before the run-time saw it
}

// ---- a built course directory ----

TEST(CoursePictures, TheDirectoryCheckNamesEachFileAndItsProblem) {
    kvtest::freshRunTime();
    const std::string directory = kvtest::makeTempDirectory();
    auto put = [&](const std::string& name, const Bytes& bytes) {
        kvtest::writeFile(directory + "/" + name, std::string(bytes.begin(), bytes.end()));
    };
    using Problems = std::vector<std::pair<std::string, std::string>>;
    // Reads the directory afresh on each call and turns the result into pairs that can be
    // compared. The order of the files counts.
    auto problems = [&] {
        Problems found;
        for (const auto& p : kvpics::checkCoursePictures(directory)) found.emplace_back(p.file, p.message);
        return found;
    };
    // Both sheet pages are required even in an empty directory, whereas figures are checked if
    // they are there.
    EXPECT_EQ(problems(), (Problems{{"PAGE1.PIC", "the picture is missing"}, {"PAGE2.PIC", "the picture is missing"}}));

    put("PAGE1.PIC", kvpics::pictureFileX(sheet(1)));
    put("PAGE2.PIC", kvpics::pictureFileX(sheet(2)));
    put("GOOD.CMP", kvpics::pictureFileC(runsAndSingles()));
    Bytes shortFigure = kvpics::pictureFileC(CgaImage{});
    // 16384 zeros make 129 runs of 127, which is 16383 bytes, and a last run of 1. Cutting off
    // that pair leaves the figure exactly one byte short.
    shortFigure.resize(shortFigure.size() - 2);  // the last run lost
    put("SHORT.CMP", shortFigure);
    Bytes halfPair = kvpics::pictureFileC(CgaImage{});
    halfPair.push_back(0x55);
    put("ODD.CMP", halfPair);
    // The good pages and GOOD.CMP must not appear, so the whole list is compared.
    EXPECT_EQ(problems(), (Problems{{"ODD.CMP", "the file ends in half a pair"},
                                    {"SHORT.CMP", "it decodes to 16383 bytes, not the 16384 of a whole screen"}}));
}

}  // namespace
