// The course data the build makes (KV12.CFG, .FRM, .IND and the sheet
// pictures), played through the same paths as the fixture course: the menus
// and their ranges, every frame the course relies on, the answer keys and the
// conversion tables, and the marks on both sheet pictures. Skipped while the
// data has not been built. KV_E2E_COURSE in the environment names another
// course to play instead.
#include <cstdlib>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

std::string builtBase() {
    const char* other = std::getenv("KV_E2E_COURSE");
    return other != nullptr && *other != '\0' ? other : KV_COURSE_BUILT;
}

bool builtCourseThere() {
    const std::string base = builtBase();
    for (const char* ext : {".CFG", ".FRM", ".IND"})
        if (!std::filesystem::exists(base + ext)) return false;
    const std::string dir = std::filesystem::path(base).parent_path().string();
    return std::filesystem::exists(dir + "/PAGE1.PIC") && std::filesystem::exists(dir + "/PAGE2.PIC");
}

// What a run printed, less the open failures of figure pictures that the course
// data does not hold yet (the quantitative sections draw them when they are
// written); every other message stays.
std::string withoutMissingFigures(std::string out) {
    const std::string dir = std::filesystem::path(builtBase()).parent_path().string();
    for (const char* name : {"KOV27.CMP", "KOV27A.CMP", "KOV9.CMP"}) {
        if (std::filesystem::exists(dir + "/" + name)) continue;
        const std::string message = std::string("Unable to open B:") + name + "\n";
        for (std::size_t at; (at = out.find(message)) != std::string::npos;) out.erase(at, message.size());
    }
    return out;
}

class BuiltCourse : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!builtCourseThere()) GTEST_SKIP() << "the course data is not built: " << builtBase();
    }
    Played run(const std::string& script) { return play(script, 0, builtBase()); }
    Played waitAfter(const std::string& script) { return playUntilWait(script, 0, builtBase()); }
    Played quietly(const std::string& script) { return play(script, 0, builtBase(), false); }

    // The answer key of a section (menu number) as the course's frame holds it.
    std::string key(int section) {
        const std::string frame = fixture::readCourseFrame(builtBase(), fixture::kKeyFrame[section]);
        return frame.substr(0, static_cast<std::size_t>(fixture::kItems[section]));
    }
    // Part n of a conversion frame, as GETFRM cuts it (at most four characters).
    std::string conversion(int frame, int n) {
        const std::string text = fixture::readCourseFrame(builtBase(), frame);
        std::size_t at = 0;
        for (int sign = 0; sign < 2 * n + 1 && at != std::string::npos; ++sign) {
            at = text.find('@', at);
            if (at != std::string::npos) ++at;
        }
        if (at == std::string::npos) return {};
        return text.substr(at, std::min<std::size_t>(4, text.find('@', at) - at));
    }
};

TEST_F(BuiltCourse, TheMainMenuComesUpUnderTheHeadingAndEndsWithZero) {
    const Played start = waitAfter("");
    EXPECT_EQ(trimmed(screenLine(start.lastScreen(), 1)), std::string(15, ' ') + "Quorvane - No. 4");
    EXPECT_EQ(trimmed(screenLine(start.lastScreen(), 2)), std::string(30, ' ') + "Test Form KV12 - 2");
    EXPECT_FALSE(trimmed(screenLine(start.lastScreen(), 4)).empty());  // frame 799 at row 4
    EXPECT_EQ(run(entry("0")).status, kStatusMenuEnd);
    EXPECT_EQ(run(F10).status, kStatusF10);
}

TEST_F(BuiltCourse, EachMenuTakesExactlyItsRange) {
    const std::string results = timedTest(noResponses());
    const std::string invalid = std::string(43, ' ') + "INVALID RESPONSE";
    struct Case {
        const char* name;
        std::string keys;
        const char* outside;
    } cases[] = {
        {"main", "", "3"},
        {"section", toSectionMenu, "7"},
        {"results", results, "4"},
        {"review", results + entry("3"), "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = waitAfter(c.keys + entry(c.outside));
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), 23)), c.outside + invalid);
    }
}

TEST_F(BuiltCourse, TheAnswerKeysHoldALetterForEveryQuestion) {
    for (int section = 1; section <= 6; ++section) {
        SCOPED_TRACE(section);
        const std::string letters = key(section);
        ASSERT_EQ(letters.size(), static_cast<std::size_t>(fixture::kItems[section]));
        EXPECT_EQ(letters.find_first_not_of("ABCDE"), std::string::npos) << letters;
    }
}

// All answers right: every list counts them all, and the scaled scores are the
// last parts of the conversion frames; nothing right: their first parts.
TEST_F(BuiltCourse, TheScoresReadTheConversionFramesAtBothEnds) {
    SectionResponses keys;
    for (int section = 1; section <= 6; ++section) keys[section] = key(section);
    const Played all = waitAfter(timedTest(keys) + entry("1") + repeat(ENTER, 6));
    for (const auto& [row, frame, top] : {std::tuple{7, 780, 76}, std::tuple{9, 781, 60}, std::tuple{11, 782, 50}}) {
        EXPECT_EQ(rowText(all.lastScreen(), row, 35, 39),
                  conversion(frame, top) + std::string(4 - conversion(frame, top).size(), ' '));
        EXPECT_EQ(rowText(all.lastScreen(), row, 57, 61),
                  conversion(frame + 3, top) + std::string(4 - conversion(frame + 3, top).size(), ' '));
    }
    const std::string firstList = lastScreenWith(all, 0, std::string(25, ' ') + "     Section I - Verbal");
    EXPECT_EQ(trimmed(rowText(firstList, 20)),
              "  Number correct: 38.       Number incorrect: 0.        Number omitted: 0.");
    const Played none = waitAfter(timedTest(noResponses()) + entry("1") + repeat(ENTER, 6));
    for (const auto& [row, frame] : {std::pair{7, 780}, std::pair{9, 781}, std::pair{11, 782}})
        EXPECT_EQ(trimmed(rowText(none.lastScreen(), row, 35, 39)), conversion(frame, 0));
}

// Both sheet pictures as the course uses them: every letter of every place
// marked, the marks redrawn on a page change, and a changed answer giving its
// letter back.
TEST_F(BuiltCourse, EveryCircleOfBothSheetPicturesTakesAMark) {
    std::string script = toTimedTest, expected;
    for (int q = 1; q <= 38; ++q) {
        const char letter = "ABCDE"[q % 5];
        script += entry(std::string(1, letter));
        expected += letter;
    }
    const Played page2 = waitAfter(script + entry("25"));
    EXPECT_EQ(sheetMarks(page2.lastScreen()), expected.substr(21) + std::string(4, ' '));
    const Played page1 = waitAfter(script + entry("1"));
    EXPECT_EQ(sheetMarks(page1.lastScreen()), expected.substr(0, 21));
    for (int place = 1; place <= kPlaces; ++place)
        EXPECT_EQ(sheetNumbers(page1.lastScreen())[place - 1], std::to_string(place));
    for (int place = 1; place <= 17; ++place)
        EXPECT_EQ(sheetNumbers(page2.lastScreen())[place - 1], std::to_string(place + 21));
    // Every other letter on page 1 too: each question changed once more.
    std::string changed = script + entry("1"), second;
    for (int q = 1; q <= 21; ++q) {
        const char letter = "ABCDE"[(q + 2) % 5];
        changed += entry(std::string(1, letter));
        second += letter;
    }
    const Played again = waitAfter(changed + entry("1"));
    EXPECT_EQ(sheetMarks(again.lastScreen()), second);
}

// The practice of the quantitative sections after an explanation of two
// frames: the first frame's paging prompt on row 22 ("Press space bar for
// more, or ENTER.", which the course data adds) and the second frame's are
// both gone when the practice prompt waits on row 23.
TEST_F(BuiltCourse, ThePracticePromptFollowsATwoFrameExplanationAlone) {
    const std::string morePrompt = " Press space bar for more, or ENTER.";
    struct Case {
        const char* name;
        int section, question;
        std::string keys;  // from the explanation's first wait
    } cases[] = {
        {"III 7, ended on its first frame", 3, 7, ENTER},
        {"III 7, ended on its second frame", 3, 7, entry("x") + ENTER},
        {"VI 13, ended on its first frame", 6, 13, ENTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = key(c.section);
        const std::string explanation = toSectionMenu + entry(std::to_string(c.section)) + entry(answers.substr(0, 1)) +
                                        entry(std::to_string(c.question)) +
                                        entry(answers.substr(static_cast<std::size_t>(c.question - 1), 1));
        // The first frame carries the paging prompt ...
        EXPECT_EQ(trimmed(rowText(waitAfter(explanation).lastScreen(), 22, 0, 40)), morePrompt);
        // ... and the practice prompt stands alone.
        const Played run = waitAfter(explanation + c.keys);
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 22, 0, 40)), "") << run.lastScreen();
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 23, 0, 40)), "   Press ENTER or a new question number.");
    }
}

// The whole course in one run: it ends with status 1 and no command ever
// reports a missing frame or picture.
TEST_F(BuiltCourse, AWalkthroughMeetsEveryFrameItNeeds) {
    const Played walk = quietly(walkthroughScript());
    EXPECT_EQ(walk.status, kStatusMenuEnd) << walk.err;
    EXPECT_EQ(withoutMissingFigures(walk.out), "");
    // Every explanation of every section, by reviewing a test left blank.
    std::string blank = timedTest(noResponses()) + entry("3");
    for (int section = 1; section <= 6; ++section) blank += entry(std::to_string(section)) + repeat(ENTER, 100);
    const Played reviews = quietly(blank + F10);
    EXPECT_EQ(reviews.status, kStatusF10);
    EXPECT_EQ(withoutMissingFigures(reviews.out), "");
}

}  // namespace
}  // namespace e2e
