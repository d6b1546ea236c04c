// The frame compiler end to end: the real sources to KV12.FRM and KV12.IND,
// read back by the run-time's own frame reader, parts and DISPLY; figures;
// the "not written yet" frames; and the program's behaviour on bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/settings.h"
#include "frames/frames.h"
#include "screen/display.h"
#include "screen/modes.h"
#include "tools/course_fixture.h"
#include "tools/frames/files.h"

namespace {

// Returns the base path without an extension, so callers add ".CFG", ".IND", ".FRM" or hand it to
// attachFrames as it stands. The check is EXPECT_TRUE because ASSERT macros need a function
// returning void; after a failed write the path is still returned, and the caller's next reads run
// against it.
std::string writeCourse(const kvframes::CompiledCourse& course) {
    const std::string dir = kvtest::makeTempDirectory();
    std::string error;
    EXPECT_TRUE(kvframes::writeCourseFiles(dir, "KV12", course, error)) << error;
    return dir + "/KV12";
}

// googletest builds a new fixture object for each TEST_F, so the whole course is compiled, written
// and attached again for every test here, and no test sees frames or screen contents left by
// another.
class RealCourse : public ::testing::Test {
  protected:
    // The order matters: the run-time is reset before anything is loaded into it, and the files
    // must be written before their base path can be used. An ASSERT that fails here also skips the
    // test body, so the tests may take compiled_ and base_ as filled in.
    void SetUp() override {
        kvtest::freshRunTime();
        compiled_ = kvtest::compileDirectory(KV_CONTENT_DIR);
        ASSERT_TRUE(compiled_.ok) << compiled_.diagnostics.text();
        base_ = writeCourse(compiled_.course);
        // The settings come from the record just written, not from the parsed source, so the .CFG
        // file goes through the round trip as the frames do. Its size is passed along with the
        // bytes, so no terminating zero is relied on.
        const std::string record = kvtest::readFileText(base_ + ".CFG");
        kv::takeSettings(reinterpret_cast<const unsigned char*>(record.data()), static_cast<int>(record.size()));
        kvtest::attachFrames(base_);
    }
    kvtest::Compiled compiled_;
    std::string base_;
};

TEST_F(RealCourse, EveryFrameReadsBackThroughTheFrameReader) {
    // Goes through the compiler's own frames, so each one must be in the index and come back with
    // the same text. A missing frame stops the test at once, since comparing the buffer after a
    // failed read would say nothing.
    for (const auto& [number, text] : compiled_.course.frames) {
        ASSERT_NE(kv::readFrame(number), -1) << number;
        EXPECT_EQ(std::string(kv::FrameBuffer), text) << "frame " << number;
    }
    // Taken before the two reads that are meant to fail: it shows that none of the good reads
    // printed a message, and keeps their output apart from the two errors expected below.
    EXPECT_EQ(kvtest::takeOutput(), "");
    // Neither number has a frame. Each read returns -1 and prints its own line; the messages begin
    // with a line feed and do not end with one, which is why the expected text opens with "\n" and
    // has none at the end.
    EXPECT_EQ(kv::readFrame(0), -1);
    EXPECT_EQ(kv::readFrame(229), -1);
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, FRAME 0 NOT FOUND\nERROR, FRAME 229 NOT FOUND");
}

TEST_F(RealCourse, TheIndexHasNineByteEntries) {
    const std::string index = kvtest::readFileText(base_ + ".IND");
    // An entry is a number set right in seven characters, then CR LF. The first 18 bytes are
    // therefore two entries: -1 for frame 0, which does not exist, and offset 0 for frame 1, the
    // first in the .FRM file. Equal lengths put the entry of frame n at byte 9 * n, so a single
    // entry of another width would shift all that follow.
    ASSERT_EQ(index.size(), 803u * 9u);  // frames 0 to 802
    EXPECT_EQ(index.substr(0, 18), "     -1\r\n      0\r\n");
    const std::string frm = kvtest::readFileText(base_ + ".FRM");
    EXPECT_EQ(frm.back(), '\x1a');
}

TEST_F(RealCourse, KeysAndConversionPartsComeFromTheRecords) {
    // Each key frame spells the records' keys, A where a question is not written.
    const int keyFrames[] = {240, 695, 290, 530, 770, 580};
    // Sections are numbered from 1 but the arrays from 0, hence s - 1 in both lookups; Section IV,
    // for example, takes keyFrames[3], frame 530.
    for (int s = 1; s <= course::kSections; ++s) {
        const course::Section& section = compiled_.sources.sections[static_cast<std::size_t>(s - 1)];
        std::string expected;
        for (int n = 1; n <= course::questionsInSection(s); ++n) {
            const course::Question* q = section.question(n);
            // One letter goes in per question, written or not, so a letter's position gives its
            // question number. The comparison below is of whole strings, so a missing letter or a
            // stray line end in the key frame fails too.
            expected += q != nullptr ? q->key : 'A';
        }
        kv::readFrame(keyFrames[s - 1]);
        EXPECT_EQ(std::string(kv::FrameBuffer), expected) << "section " << s;
    }
    struct Part {
        const char* item;
        const char* text;
    };
    // An item is a part number in brackets and then the frame number. Parts count from 0: frame
    // 780 gives "200" for part 0 and "800" for part 76, while part 77 lies past the last and must
    // give an empty string, not text from elsewhere.
    for (const Part& p : {Part{"[0]780", "200"}, Part{"[76]780", "800"}, Part{"[0]783", "1"}, Part{"[60]781", "800"},
                          Part{"[50]782", "800"}, Part{"[50]785", "99"}, Part{"[77]780", ""}}) {
        // The result is an offset into FrameBuffer, not a pointer. The string comparison reads on
        // to a zero byte, so it also shows that the selected part is cut off at its end.
        const int at = kv::selectFramePart(p.item);
        EXPECT_STREQ(kv::FrameBuffer + at, p.text) << p.item;
    }
}

TEST_F(RealCourse, AVerbalQuestionShowsInItsWindows) {
    // Mode 3 is the PC's 80-column color text mode, in which each cell has a character and an
    // attribute byte; the checks below read both.
    kv::SCREEN("3");
    kv::DISPLY("1,5,7,1,H,12,1");
    EXPECT_EQ(kvtest::screenRow(1).substr(5, 41), " 1. Although the committee's first report");
    EXPECT_EQ(kvtest::screenRow(2).substr(5, 16), "    thoroughness");
    EXPECT_EQ(kvtest::screenRow(5).substr(5, 18), "    (A) meticulous");
    // The window's text starts at column 5, so "Choice (B), cursory," puts the blank before
    // "cursory" at 5 + 11 = 16, the word at columns 17 to 23 and the comma at 24. The highlight
    // mark has to use up that blank without coloring it, and the second mark must end the color
    // exactly at the comma.
    kv::DISPLY("15,5,0,7,H,1,3");  // why B (the key) is right
    const std::string row = kvtest::screenRow(15);
    EXPECT_EQ(row.substr(5, 32), "Choice (B), cursory, is correct.");
    EXPECT_EQ(kvtest::attributeAt(15, 16), 0x70);  // the blank the mark writes
    EXPECT_EQ(kvtest::attributeAt(15, 17), 0x71);  // "cursory" in the highlight colour
    EXPECT_EQ(kvtest::attributeAt(15, 24), 0x70);  // the comma right after it
}

TEST(FrameCompiler, SectionsNotWrittenStillHaveEveryFrame) {
    // The course-wide sources and six sections with nothing written yet.
    kvtest::freshRunTime();
    // With no argument, contentDirectory gives every section only its header, marked "complete:
    // no". Missing questions must then be no fault: the compile has to succeed and fill the frames
    // itself.
    const kvtest::Compiled compiled = kvtest::compileDirectory(kvtest::contentDirectory());
    ASSERT_TRUE(compiled.ok) << compiled.diagnostics.text();
    const std::string base = writeCourse(compiled.course);
    kvtest::attachFrames(base);
    // A sample over all six sections, with both question frames and shared ones: 274 and 562 are
    // the frames that the generated Sections III and VI use for "About the data."
    for (int frame : {1, 228, 300, 305, 600, 692, 700, 761, 251, 274, 285, 540, 562, 573}) {
        kv::readFrame(frame);
        EXPECT_NE(std::strstr(kv::FrameBuffer, kvframes::kNotWrittenPhrase), nullptr) << frame;
    }
    // Section IV's key frame does not carry the phrase: it keeps one letter for each of its 38
    // questions, all of them the A that stands for an unwritten one.
    kv::readFrame(530);
    EXPECT_EQ(std::string(kv::FrameBuffer), std::string(38, 'A'));
}

TEST(FrameCompiler, FigureCellsComeFromTheFigureStatements) {
    kvtest::freshRunTime();
    // No question is passed, so the blocked cells can come only from what is built in for question
    // 4 of Section III: two rules, on rows 10 and 14, columns 16 to 26.
    const kvframes::KeepClear rules = kvframes::figureCells(3, 4, 0, nullptr);
    // Goes over the whole grid, not just the rules, so that a cell blocked by mistake anywhere
    // else also fails.
    for (int row = 0; row < kvframes::kFigureRows; ++row)
        for (int column = 0; column < kvframes::kFigureColumns; ++column)
            EXPECT_EQ(rules.blocked(row, column), (row == 10 || row == 14) && column >= 16 && column <= 26)
                << row << "," << column;
    EXPECT_FALSE(kvframes::figureCells(3, 5, 0, nullptr).any());
    course::Question declared;
    // The numbers are first row, first column, last row, last column, with both corners included:
    // (2, 20) and (9, 39) are blocked and row 10 is free again.
    declared.pictures.push_back({{}, 2, 20, 9, 39});
    const kvframes::KeepClear picture = kvframes::figureCells(6, 7, 0, &declared);
    EXPECT_TRUE(picture.blocked(2, 20));
    EXPECT_TRUE(picture.blocked(9, 39));
    EXPECT_FALSE(picture.blocked(10, 20));
}

std::string section3With(const std::string& explanation) {
    std::string text = kvtest::sectionHeader(3, false) +
                       "[question 4]\ntype: quantitative comparison\nkey: A\n"
                       "column A: 1\ncolumn B: 2\nexplanation:\n" +
                       explanation;
    return text;
}

TEST(FrameCompiler, TextMayNotStandWhereAFigureDraws) {
    // Nine bare bars hold rows 1 to 9 empty, so "over" lands on row 10, where the upper rule is
    // drawn. Verbatim lines are not moved aside, so the compile has to fail.
    kvtest::freshRunTime();
    // Question 4's rules lie under rows 9 and 13, on the top of rows 10 and 14.
    const std::string dir = kvtest::contentDirectory({"", "",
                                                      section3With("    |\n    |\n    |\n    |\n    |\n    |\n"
                                                                   "    |\n    |\n    |\n    |               over\n")});
    const kvtest::Compiled c = kvtest::compileDirectory(dir);
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.diagnostics.text().find("section3-quantitative.txt:18: error: frame 254 (question 4 of Section III, "
                                        "the explanation): this line writes on row 10, column 16"),
              std::string::npos)
        << c.diagnostics.text();
}

TEST(FrameCompiler, FlowingTextGoesRoundAFigure) {
    kvtest::freshRunTime();
    const std::string dir = kvtest::contentDirectory(
        {"", "",
         kvtest::sectionHeader(3, false) + "[question 13]\ntype: quantitative comparison\nkey: B\n"
                                           "column A: 1\ncolumn B: 2\nexplanation:\n"
                                           "    One two three four five six seven eight nine ten eleven twelve.\n"});
    const kvtest::Compiled c = kvtest::compileDirectory(dir);
    ASSERT_TRUE(c.ok) << c.diagnostics.text();
    // Each row ends before the first cell of the circle and triangle on it.
    const kvframes::KeepClear figure = kvframes::figureCells(3, 13, 0, nullptr);
    const std::string& text = c.course.frames.at(kvframes::questionFrame(3, 13));
    std::size_t start = 0;
    int narrowed = 0;
    // The window begins at row 1 and column 1, so row numbers and character counts can be compared
    // directly with the figure's cells.
    for (int row = 1; start < text.size(); ++row) {
        // The last row has no CR LF after it; min then takes the end of the text, and start = end
        // + 2 goes past it and ends the loop.
        std::size_t end = std::min(text.find("\r\n", start), text.size());
        const std::string line = text.substr(start, end - start);
        // The question's heading stands at the right end of the first row, past the figure.
        const std::size_t heading = row == 1 ? line.find("Question 13") : std::string::npos;
        // Counts the cells up to the last one that the explanation itself fills, leaving out the
        // heading and the blanks before it. A first row with only blanks before the heading comes
        // out as 0, since npos + 1 wraps round.
        const std::size_t words =
            heading == std::string::npos ? line.size() : line.find_last_not_of(' ', heading - 1) + 1;
        if (row == 1) {
            EXPECT_NE(heading, std::string::npos) << line;
        }
        // Stops at kFigureColumns when nothing on the row is blocked, so the same comparison
        // serves for rows beside the figure and rows below it.
        int firstBlocked = 1;
        while (firstBlocked < kvframes::kFigureColumns && !figure.blocked(row, firstBlocked)) ++firstBlocked;
        EXPECT_LE(static_cast<int>(words), firstBlocked - 1) << "row " << row;
        if (firstBlocked < kvframes::kFigureColumns) ++narrowed;
        start = end + 2;
    }
    // Guards against an empty success: if the text ended after a row or two, the width check would
    // hardly have met the figure.
    EXPECT_GE(narrowed, 3);
}

// Question 5 of Section III has no figure: its explanation's window is rows
// 1-21, columns 1-39. Question 13's figure covers rows 0-8, columns 13-23.
TEST(FrameCompiler, EveryExplanationCarriesItsQuestionNumber) {
    // As wide as the window, 39 cells; 21 such rows leave no cell free and no row to add.
    const std::string full(39, 'x');
    std::string fullWindow;
    for (int row = 0; row < 21; ++row) fullWindow += "    | " + full + "\n";
    // 12 + 12 + 14 = 38 cells: labels on both sides of the figure, with one cell left at the
    // right, too few for the 13 that "Question 13" needs.
    const std::string besideFigure = std::string(12, 'x') + std::string(12, ' ') + std::string(14, 'y');
    struct Case {
        const char* name;
        int question;
        std::string explanation;
        std::string firstRow, secondRow;  // empty: the error instead
        std::string error;
    };
    // The heading ends at column 39 and wants two blanks before it, so "Question 5" takes 12 cells
    // and leaves 27 for text. "Twelve words of flowing" has 23; adding " text" would make 28, so
    // that word wraps, and 6 blanks bring the heading to its place after 29 cells.
    const Case cases[] = {
        {"beside a short first row", 5, "    Worked.\n", "Worked." + std::string(22, ' ') + "Question 5", "", ""},
        {"flowing text wraps short of it", 5, "    Twelve words of flowing text run on past the heading's place.\n",
         "Twelve words of flowing" + std::string(6, ' ') + "Question 5", "text run on past the heading's place.", ""},
        {"a row of its own above a full first row", 5, "    | " + full + "\n", std::string(29, ' ') + "Question 5",
         full, ""},
        {"no room in a full window", 5, fullWindow, "", "",
         "section3-quantitative.txt:8: error: frame 255 (question 5 of Section III, the explanation): no room for the "
         "heading \"Question 5\": leave the right end of the first row free (12 cells), or a row for it above the "
         "text"},
        // A row above would move every label off its point.
        {"no row of its own over a figure", 13, "    | " + besideFigure + "\n    | Two.\n", "", "",
         "section3-quantitative.txt:8: error: frame 265 (question 13 of Section III, the explanation): no room for the "
         "heading \"Question 13\": leave the right end of the first row free (13 cells)\n"},
    };
    for (const Case& c : cases) {
        kvtest::freshRunTime();
        const std::string dir = kvtest::contentDirectory(
            {"", "",
             kvtest::sectionHeader(3, false) + "[question " + std::to_string(c.question) +
                 "]\ntype: quantitative comparison\nkey: A\ncolumn A: 1\ncolumn B: 2\nexplanation:\n" + c.explanation});
        const kvtest::Compiled compiled = kvtest::compileDirectory(dir);
        // An expected error ends the case here, because the frame lookup below makes sense only
        // for a course that compiled.
        if (!c.error.empty()) {
            EXPECT_FALSE(compiled.ok) << c.name;
            EXPECT_NE(compiled.diagnostics.text().find(c.error), std::string::npos) << c.name << "\n"
                                                                                    << compiled.diagnostics.text();
            continue;
        }
        ASSERT_TRUE(compiled.ok) << c.name << "\n" << compiled.diagnostics.text();
        const std::string& text = compiled.course.frames.at(kvframes::questionFrame(3, c.question));
        // For an explanation of one row this is npos, and substr then takes the whole text. The
        // length worked out for the second row below relies on the same clamping when no third row
        // follows.
        const std::size_t end = text.find("\r\n");
        EXPECT_EQ(text.substr(0, end), c.firstRow) << c.name;
        if (!c.secondRow.empty()) {
            ASSERT_NE(end, std::string::npos) << c.name;
            EXPECT_EQ(text.substr(end + 2, text.find("\r\n", end + 2) - end - 2), c.secondRow) << c.name;
        }
    }
}

TEST(FrameCompiler, TheProgramWritesNothingForBadSources) {
    const std::string dir = kvtest::contentDirectory({kvtest::sectionHeader(1, false) + "[question 1]\nkey: Q\n"});
    const std::string out = kvtest::makeTempDirectory();
    // An output file from an earlier run. Without it the check at the end would pass even if the
    // program left old files lying beside its error report.
    kvtest::writeFile(out + "/KV12.FRM", "stale");
    const std::string command = std::string(KV_FRAMES_PROGRAM) + " " + dir + " " + out + " 2>" + out + "/errors";
    // What std::system returns depends on the platform, so only its being nonzero is checked.
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    const std::string errors = kvtest::readFileText(out + "/errors");
    EXPECT_NE(errors.find("section1-verbal.txt:4: error: the key must be one capital letter"), std::string::npos)
        << errors;
    EXPECT_FALSE(std::filesystem::exists(out + "/KV12.FRM"));
    EXPECT_FALSE(std::filesystem::exists(out + "/KV12.IND"));
}

}  // namespace
