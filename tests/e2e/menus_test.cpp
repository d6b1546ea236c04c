// The menus as a state machine: every transition, the end of the run, F10 and
// F4 at every kind of wait, and the start-up failure.
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

std::string heading() { return std::string(15, ' ') + "Quorvane - No. 4"; }
std::string subheading() { return std::string(30, ' ') + "Test Form KV12 - 2"; }

std::string mainMenu(const std::string& prompt = "") {
    std::vector<std::string> rows = {
        "", heading(), subheading(), "", "     FRAME 799 MAIN MENU", "     1 PRACTICE  2 TIMED TEST  0 END"};
    rows.resize(23);
    rows.push_back(prompt);
    return screen(rows);
}

std::string sectionMenu() {
    return screen(
        {"", heading(), subheading(), "", "", "", "     FRAME 802 SECTION MENU", "     1-6 SECTION  0 MAIN MENU"});
}

std::string resultsMenu() {
    return screen({"", heading(), subheading(), "", "", "", "     FRAME 798 RESULTS MENU",
                   "     1 SCORES  2 STRENGTHS  3 REVIEW  0 MAIN MENU"});
}

std::string reviewMenu() {
    return screen(
        {"", heading(), subheading(), "", "", "", "      FRAME 797 REVIEW MENU", "      1-6 SECTION  0 RESULTS MENU"});
}

const std::string toResults = timedTest(noResponses());

TEST(Menus, EachMenuShowsItsFrameUnderTheHeading) {
    struct Case {
        const char* name;
        std::string keys;
        std::string screen;
    } cases[] = {
        {"main", "", mainMenu()},
        {"section", toSectionMenu, sectionMenu()},
        {"results", toResults, resultsMenu()},
        {"review", toResults + entry("3"), reviewMenu()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playUntilWait(c.keys).lastScreen(), c.screen);
    }
}

// Where each choice of each menu leads, told by the screen it shows next.
TEST(Menus, EveryChoiceLeadsWhereTheMenuSays) {
    const std::string sheetTitle = "SECTION I -- VERBAL        (PG. 68-73)";
    struct Case {
        const char* name;
        std::string keys;
        int row;  // the row that tells which screen it is
        std::string text;
    } cases[] = {
        {"main 1: section menu", toSectionMenu, 6, "     FRAME 802 SECTION MENU"},
        {"main 2: timed test", toTimedTest, 1, std::string(30, ' ') + sheetTitle},
        {"section 0: main menu", toSectionMenu + entry("0"), 4, "     FRAME 799 MAIN MENU"},
        {"section 1: practice of I", toSectionMenu + entry("1"), 1, std::string(30, ' ') + sheetTitle},
        {"section 6: practice of VI", toSectionMenu + entry("6"), 1,
         std::string(30, ' ') + "SECTION VI -- QUANTITATIVE      (PG. 98-104)"},
        {"practice ended: section menu", toSectionMenu + entry("2") + F4, 6, "     FRAME 802 SECTION MENU"},
        {"six sheets: results menu", toResults, 6, "     FRAME 798 RESULTS MENU"},
        {"results 0: main menu", toResults + entry("0"), 4, "     FRAME 799 MAIN MENU"},
        {"results 1: scores", toResults + entry("1"), 0, std::string(30, ' ') + "Section I - Verbal"},
        {"scores done: results menu", toResults + allScores, 6, "     FRAME 798 RESULTS MENU"},
        {"results 2: strengths", toResults + entry("2"), 1,
         std::string(20, ' ') + "Analysis of Strengths and Weaknesses"},
        {"strengths done: results menu", toResults + allStrengths, 6, "     FRAME 798 RESULTS MENU"},
        {"results 3: review menu", toResults + entry("3"), 6, "      FRAME 797 REVIEW MENU"},
        {"review 0: results menu", toResults + entry("3") + entry("0"), 6, "     FRAME 798 RESULTS MENU"},
        {"review 1: Section I", toResults + entry("3") + entry("1"), 1, "     FRAME 1"},
        {"review 3: Section III", toResults + entry("3") + entry("3"), 21, " FRAME 251"},
        {"review 6: Section VI", toResults + entry("3") + entry("6"), 21, " FRAME 540"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(c.keys);
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), c.row)), c.text) << run.lastScreen();
    }
}

TEST(Menus, ChoiceZeroOfTheMainMenuEndsTheRunWithStatusOne) {
    const Played run = play(entry("0"));
    EXPECT_EQ(run.status, kStatusMenuEnd);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.lastScreen(), mainMenu("0"));
    // Back from the section menu and from the results menu the same way.
    EXPECT_EQ(play(toSectionMenu + entry("0") + entry("0")).status, kStatusMenuEnd);
    EXPECT_EQ(play(toResults + entry("0") + entry("0")).status, kStatusMenuEnd);
}

TEST(Menus, ANumberOutOfRangeIsAnsweredOnThePromptLineAndAskedAgain) {
    const std::string invalid = "3" + std::string(43, ' ') + "INVALID RESPONSE";
    EXPECT_EQ(playUntilWait(entry("3")).lastScreen(), mainMenu(invalid));
    // The next key blanks the row; the menu then takes a good number.
    EXPECT_EQ(playUntilWait(entry("3") + "1").lastScreen(), mainMenu("1"));
    EXPECT_EQ(trimmed(screenLine(playUntilWait(entry("3") + entry("1")).lastScreen(), 6)),
              "     FRAME 802 SECTION MENU");
    // Without a timed test there is no results menu to go to: 3 stays out of
    // range after a practice too.
    EXPECT_EQ(playUntilWait(toSectionMenu + entry("1") + F4 + entry("0") + entry("3")).lastScreen(), mainMenu(invalid));
    // Ranges of the other menus.
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toSectionMenu + entry("7")).lastScreen(), 23)),
              "7" + std::string(43, ' ') + "INVALID RESPONSE");
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toResults + entry("4")).lastScreen(), 23)),
              "4" + std::string(43, ' ') + "INVALID RESPONSE");
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toResults + entry("3") + entry("7")).lastScreen(), 23)),
              "7" + std::string(43, ' ') + "INVALID RESPONSE");
}

// F4 at a menu leaves its variable as it was, so the menu acts on the value it
// had before.
TEST(Menus, F4AtAMenuActsOnTheEarlierChoice) {
    // First main menu: nothing chosen yet, so it ends as choice 0 does.
    const Played first = play(F4);
    EXPECT_EQ(first.status, kStatusMenuEnd);
    // Results menu after the scores: the scores again.
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toResults + allScores + F4).lastScreen(), 0)),
              std::string(30, ' ') + "Section I - Verbal");
    // Section menu after practising Section II: Section II again.
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toSectionMenu + entry("2") + F4 + F4).lastScreen(), 1)),
              std::string(30, ' ') + "SECTION II -- ANALYTICAL        (PG. 74-78)");
    // Review menu entered with results choice 3: Section III is reviewed.
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toResults + entry("3") + F4).lastScreen(), 21)), " FRAME 251");
}

// A prefix that leaves the course waiting at one kind of input, and the screen
// that F4 there leads to (told by one of its rows).
struct Wait {
    const char* name;
    std::string keys;
    int rowAfterF4;
    std::string textAfterF4;
};

std::vector<Wait> everyKindOfWait() {
    SectionResponses wrongFirst = noResponses();
    wrongFirst[1] = padded(1, std::string(1, fixture::wrongLetter(1, 1)));
    const std::string review = timedTest(wrongFirst) + entry("3");
    const std::string wrongAtFirst = entry(std::string(1, fixture::wrongLetter(1, 1)));
    const std::string results = "     FRAME 798 RESULTS MENU", reviewMenu = "      FRAME 797 REVIEW MENU";
    const std::string sectionMenu = "     FRAME 802 SECTION MENU", mainMenu = "     FRAME 799 MAIN MENU";
    return {
        {"main menu", "", -1, ""},
        {"section menu", toSectionMenu, 4, mainMenu},
        {"results menu", toResults, 4, mainMenu},  // the sheets' clock left X at 0
        {"review menu", toResults + entry("3"), 21, " FRAME 251"},
        {"answer sheet", toTimedTest, 1, std::string(30, ' ') + "SECTION II -- ANALYTICAL        (PG. 74-78)"},
        {"score list", toResults + entry("1"), 0, std::string(29, ' ') + "Section II - Analytical"},
        {"scaled scores", toResults + entry("1") + repeat(ENTER, 6), 6, results},
        {"strengths", toResults + entry("2"), 2, std::string(31, ' ') + "Quantitative"},
        {"review, the student's choice", review + entry("1"), 6, reviewMenu},
        {"review, Press ENTER", review + entry("1") + ENTER, 6, reviewMenu},
        {"review, a choice explanation", toResults + entry("3") + entry("2") + ENTER, 6, reviewMenu},
        {"review, a second frame", toResults + entry("3") + entry("3") + repeat(ENTER, 6) + entry("X"), 6, reviewMenu},
        {"practice sheet", toSectionMenu + entry("1"), 6, sectionMenu},
        {"practice, after a wrong answer", toSectionMenu + entry("1") + wrongAtFirst, 6, sectionMenu},
        {"practice, a new response", toSectionMenu + entry("1") + wrongAtFirst + SPACE, 6, sectionMenu},
        {"practice, after the explanation",
         toSectionMenu + entry("1") + entry(std::string(1, fixture::keyLetter(1, 1))), 6, sectionMenu},
    };
}

TEST(Menus, F10AtEveryKindOfWaitEndsTheRunAtOnceWithStatusZero) {
    for (const auto& wait : everyKindOfWait()) {
        SCOPED_TRACE(wait.name);
        const Played before = playUntilWait(wait.keys);
        const Played run = play(wait.keys + F10);
        EXPECT_EQ(run.status, kStatusF10);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.screens, before.screens);  // no further screen
    }
}

// F4 ends the section, list, screen, review or practice being worked; at a
// menu it leaves the choice as it was.
TEST(Menus, F4AtEveryKindOfWaitEndsWhatIsBeingWorked) {
    for (const auto& wait : everyKindOfWait()) {
        SCOPED_TRACE(wait.name);
        if (wait.rowAfterF4 < 0) {
            EXPECT_EQ(play(wait.keys + F4).status, kStatusMenuEnd);
            continue;
        }
        const Played run = playUntilWait(wait.keys + F4);
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), wait.rowAfterF4)), wait.textAfterF4) << run.lastScreen();
        EXPECT_EQ(run.printer, "");  // F4 never prints
    }
}

TEST(Menus, AStartWithoutTheCourseFilesNamesTheMissingFile) {
    TempDir dir;
    const std::string base = dir.path() + "/NONE";
    const Played noSettings = play("", 0, base);
    EXPECT_EQ(noSettings.status, kStatusOpenFailed);
    EXPECT_EQ(noSettings.out, "\nUnable to open " + base + ".CFG");
    writeWholeFile(base + ".CFG", fixture::settingsRecord());
    const Played noFrames = play("", 0, base);
    EXPECT_EQ(noFrames.status, kStatusOpenFailed);
    EXPECT_EQ(noFrames.out, "\nUnable to open " + base + ".FRM");
    EXPECT_TRUE(noFrames.screens.empty());
}

}  // namespace
}  // namespace e2e
