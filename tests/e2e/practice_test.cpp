// Practice of one section without a clock: the one-question sheet, the verdict
// at once, another try or the explanation, jumps by question number, and the
// closing list of the practice responses.
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

std::string practise(int section) { return toSectionMenu + entry(std::to_string(section)); }
std::string letter(char c) { return entry(std::string(1, c)); }
std::string right(int section, int q) { return letter(fixture::keyLetter(section, q)); }
std::string wrong(int section, int q) { return letter(fixture::wrongLetter(section, q)); }

const std::string kVerbalPrompt = "    Press ENTER or press a question number to jump to a different question.";
const std::string kAnalyticalPrompt = " Press ENTER to continue, or a question number to jump to a different question.";
const std::string kQuantitativePrompt = "   Press ENTER or a new question number.";
const std::string kWrongMessage = "          FRAME 792 WRONG";

// The one-question sheet, and what the course waits on after an entry there.
struct SheetView {
    char mark;    // the filled circle at question `number`, ' ' for none
    int pointer;  // 0 under the number, 1 to 5 under a letter
    std::string number;
    std::string instructions;  // row 20
};

SheetView sheetView(const std::string& dump) {
    return {sheetMarks(dump)[0], pointerAt(dump, 1), trimmed(rowText(dump, 5, 3, 5)), trimmed(rowText(dump, 20))};
}

TEST(Practice, TheSheetShowsOneQuestionWithItsFiveCircles) {
    const Played run = playUntilWait(practise(1));
    expectScreenFile(run.lastScreen(), "practice_sheet");
    EXPECT_EQ(trimmed(rowText(run.lastScreen(), 1)), std::string(30, ' ') + "SECTION I -- VERBAL        (PG. 68-73)");
    const SheetView view = sheetView(run.lastScreen());
    EXPECT_EQ(view.mark, ' ');
    EXPECT_EQ(view.pointer, 0);
    EXPECT_EQ(view.number, "1");
    EXPECT_EQ(view.instructions, "    FRAME 793 SHEET");
    EXPECT_EQ(boxedPlace(run.lastScreen()), 1);
}

// Entries on the sheet of question 1 of Section I (key E in the fixture): a
// letter is taken and judged at once; the wrong-answer message (frame 792)
// takes the place of the instructions on rows 20 and 21.
TEST(Practice, TheSheetTakesOneLetterByTypingOrByThePointer) {
    struct Case {
        const char* name;
        std::string keys;
        SheetView view;
    } cases[] = {
        {"a lower-case letter, wrong", entry("b"), {'B', 0, "1", kWrongMessage}},
        {"the pointer and ENTER", SPACE + SPACE + ENTER, {'B', 2, "1", kWrongMessage}},
        {"two letters are refused", entry("AB"), {' ', 0, "1", "    FRAME 793 SHEET"}},
        {"ENTER under the number is refused", ENTER, {' ', 0, "1", "    FRAME 793 SHEET"}},
        {"six presses: under the number again", repeat(SPACE, 6), {' ', 0, "1", "    FRAME 793 SHEET"}},
        {"and ENTER there is refused", repeat(SPACE, 6) + ENTER, {' ', 0, "1", "    FRAME 793 SHEET"}},
        {"not a letter", entry("X"), {' ', 0, "1", "    FRAME 793 SHEET"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(practise(1) + c.keys);
        const SheetView view = sheetView(run.lastScreen());
        EXPECT_EQ(view.mark, c.view.mark);
        EXPECT_EQ(view.pointer, c.view.pointer);
        EXPECT_EQ(view.number, c.view.number);
        EXPECT_EQ(view.instructions, c.view.instructions);
    }
}

// In the practice the explanation shows only the correct choice and never
// states the response; each kind of section has its own prompt after it.
TEST(Practice, ARightAnswerGoesStraightToTheExplanation) {
    const Played verbal = playUntilWait(practise(1) + right(1, 1));
    EXPECT_EQ(verbal.lastScreen(), screen({"", "     FRAME 1", "", "", "", "", "", "", "",           "", "", "", "", "",
                                           "", "     FRAME 6", "", "", "", "", "", "", kVerbalPrompt}));
    const Played analytical = playUntilWait(practise(2) + right(2, 1));
    EXPECT_EQ(analytical.lastScreen(),
              screen({"", "", "   FRAME 600",   "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                      "", "", kAnalyticalPrompt}));
    std::vector<std::string> rows(21);
    rows.push_back(" FRAME 251");
    rows.push_back("");
    rows.push_back(kQuantitativePrompt);
    const Played quantitative = playUntilWait(practise(3) + right(3, 1));
    EXPECT_EQ(quantitative.lastScreen(), screen(rows, 40));
}

TEST(Practice, AfterAWrongAnswerTheStudentTriesAgainExplainsOrJumps) {
    const std::string wrongAtFirst = practise(1) + wrong(1, 1);
    const std::string explanation = playUntilWait(practise(1) + right(1, 1)).lastScreen();
    // ENTER: the explanation, as after a right answer.
    EXPECT_EQ(playUntilWait(wrongAtFirst + ENTER).lastScreen(), explanation);
    // The space bar: a new response, tested again.
    EXPECT_EQ(sheetView(playUntilWait(wrongAtFirst + SPACE).lastScreen()).instructions,
              "          Enter your new response, A, B, C, D, or E.");
    EXPECT_EQ(playUntilWait(wrongAtFirst + SPACE + right(1, 1)).lastScreen(), explanation);
    // A new wrong one is judged again, and so on.
    const Played again = playUntilWait(wrongAtFirst + SPACE + wrong(1, 1));
    EXPECT_EQ(sheetView(again.lastScreen()).mark, fixture::wrongLetter(1, 1));
    EXPECT_EQ(sheetView(again.lastScreen()).instructions, kWrongMessage);
    // Only a letter A to E is a new response.
    const Played refused = playUntilWait(wrongAtFirst + SPACE + entry("X"));
    EXPECT_EQ(withoutCells(refused.lastScreen(), 23, 0, 40),
              withoutCells(playUntilWait(wrongAtFirst + SPACE).lastScreen(), 23, 0, 40));
    // A question number: that question's sheet, empty.
    const Played jumped = playUntilWait(wrongAtFirst + entry("5"));
    EXPECT_EQ(sheetView(jumped.lastScreen()).number, "5");
    EXPECT_EQ(sheetView(jumped.lastScreen()).mark, ' ');
    // A number outside the section: refused, the question stays.
    for (const char* outside : {"0", "39"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(playUntilWait(wrongAtFirst + entry(outside) + ENTER).lastScreen(), explanation);
    }
}

TEST(Practice, AfterTheExplanationTheNextOrATypedQuestionFollows) {
    const std::string explained = practise(1) + right(1, 1);
    EXPECT_EQ(sheetView(playUntilWait(explained + ENTER).lastScreen()).number, "2");
    EXPECT_EQ(sheetView(playUntilWait(explained + entry("7")).lastScreen()).number, "7");
    EXPECT_EQ(sheetView(playUntilWait(explained + entry("38")).lastScreen()).number, "38");
    // Outside the section: refused, and the prompt waits again.
    for (const char* outside : {"0", "39", "X"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(sheetView(playUntilWait(explained + entry(outside) + ENTER).lastScreen()).number, "2");
    }
    // A quantitative section: the prompt of the graphics screen.
    const std::string quantitative = practise(6) + right(6, 1);
    EXPECT_EQ(sheetView(playUntilWait(quantitative + entry("30")).lastScreen()).number, "30");
    EXPECT_EQ(trimmed(rowText(playUntilWait(quantitative + entry("31")).lastScreen(), 23, 0, 40)), kQuantitativePrompt);
}

// The explanation of question q of a section, reached from the first sheet
// through a right answer to question 1 and a jump; the explanation then waits.
std::string explanationOf(int section, int question) {
    return practise(section) + right(section, 1) + entry(std::to_string(question)) + right(section, question);
}

// F4 at any wait inside an explanation ends the practice at once: the section
// menu follows, with no practice prompt in between and no closing list.
TEST(Practice, F4InsideAnExplanationEndsThePracticeAtOnce) {
    struct Case {
        const char* name;
        int section, question;
        std::string keys;  // from the explanation's first wait
    } cases[] = {
        {"III 7, its first frame", 3, 7, ""},      {"III 7, its second frame", 3, 7, entry("x")},
        {"III 11, its first frame", 3, 11, ""},    {"III 21, the shared frame", 3, 21, ""},
        {"VI 11, its second frame", 6, 11, ENTER}, {"VI 13, its first frame", 6, 13, ""},
        {"II 2, the choice letter", 2, 2, ""},     {"V 7, the choice letter", 5, 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(explanationOf(c.section, c.question) + c.keys + F4);
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 6)), "     FRAME 802 SECTION MENU") << run.lastScreen();
        // What is typed next is the section menu's.
        EXPECT_EQ(playQuietly(explanationOf(c.section, c.question) + c.keys + F4 + entry("0") + entry("0")).status,
                  kStatusMenuEnd);
    }
}

// After a two-frame quantitative explanation the practice prompt stands alone
// on the screen: the paging prompt on row 22, whose space bar it does not
// take, is gone.
TEST(Practice, NoPagingPromptStaysAboveTheQuantitativePrompt) {
    struct Case {
        const char* name;
        int section, question;
        std::string keys;  // from the explanation's first wait
    } cases[] = {
        {"III 7, ended on its second frame", 3, 7, entry("x") + ENTER},
        {"III 11, ended on its second frame", 3, 11, ENTER + ENTER},
        {"III 28, back to its first frame and on", 3, 28, ENTER + SPACE + ENTER + ENTER},
        {"VI 11, ended on its second frame", 6, 11, ENTER + ENTER},
        {"VI 13, ended on its second frame", 6, 13, entry("y") + ENTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(explanationOf(c.section, c.question) + c.keys);
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 22, 0, 40)), "") << run.lastScreen();
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 23, 0, 40)), kQuantitativePrompt);
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), fixture::kQuantitativeFrameLine, 0, 40)).find(" FRAME "), 0u);
    }
}

// After the last question the list of the practice responses against the key
// closes the practice, headed by the section, and the section menu follows.
TEST(Practice, TheLastQuestionLeadsToTheListOfThePracticeResponses) {
    struct Case {
        int section;
        std::string keys;  // from the first sheet
        std::string title;
        std::string responses;
        std::string counts;
    } cases[] = {
        // Verbal: question 1 wrong (explained), a jump to 38, answered right.
        {1, wrong(1, 1) + ENTER + entry("38") + right(1, 38) + ENTER, "     Section I - Verbal",
         std::string(1, fixture::wrongLetter(1, 1)) + std::string(36, ' ') + fixture::keyLetter(1, 38),
         "  Number correct: 1.       Number incorrect: 1.        Number omitted: 36."},
        // Analytical: question 1 right, 25 wrong then right again; its
        // choice explanation is left with ENTER.
        {2, right(2, 1) + entry("25") + wrong(2, 25) + SPACE + right(2, 25) + ENTER + ENTER, "Section II - Analytical",
         std::string(1, fixture::keyLetter(2, 1)) + std::string(23, ' ') + fixture::keyLetter(2, 25),
         "  Number correct: 2.       Number incorrect: 0.        Number omitted: 23."},
        // Quantitative: question 1 right, 30 wrong and explained.
        {3, right(3, 1) + entry("30") + wrong(3, 30) + ENTER + ENTER, "Section III - Quantitative",
         std::string(1, fixture::keyLetter(3, 1)) + std::string(28, ' ') + fixture::wrongLetter(3, 30),
         "  Number correct: 1.       Number incorrect: 1.        Number omitted: 28."},
        {4, right(4, 1) + entry("38") + right(4, 38) + ENTER, "    Section IV - Verbal",
         std::string(1, fixture::keyLetter(4, 1)) + std::string(36, ' ') + fixture::keyLetter(4, 38),
         "  Number correct: 2.       Number incorrect: 0.        Number omitted: 36."},
        {5, right(5, 1) + entry("25") + right(5, 25) + ENTER + ENTER, "Section V - Analytical",
         std::string(1, fixture::keyLetter(5, 1)) + std::string(23, ' ') + fixture::keyLetter(5, 25),
         "  Number correct: 2.       Number incorrect: 0.        Number omitted: 23."},
        {6, right(6, 1) + entry("30") + right(6, 30) + ENTER, "Section VI - Quantitative",
         std::string(1, fixture::keyLetter(6, 1)) + std::string(28, ' ') + fixture::keyLetter(6, 30),
         "  Number correct: 2.       Number incorrect: 0.        Number omitted: 28."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const Played run = playUntilWait(practise(c.section) + c.keys);
        const std::string& list = run.lastScreen();
        EXPECT_EQ(trimmed(rowText(list, 0)), std::string(25, ' ') + c.title) << list;
        EXPECT_EQ(listResponses(list, fixture::kItems[c.section]), c.responses);
        EXPECT_EQ(listKey(list, fixture::kItems[c.section]), fixture::answerKey(c.section));
        EXPECT_EQ(trimmed(rowText(list, 20)), c.counts);
        // ENTER: the section menu again.
        EXPECT_EQ(trimmed(rowText(playUntilWait(practise(c.section) + c.keys + ENTER).lastScreen(), 6)),
                  "     FRAME 802 SECTION MENU");
    }
}

// The practice keeps its responses to itself: the timed test's lists are not
// touched by it.
TEST(Practice, PracticeResponsesNeverReachTheTimedTest) {
    const std::string practised = practise(1) + right(1, 1) + ENTER + right(1, 2) + F4 + entry("0");
    const Played run = playUntilWait(practised + timedTest(noResponses()) + entry("1"));
    EXPECT_EQ(listResponses(run.lastScreen(), 38), std::string(38, ' '));
}

}  // namespace
}  // namespace e2e
