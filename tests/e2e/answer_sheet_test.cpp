// The timed test on the simulated answer sheet: entries by letter, space bar
// and ENTER, question numbers across the two pages, changed answers, the time
// line and the end of the time, F4, and the responses that reach RESPAR (read
// back through the score lists).
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_png.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

const std::string kTitleI = "SECTION I -- VERBAL        (PG. 68-73)";
const std::string kTitleII = "SECTION II -- ANALYTICAL        (PG. 74-78)";
const std::string kNoMarks(kPlaces, ' ');

std::string marks(const std::string& text) {
    std::string all = text;
    all.resize(kPlaces, ' ');
    return all;
}

std::vector<std::string> numbersFrom(int first) {
    std::vector<std::string> numbers;
    for (int n = first; n < first + kPlaces; ++n) numbers.push_back(std::to_string(n));
    return numbers;
}

std::string listTitle(const char* title) { return std::string(25, ' ') + title; }

TEST(AnswerSheet, StartsOnPageOneWithTheBoxAndPointerAtQuestionOne) {
    const Played run = playUntilWait(toTimedTest);
    const std::string& sheet = run.lastScreen();
    expectScreenFile(sheet, "sheet_start");
    EXPECT_EQ(rowText(sheet, 1), std::string(30, ' ') + kTitleI + std::string(12, ' '));
    EXPECT_EQ(trimmed(rowText(sheet, 2)), " Simulated Answer Sheet:  Answer from questions in book.");
    EXPECT_EQ(trimmed(rowText(sheet, 3)), std::string(42, ' ') + "TO DISPLAY TIME, PRESS T, THEN ENTER.");
    EXPECT_EQ(trimmed(rowText(sheet, 23)), std::string(40, ' ') + "WHEN YOU ARE DONE, PRESS F4.");
    EXPECT_EQ(sheetNumbers(sheet), numbersFrom(1));
    EXPECT_EQ(sheetMarks(sheet), kNoMarks);
    EXPECT_EQ(boxedPlace(sheet), 1);
    EXPECT_EQ(pointerAt(sheet, 1), 0);
}

// One entry (or a few) on a fresh Section I sheet, and the sheet after it.
TEST(AnswerSheet, EachEntryRecordsMovesOrIsRefused) {
    struct Case {
        const char* name;
        std::string keys;
        std::string marks;  // places 1 to 21 of page 1
        int box;
        int pointer;  // at the boxed place
    } cases[] = {
        {"a letter", entry("b"), marks("B"), 2, 0},
        {"only the first character counts", entry("BD"), marks("B"), 2, 0},
        {"the space bar moves the pointer", SPACE + SPACE, kNoMarks, 1, 2},
        {"five presses: under E", repeat(SPACE, 5), kNoMarks, 1, 5},
        {"the sixth: under the number again", repeat(SPACE, 6), kNoMarks, 1, 0},
        {"ENTER records the letter under the pointer", SPACE + SPACE + ENTER, marks("B"), 2, 0},
        {"ENTER under the number goes on", ENTER, kNoMarks, 2, 0},
        {"ENTER under the number keeps the answer", entry("C") + entry("1") + repeat(SPACE, 6) + ENTER, marks("C"), 2,
         0},
        {"a changed answer", entry("B") + entry("1") + entry("D"), marks("D"), 2, 0},
        {"changed by the pointer", entry("B") + entry("1") + repeat(SPACE, 5) + ENTER, marks("E"), 2, 0},
        {"a question number", entry("5"), kNoMarks, 5, 0},
        {"a jump and an answer there", entry("19") + entry("A"), marks(std::string(18, ' ') + "A"), 20, 0},
        {"not an entry", entry("X"), kNoMarks, 1, 0},
        {"question 0", entry("0"), kNoMarks, 1, 0},
        {"beyond the section", entry("39"), kNoMarks, 1, 0},
        {"a letter beyond E", entry("F"), kNoMarks, 1, 0},
        {"the pointer stays on a refused entry", SPACE + entry("X"), kNoMarks, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(toTimedTest + c.keys);
        const std::string& sheet = run.lastScreen();
        EXPECT_EQ(sheetMarks(sheet), c.marks);
        EXPECT_EQ(boxedPlace(sheet), c.box);
        EXPECT_EQ(pointerAt(sheet, c.box), c.pointer) << sheet;
        EXPECT_EQ(trimmed(rowText(sheet, 1)), std::string(30, ' ') + kTitleI);
    }
}

TEST(AnswerSheet, PagesChangeAfterPlace21AndOnJumpsWithTheirMarksRedrawn) {
    // 21 answers: the sheet changes to page 2, box at question 22.
    const std::string page1 = "ABCDEABCDEABCDEABCDEA";
    std::string script = toTimedTest;
    for (char c : page1) script += entry(std::string(1, c));
    const Played after21 = playUntilWait(script);
    EXPECT_EQ(sheetNumbers(after21.lastScreen()), numbersFrom(22));
    EXPECT_EQ(sheetMarks(after21.lastScreen()), kNoMarks);
    EXPECT_EQ(boxedPlace(after21.lastScreen()), 1);

    // Answers on page 2, back to page 1 by number: all of page 1's marks.
    script += entry("C") + entry("D") + entry("3");
    const Played back = playUntilWait(script);
    EXPECT_EQ(sheetNumbers(back.lastScreen()), numbersFrom(1));
    EXPECT_EQ(sheetMarks(back.lastScreen()), page1);
    EXPECT_EQ(boxedPlace(back.lastScreen()), 3);
    expectScreenFile(back.lastScreen(), "sheet_page1_marked");

    // Forward to page 2 by number: its marks are drawn again.
    script += entry("25");
    const Played forward = playUntilWait(script);
    EXPECT_EQ(sheetNumbers(forward.lastScreen()), numbersFrom(22));
    EXPECT_EQ(sheetMarks(forward.lastScreen()), marks("CD"));
    EXPECT_EQ(boxedPlace(forward.lastScreen()), 4);
    expectScreenFile(forward.lastScreen(), "sheet_page2_marked");

    // "25" straight from page 1 of a fresh sheet: page 2, box at place 4.
    const Played jump = playUntilWait(toTimedTest + entry("25"));
    EXPECT_EQ(sheetNumbers(jump.lastScreen()), numbersFrom(22));
    EXPECT_EQ(boxedPlace(jump.lastScreen()), 4);
    // A jump within page 2 keeps the page.
    const Played within = playUntilWait(toTimedTest + entry("25") + entry("B") + entry("30"));
    EXPECT_EQ(sheetMarks(within.lastScreen()), marks("   B"));
    EXPECT_EQ(boxedPlace(within.lastScreen()), 9);
}

// The circles as dots: a changed answer leaves the first circle empty again
// around its letter and the new one filled, and no fill leaks out.
TEST(AnswerSheet, AChangedAnswerEmptiesTheOldCircleAndFillsTheNew) {
    if (!pngReadable()) GTEST_SKIP() << "no PNG support in this build";
    const Played run = playUntilWait(toTimedTest + entry("B") + entry("1") + entry("D"));
    Dots dots;
    ASSERT_TRUE(readPng(run.pngPath(run.screens.size() - 1), dots));
    ASSERT_EQ(dots.width, 640);
    const int row = 43;  // circle centres of question 1
    for (int letter = 1; letter <= 5; ++letter) {
        SCOPED_TRACE(letter);
        const int x = 59 + 32 * (letter - 1);
        const bool filled = letter == 4;
        // Inside the circle, left and right of the letter's cell.
        EXPECT_EQ(dots.lit(row, x - 10), filled);
        EXPECT_EQ(dots.lit(row, x + 10), filled);
        EXPECT_EQ(dots.lit(row - 2, x - 8), filled);
        // The letter's own cell: blank and filled, or the letter again.
        EXPECT_EQ(dots.lit(row, x - 3) && dots.lit(row, x) && dots.lit(row + 2, x + 3), filled);
        // Outside the circle: never filled.
        EXPECT_FALSE(dots.lit(row, x - 16));
        EXPECT_FALSE(dots.lit(row - 9, x));
        EXPECT_FALSE(dots.lit(row + 7, x + 8));
    }
}

// The time line: whole minutes left, 30 during all of the first minute.
TEST(AnswerSheet, TheTimeLineShowsTheWholeMinutesLeft) {
    struct Case {
        int seconds;  // since the sheet appeared, when T and ENTER are read
        const char* shown;
    } cases[] = {{2, "30"}, {60, "30"}, {61, "29"}, {121, "28"}, {1741, "1"}, {1859, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Every key moves the clock one second; refused keys pass the time.
        const Played run = playUntilWait(toTimedTest + repeat("{", c.seconds - 2) + entry("T"), 1);
        const std::string line = std::string(" TIME REMAINING: ") + c.shown;
        EXPECT_EQ(rowText(run.lastScreen(), 3, 0, 29), line + std::string(22 - line.size(), ' ') + "MINUTES");
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 3, 29)),
                  std::string(13, ' ') + "TO DISPLAY TIME, PRESS T, THEN ENTER.");
    }
}

TEST(AnswerSheet, TheTimeLineChangesOnlyAtAnEntryAndGoesAwayWithTAgain) {
    const std::string shown = toTimedTest + entry("T");
    // A minute of refused keys: the line stays at 30 until the next entry.
    const Played waiting = playUntilWait(shown + repeat("{", 70), 1);
    EXPECT_EQ(rowText(waiting.lastScreen(), 3, 0, 19), " TIME REMAINING: 30");
    const Played entered = playUntilWait(shown + repeat("{", 70) + ENTER, 1);
    EXPECT_EQ(rowText(entered.lastScreen(), 3, 0, 19), " TIME REMAINING: 29");
    // T again: the line and its rule are gone; the sheet is as at the start.
    const Played hidden = playUntilWait(shown + entry("T"), 1);
    expectScreenFile(hidden.lastScreen(), "sheet_start");
}

TEST(AnswerSheet, TheSheetClosesAtTheFirstEntryAfterTheTimeIsUp) {
    // A at 2 s, B read at 1859 s (1 minute left), C at 1861 s: recorded, and
    // the clock then finds no time left; D is the entry that closes the sheet.
    const std::string sectionI = entry("A") + repeat("{", 1855) + entry("B") + entry("C") + entry("D");
    const Played closed = playUntilWait(toTimedTest + sectionI, 1);
    EXPECT_EQ(trimmed(rowText(closed.lastScreen(), 1)), std::string(30, ' ') + kTitleII);
    EXPECT_EQ(sheetMarks(closed.lastScreen()), kNoMarks);
    // A T entry after the time is up closes it too, showing no line.
    const Played byT = playUntilWait(toTimedTest + repeat("{", 1858) + entry("T"), 1);
    EXPECT_EQ(trimmed(rowText(byT.lastScreen(), 1)), std::string(30, ' ') + kTitleII);
    // What the list of Section I says: A, B and C; D was not recorded.
    const Played scored = playUntilWait(toTimedTest + sectionI + repeat(F4, 5) + entry("1"), 1);
    EXPECT_EQ(listResponses(scored.lastScreen(), 38), padded(1, "ABC"));
}

TEST(AnswerSheet, F4ClosesTheSectionAndTheNextSheetFollowsAtOnce) {
    const Played run = playUntilWait(toTimedTest + entry("A") + F4);
    EXPECT_EQ(trimmed(rowText(run.lastScreen(), 1)), std::string(30, ' ') + kTitleII);
    EXPECT_EQ(sheetMarks(run.lastScreen()), kNoMarks);
    EXPECT_EQ(boxedPlace(run.lastScreen()), 1);
}

// After the last question the box stands on the place that follows it; an
// answer there has no position in the section's responses and is refused.
TEST(AnswerSheet, ThePlaceAfterTheLastQuestionTakesNoAnswer) {
    const std::string last = toTimedTest + entry("38") + entry("E");
    const Played atEnd = playUntilWait(last);
    EXPECT_EQ(boxedPlace(atEnd.lastScreen()), 18);  // question 39's place on page 2
    EXPECT_EQ(sheetMarks(atEnd.lastScreen()), marks(std::string(16, ' ') + "E"));
    for (const std::string& refused : {entry("A"), ENTER, SPACE + SPACE + ENTER}) {
        const Played run = playUntilWait(last + refused);
        EXPECT_EQ(sheetMarks(run.lastScreen()), sheetMarks(atEnd.lastScreen()));
        EXPECT_EQ(boxedPlace(run.lastScreen()), 18);
    }
    // A question number still leads back into the section.
    EXPECT_EQ(boxedPlace(playUntilWait(last + entry("A") + entry("37")).lastScreen()), 16);

    // Section III ends at RESPAR position 30, right before Section I's range,
    // and Section V at position 200, the end of RESPAR: an answer after their
    // last questions must reach neither question 1 of Section I nor beyond.
    SectionResponses responses = noResponses();
    responses[3] = fixture::answerKey(3) + "A";  // the extra A at place 31
    responses[5] = fixture::answerKey(5) + "B";  // and B at place 26
    const Played scored = playUntilWait(timedTest(responses) + allScores);
    const std::string listI = lastScreenWith(scored, 0, std::string(30, ' ') + "Section I - Verbal");
    EXPECT_EQ(listResponses(listI, 38), std::string(38, ' '));
    const std::string listV = lastScreenWith(scored, 0, std::string(29, ' ') + "Section V - Analytical");
    EXPECT_EQ(listResponses(listV, 25), fixture::answerKey(5));
}

// All six sections, answered in every way the sheet offers, and what RESPAR
// holds for each, as the score lists show it.
TEST(AnswerSheet, EverySectionsResponsesReachTheScoreLists) {
    std::string script = toTimedTest;
    // Section I: letters, the pointer, skips, changes, both pages, the end.
    script += entry("b") + entry("BD") + SPACE + SPACE + ENTER + ENTER + repeat(SPACE, 5) + ENTER + repeat(SPACE, 6) +
              ENTER + entry("1") + entry("D") + entry("25") + entry("C") + entry("3") + entry("A") + entry("38") +
              entry("E") + entry("A") + F4;
    std::string sectionI = padded(1, "DBAE");
    sectionI[4] = 'E', sectionI[3] = ' ', sectionI[2] = 'A', sectionI[24] = 'C', sectionI[37] = 'E';
    // Section II: two answers, then F4.
    script += entry("A") + entry("B") + F4;
    // Section III: all thirty, and a refused answer after the last.
    script += sheetEntries(fixture::answerKey(3) + "A");
    // Section IV: by question numbers only.
    script += entry("38") + entry("A") + entry("20") + entry("C") + F4;
    std::string sectionIV = padded(4, "");
    sectionIV[37] = 'A', sectionIV[19] = 'C';
    // Section V: nothing.
    script += F4;
    // Section VI: every answer wrong.
    const std::string sectionVI = fixtureWrong()[6];
    script += sheetEntries(sectionVI);

    const Played run = playUntilWait(script + allScores);
    struct Expected {
        const char* title;
        int count;
        std::string responses;
    } lists[] = {
        {"     Section I - Verbal", 38, sectionI},
        {"    Section II - Analytical", 25, padded(2, "AB")},
        {"   Section III - Quantitative", 30, fixture::answerKey(3)},
        {"     Section IV - Verbal", 38, sectionIV},
        {"    Section V - Analytical", 25, padded(5, "")},
        {"   Section VI - Quantitative", 30, sectionVI},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.title);
        const std::string screen = lastScreenWith(run, 0, listTitle(list.title));
        ASSERT_FALSE(screen.empty());
        EXPECT_EQ(listResponses(screen, list.count), list.responses);
    }
}

}  // namespace
}  // namespace e2e
