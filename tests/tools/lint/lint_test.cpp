// The course lint on a whole course written for the test (every section
// complete) and on the real course, and each fault it exists to catch.
#include <gtest/gtest.h>

#include <functional>

#include "tools/course_fixture.h"
#include "tools/frames/files.h"
#include "tools/lint/lint.h"

namespace {

using Frames = std::map<int, std::string>;

// Each frame is handed to the file builder with kTerminator, and a lone kMark appended to a frame
// has no partner, which is the unbalanced case below.
constexpr char kTerminator = '\x1a', kMark = '\x1e';

struct Built {
    course::Course sources;
    Frames frames;
    std::string settings;
};

// A course with all six sections complete (keys B; question 2 of Section
// II has its choice frames for A, C, D and E).
const Built& completeCourse() {
    // The course is compiled once, on the first call, and shared by the tests here, so a test must
    // copy what it wants to change. The check inside is EXPECT because ASSERT cannot return from a
    // lambda that yields a value; a failed compile therefore still returns a Built.
    static const Built built = [] {
        kvtest::freshRunTime();
        std::array<std::string, 6> sections;
        for (int s = 1; s <= 6; ++s) sections[static_cast<std::size_t>(s - 1)] = kvtest::generatedSection(s);
        const kvtest::Compiled c = kvtest::compileDirectory(kvtest::contentDirectory(sections));
        EXPECT_TRUE(c.ok) << c.diagnostics.text();
        return Built{c.sources, c.course.frames, std::string(c.course.settings.begin(), c.course.settings.end())};
    }();
    return built;
}

// Builds the text and index from the frames on each call, so a spoilt frame still gets an index
// that fits it and the report is about the frame itself. An empty result means the lint found
// nothing.
std::string lint(const course::Course& sources, const Frames& frames, const std::string& settings) {
    const kvframes::FrameFiles files = kvframes::buildFrameFiles(frames, kTerminator);
    course::Diagnostics d;
    kvlint::lintCourse(sources, {settings, files.text, files.index}, d);
    return d.text();
}

TEST(CourseLint, ACompleteCoursePasses) {
    const Built& b = completeCourse();
    EXPECT_EQ(lint(b.sources, b.frames, b.settings), "");
}

TEST(CourseLint, TheRealCoursePasses) {
    kvtest::freshRunTime();
    const kvtest::Compiled c = kvtest::compileDirectory(KV_CONTENT_DIR);
    ASSERT_TRUE(c.ok) << c.diagnostics.text();
    EXPECT_EQ(lint(c.sources, c.course.frames, std::string(c.course.settings.begin(), c.course.settings.end())), "");
}

// The CR LF stands between lines and not after the last: lines(9, "") holds eight breaks, and one
// more break puts the next text on the tenth row.
std::string lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? "\r\n" : "") + line;
    return text;
}

// `spoil` changes copies of the frames and the settings record in place; `words` need be only part
// of the report, since one fault may raise further messages.
struct Fault {
    const char* what;
    std::function<void(Frames&, std::string&)> spoil;
    const char* words;
};

TEST(CourseLint, CatchesEachFault) {
    // Positions in the expected words follow from where a frame starts. Frame 8 starts at row 15,
    // column 5, so 71 letters end in column 75 and 8 rows end on row 22. The buffer case holds 25
    // * 80 characters and 24 breaks of 2, which is 2048 against 1920.
    const std::vector<Fault> faults = {
        {"a missing frame", [](Frames& f, std::string&) { f.erase(8); },
         "frame 8 (question 2 of Section I, explain A) is missing"},
        {"a missing choice frame", [](Frames& f, std::string&) { f.erase(605); },
         "the course shows frame 605 for question 2 of Section II, but there is none"},
        {"a frame never reached", [](Frames& f, std::string&) { f[900] = "x"; },
         "frame 900 is not one the course shows"},
        {"too wide", [](Frames& f, std::string&) { f[8] = std::string(71, 'x'); },
         "writes on row 15, column 75, outside"},
        {"too many rows", [](Frames& f, std::string&) { f[8] = lines(8, "x"); }, "writes on row 22, column 5, outside"},
        {"too wide for 40 columns", [](Frames& f, std::string&) { f[251] = std::string(40, 'x'); },
         "column 40, outside"},
        {"text over a figure", [](Frames& f, std::string&) { f[254] = lines(9, "") + "\r\n" + std::string(20, 'x'); },
         "frame 254 (question 4 of Section III, the explanation) writes on row 10, column 16, where its figure draws"},
        {"a key of 37 letters", [](Frames& f, std::string&) { f[240].pop_back(); }, "has 37 letters for 38 questions"},
        {"a key that is no letter", [](Frames& f, std::string&) { f[240][2] = 'F'; }, "the key of question 3 is 'F'"},
        {"E in a comparison", [](Frames& f, std::string&) { f[290][0] = 'E'; }, "not a letter A to D"},
        {"an unwritten key", [](Frames& f, std::string&) { f[695][0] = '-'; }, "the key of question 1 is '-'"},
        {"an unwritten frame", [](Frames& f, std::string&) { f[9] = "This is not written yet."; },
         "is not written, but Section I is marked complete"},
        {"a part missing", [](Frames& f, std::string&) { f[780].resize(f[780].rfind("\r\n")); }, "has 76 parts"},
        {"a falling table", [](Frames& f, std::string&) { f[784].replace(f[784].rfind("@99@"), 4, "@9@"); },
         "converts to less than raw score 59"},
        {"a part too wide", [](Frames& f, std::string&) { f[781].replace(0, 5, "@20000@"); }, "not a number of 1 to 4"},
        {"a rank out of range", [](Frames& f, std::string&) { f[785].replace(0, 3, "@0@"); }, "not a rank 1 to 99"},
        {"a terminator in the text", [](Frames& f, std::string&) { f[7].insert(5, 1, kTerminator); },
         "a terminator inside frame 7"},
        {"an unbalanced mark", [](Frames& f, std::string&) { f[7] += kMark; }, "unbalanced highlight mark"},
        {"a control code", [](Frames& f, std::string&) { f[7] += '\x07'; }, "holds the control code 7"},
        {"a bare line feed", [](Frames& f, std::string&) { f[7] += "\nx"; }, "an LF without a CR"},
        {"too long for the buffer", [](Frames& f, std::string&) { f[799] = lines(25, std::string(80, ' ')); },
         "a frame holds 1920"},
        {"keys thrown away", [](Frames&, std::string& s) { s[49] = 'N'; }, "flushKeys N"},
        {"a key log", [](Frames&, std::string& s) { s[20] = 'L'; }, "keyMode D or L"},
        {"a printable mark", [](Frames&, std::string& s) { s[19] = '^'; }, "two different control codes"},
        {"a short record", [](Frames&, std::string& s) { s.pop_back(); }, "has 50 bytes, not 51"},
    };
    const Built& b = completeCourse();
    // Several faults index straight into a frame's text, which would be undefined on an empty
    // string, so the test stops here if the compile gave no frames.
    ASSERT_FALSE(b.frames.empty());
    for (const Fault& f : faults) {
        // Fresh copies for each fault keep one spoilt frame or setting from showing up in the next
        // report.
        Frames frames = b.frames;
        std::string settings = b.settings;
        f.spoil(frames, settings);
        const std::string report = lint(b.sources, frames, settings);
        EXPECT_NE(report.find(f.words), std::string::npos) << f.what << ":\n" << report;
    }
}

TEST(CourseLint, CatchesAMalformedIndex) {
    const Built& b = completeCourse();
    kvframes::FrameFiles files = kvframes::buildFrameFiles(b.frames, kTerminator);
    // An index entry takes 9 bytes, 7 digits and CR LF, so entry 7, counted from 0, starts at byte
    // 63. The replacement is also 9 bytes long, which leaves the later entries where they were.
    // The lint is called directly because the helper above would build a good index again.
    files.index.replace(9 * 7, 9, "  7x3\r\n  ");
    course::Diagnostics d;
    kvlint::lintCourse(b.sources, {b.settings, files.text, files.index}, d);
    EXPECT_NE(d.text().find("KV12.IND: error: entry 7 is not 7 right-aligned digits"), std::string::npos) << d.text();
}

}  // namespace
