// The review of the timed test, section by section: only the questions
// answered wrongly or omitted, each with its explanation frames; the
// student's choice and the correct one for verbal questions, the choice
// explanations of analytical ones, the second frames and the shared frame of
// questions 21 to 25 of the quantitative ones.
#include <cstdlib>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

const std::string kReviewMenu = "      FRAME 797 REVIEW MENU";

// The frame numbers the run's screens show at (row, column), in the order
// they appeared, each once for as long as it stays.
std::vector<int> framesShown(const RunResult& run, int row, int column) {
    std::vector<int> frames;
    for (const auto& dump : run.screens) {
        const std::string text = rowText(dump, row, column, column + 10);
        if (text.rfind("FRAME ", 0) != 0) continue;
        const int frame = std::atoi(text.c_str() + 6);
        if (frames.empty() || frames.back() != frame) frames.push_back(frame);
    }
    return frames;
}

std::vector<int> frameRange(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f) frames.push_back(f);
    return frames;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The timed test with section `section` answered as `responses` (the other
// sheets closed at once), then the review menu.
std::string reviewOf(int section, const std::string& responses) {
    SectionResponses all = noResponses();
    all[section] = responses;
    return timedTest(all) + entry("3");
}

// The review reaches question `question` of `section` first: the questions
// before it answered right, this one answered `response` (a blank: omitted)
// and the rest of the sheet left.
std::string reviewAt(int section, int question, char response = ' ') {
    std::string responses = fixture::answerKey(section).substr(0, static_cast<std::size_t>(question - 1));
    if (response != ' ') responses += response;
    return reviewOf(section, responses) + entry(std::to_string(section));
}

std::string withAt(std::string responses, int question, char letter) {
    responses[static_cast<std::size_t>(question - 1)] = letter;
    return responses;
}

// Section I question 5 (key B in the fixture) answered C: its own frame, the
// explanation of C, then of B, and the response stated on row 23.
TEST(Review, AVerbalQuestionShowsTheStudentsChoiceThenTheCorrectOne) {
    const std::string toReview = reviewOf(1, withAt(fixture::answerKey(1), 5, 'C')) + entry("1");
    const Played choice = playUntilWait(toReview);
    EXPECT_EQ(choice.lastScreen(), screen({"",
                                           "     FRAME 25",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "     FRAME 28",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           std::string(40, ' ') + "Press ENTER for the correct response."}));
    const Played correct = playUntilWait(toReview + ENTER);
    const std::string statement = "    Your response was C." + std::string(26, ' ') + "Press ENTER.";
    EXPECT_EQ(correct.lastScreen(), screen({"", "     FRAME 25", "", "", "", "", "", "", "", "",       "", "", "", "",
                                            "", "     FRAME 27", "", "", "", "", "", "", "", statement}));
    // After ENTER the review is done: every other answer was right.
    EXPECT_EQ(trimmed(screenLine(playUntilWait(toReview + ENTER + ENTER).lastScreen(), 6)), kReviewMenu);

    // The same question omitted: the correct choice only.
    const Played omitted = playUntilWait(reviewAt(1, 5));
    const std::string note = "    You omitted this item." + std::string(24, ' ') + "Press ENTER.";
    EXPECT_EQ(omitted.lastScreen(), screen({"", "     FRAME 25", "", "", "", "", "", "", "", "",  "", "", "", "",
                                            "", "     FRAME 27", "", "", "", "", "", "", "", note}));
}

// Only wrong and omitted questions are reviewed, in order; the frames of
// Section I start at 1 and those of Section IV at 300, six a question.
TEST(Review, EachVerbalSectionWalksItsWrongAndOmittedQuestions) {
    std::string sectionI = fixture::answerKey(1);
    sectionI = withAt(withAt(withAt(sectionI, 2, fixture::wrongLetter(1, 2)), 3, ' '), 38, ' ');
    const Played i = playUntilWait(reviewOf(1, sectionI) + entry("1") + repeat(ENTER, 4));
    EXPECT_EQ(framesShown(i, 1, 5), (std::vector<int>{7, 13, 223}));
    EXPECT_EQ(trimmed(screenLine(i.lastScreen(), 6)), kReviewMenu);

    const char wrong = fixture::wrongLetter(4, 1);
    const Played iv = playUntilWait(reviewAt(4, 1, wrong));
    EXPECT_EQ(framesShown(iv, 1, 5), (std::vector<int>{300}));
    EXPECT_EQ(framesShown(iv, 15, 5), (std::vector<int>{300 + (wrong - 'A' + 1)}));
    const Played ivCorrect = playUntilWait(reviewAt(4, 1, wrong) + ENTER);
    EXPECT_EQ(framesShown(ivCorrect, 15, 5).back(), 300 + (fixture::keyLetter(4, 1) - 'A' + 1));

    // A section answered all right shows nothing and the review menu returns.
    for (const char* section : {"1", "2", "3"}) {
        SCOPED_TRACE(section);
        const int s = section[0] - '0';
        const Played allRight = playUntilWait(reviewOf(s, fixture::answerKey(s)) + entry(section));
        EXPECT_EQ(trimmed(screenLine(allRight.lastScreen(), 6)), kReviewMenu);
    }
}

// Every analytical question omitted: one explanation frame per question at
// the numbers of the course's table; questions with choice frames wait for a
// letter first (ENTER alone goes on), then all wait for ENTER.
TEST(Review, EachAnalyticalSectionShowsTheExplanationFrameOfEveryQuestion) {
    struct Case {
        int section;
        std::vector<int> frames;
        std::vector<int> withChoices;
    } cases[] = {
        {2,
         {600, 601, 606, 607, 608, 609, 614, 619, 624, 629, 634, 635, 636,
          641, 646, 651, 656, 657, 662, 667, 672, 677, 682, 687, 688},
         {2, 6, 7, 8, 9, 10, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 25}},
        {5,
         {700, 701, 702, 703, 704, 705, 706, 711, 716, 721, 722, 723, 728,
          733, 738, 739, 740, 741, 742, 743, 744, 745, 750, 755, 760},
         {7, 8, 9, 12, 13, 14, 22, 23, 24, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        std::string script = reviewOf(c.section, padded(c.section, "")) + entry(std::to_string(c.section));
        for (int q = 1; q <= 25; ++q) {
            const bool choices = std::find(c.withChoices.begin(), c.withChoices.end(), q) != c.withChoices.end();
            script += choices ? ENTER + ENTER : ENTER;
        }
        const Played run = playUntilWait(script);
        EXPECT_EQ(framesShown(run, 2, 3), c.frames);
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), 6)), kReviewMenu);
    }
}

// Section II question 9 (F = 624, key E in the fixture): naming a wrong letter
// shows its choice frame, the correct letter is refused; Section V question
// 25 (F = 760, key A).
TEST(Review, AChoiceExplanationIsTheFrameOfTheNamedWrongLetter) {
    struct Case {
        int section, question;
        std::string named;
        int frame;  // shown at row 2, 0 for none
    } cases[] = {
        {2, 9, "A", 625}, {2, 9, "B", 626},  {2, 9, "C", 627},  {2, 9, "d", 628},  {2, 9, "E", 0},  {2, 9, "", 0},
        {2, 9, "X", 0},   {5, 25, "B", 761}, {5, 25, "C", 762}, {5, 25, "E", 764}, {5, 25, "A", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.question) + " " + c.named);
        ASSERT_EQ(fixture::keyLetter(c.section, c.question), c.section == 2 ? 'E' : 'A');
        const std::string toChoice = reviewAt(c.section, c.question);
        const Played run = playUntilWait(toChoice + entry(c.named));
        const std::string shown = rowText(run.lastScreen(), 2, 3, 13);
        if (c.frame != 0) {
            EXPECT_EQ(trimmed(shown), "FRAME " + std::to_string(c.frame));
            // One choice explanation per question: then "Press ENTER.".
            EXPECT_EQ(trimmed(rowText(run.lastScreen(), 23)),
                      "    You omitted this item." + std::string(24, ' ') + "Press ENTER.");
        } else if (c.named.empty()) {
            // ENTER alone: no choice explanation; the entry took the statement
            // of the response off the prompt row.
            EXPECT_EQ(trimmed(shown), c.section == 2 ? "FRAME 624" : "FRAME 760");
            EXPECT_EQ(trimmed(rowText(run.lastScreen(), 23)), std::string(50, ' ') + "Press ENTER.");
        } else {
            // Refused: the question's frame stays and a letter is asked again.
            EXPECT_EQ(run.lastScreen(), withoutCells(playUntilWait(toChoice).lastScreen(), 23, 0, 40));
        }
    }
    // Question 10 of Section V has no choice frames: straight to ENTER.
    const Played q10 = playUntilWait(reviewAt(5, 10));
    EXPECT_EQ(trimmed(rowText(q10.lastScreen(), 2)), "   FRAME 721");
    EXPECT_EQ(trimmed(rowText(q10.lastScreen(), 23)),
              "    You omitted this item." + std::string(24, ' ') + "Press ENTER.");
}

// Every quantitative question omitted: the first frame of each, the second
// frames reached by ENTER, and the shared frame before question 21.
TEST(Review, EachQuantitativeSectionShowsItsFramesAndTheSharedOneOnce) {
    struct Case {
        int section;
        int enters;
        std::vector<int> frames;
    } cases[] = {
        // 7 and 16 wait for a typed response first (ENTER ends them); 11 and
        // 28 page on with ENTER, then end with ENTER on the second frame.
        {3, 33, joined({frameRange(251, 257), frameRange(259, 268), frameRange(270, 285)})},
        // 13 and 24 wait for a typed response first; 11 pages on with ENTER.
        {6, 32, joined({frameRange(540, 553), frameRange(555, 566), frameRange(568, 573)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const std::string pass = entry(std::to_string(c.section)) + repeat(ENTER, c.enters);
        const Played run = playUntilWait(reviewOf(c.section, padded(c.section, "")) + pass);
        EXPECT_EQ(framesShown(run, fixture::kQuantitativeFrameLine, 1), c.frames);
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), 6)), kReviewMenu);
        // A second pass starts over and shows the shared frame again.
        const Played twice = playUntilWait(reviewOf(c.section, padded(c.section, "")) + pass + pass);
        EXPECT_EQ(framesShown(twice, fixture::kQuantitativeFrameLine, 1), joined({c.frames, c.frames}));
    }
    // The shared frame comes before whichever of questions 21 to 25 is first.
    std::string responses = fixture::answerKey(3);
    responses = withAt(withAt(responses, 23, ' '), 25, ' ');
    const Played later = playUntilWait(reviewOf(3, responses) + entry("3") + repeat(ENTER, 3));
    EXPECT_EQ(framesShown(later, fixture::kQuantitativeFrameLine, 1), (std::vector<int>{274, 277, 279}));
}

// Second frames: a typed response (or ENTER, by question) pages on, the space
// bar pages back to the first frame with its figure, ENTER ends.
TEST(Review, SecondFramesPageOnAndBack) {
    const std::string backUp = std::string(" Press space bar to back up, or ENTER.  ");
    struct Case {
        const char* name;
        int section, question;
        std::string keys;  // from the question's first frame
        std::vector<int> frames;
        std::string prompt;  // row 22 of the last screen
    } cases[] = {
        {"III 7: ENTER alone ends, on to question 8", 3, 7, ENTER, {257, 259}, ""},
        {"III 7: a response pages on", 3, 7, entry("x"), {257, 258}, backUp},
        {"III 7: and back", 3, 7, entry("x") + SPACE, {257, 258, 257}, ""},
        {"III 11: ENTER pages on", 3, 11, ENTER, {262, 263}, " Press space bar to back up, or ENTER."},
        {"III 28: and back with its figure", 3, 28, ENTER + SPACE, {282, 283, 282}, ""},
        {"VI 11: ENTER pages on", 6, 11, ENTER, {550, 551}, backUp},
        {"VI 24: past the shared frame", 6, 24, ENTER, {562, 566}, ""},
        {"VI 24: a response pages on", 6, 24, ENTER + entry("y"), {562, 566, 567}, backUp},
        {"VI 24: back without the shared frame", 6, 24, ENTER + entry("y") + SPACE, {562, 566, 567, 566}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(reviewAt(c.section, c.question) + c.keys);
        EXPECT_EQ(framesShown(run, fixture::kQuantitativeFrameLine, 1), c.frames);
        EXPECT_EQ(trimmed(rowText(run.lastScreen(), 22, 0, 40)), trimmed(c.prompt));
    }
}

// The figures drawn over the explanation frames, as whole screens: lines,
// circles, triangles, rectangles, radical signs, the two pictures merged into
// one, and glyphs placed by pixel or by a quoted character.
TEST(Review, FiguresAreDrawnOverTheirFrames) {
    struct Case {
        const char* file;
        int section, question;
        std::string keys;
    } cases[] = {
        {"review_III_13", 3, 13, ""}, {"review_III_28_second", 3, 28, ENTER},
        {"review_VI_3", 6, 3, ""},    {"review_VI_7", 6, 7, ""},
        {"review_VI_11", 6, 11, ""},  {"review_VI_14", 6, 14, ""},
        {"review_VI_16", 6, 16, ""},  {"review_VI_18", 6, 18, ""},
        {"review_VI_26", 6, 26, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Played run = playUntilWait(reviewAt(c.section, c.question) + c.keys);
        expectScreenFile(run.lastScreen(), c.file);
    }
}

}  // namespace
}  // namespace e2e
