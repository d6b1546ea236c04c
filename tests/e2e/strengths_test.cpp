// The strengths and weaknesses: questions right by type over both sections of
// a kind, as a whole percentage judged above, about or below average, at and
// around both thresholds of every type.
#include <utility>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

struct QuestionType {
    const char* sentence;  // as the screen words it
    int row;               // of the sentence
    int numberColumn;
    std::vector<std::pair<int, int>> questions;  // (section by menu number, question)
};

std::vector<std::pair<int, int>> range(int section, int first, int last) {
    std::vector<std::pair<int, int>> questions;
    for (int q = first; q <= last; ++q) questions.emplace_back(section, q);
    return questions;
}

std::vector<std::pair<int, int>> join(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The three screens in order: verbal (Sections I and IV), quantitative (III
// and VI), analytical (II and V).
const std::vector<std::vector<QuestionType>>& screensOfTypes() {
    static const std::vector<std::vector<QuestionType>> types = {
        {
            {"Of 14 Sentence Completion questions, you answered", 5, 60, join({range(1, 1, 7), range(4, 1, 7)})},
            {"Of 18 Analogies questions, you answered", 8, 50, join({range(1, 8, 16), range(4, 8, 16)})},
            {"Of 22 Reading Comprehension questions, you answered", 11, 62, join({range(1, 17, 27), range(4, 17, 27)})},
            {"Of 22 Antonyms questions, you answered", 14, 49, join({range(1, 28, 38), range(4, 28, 38)})},
        },
        {
            {"Of 30 Quantitative Comparison questions, you answered", 5, 64, join({range(3, 1, 15), range(6, 1, 15)})},
            {"Of 20 Discrete Quantitative questions, you answered", 8, 62,
             join({range(3, 16, 20), range(3, 26, 30), range(6, 16, 20), range(6, 26, 30)})},
            {"Of 10 Data Interpretation questions, you answered", 11, 60, join({range(3, 21, 25), range(6, 21, 25)})},
        },
        {
            {"Of 12 Logical Reasoning questions, you answered", 5, 58,
             join({range(2, 8, 10), range(2, 23, 25), range(5, 5, 7), range(5, 23, 25)})},
            {"Of 38 Analytical Reasoning questions, you answered", 8, 61,
             join({range(2, 1, 7), range(2, 11, 22), range(5, 1, 4), range(5, 8, 22)})},
        },
    };
    return types;
}

const char* const kKinds[] = {"             Verbal", "           Quantitative", "            Analytical"};

// The screen of one kind with `right[i]` questions right of its type i.
std::string strengthsScreen(int kind, const std::vector<int>& right, const std::vector<const char*>& verdicts) {
    std::vector<std::string> rows(23);
    rows[1] = std::string(20, ' ') + "Analysis of Strengths and Weaknesses";
    rows[2] = std::string(20, ' ') + kKinds[kind];
    const auto& types = screensOfTypes()[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < types.size(); ++i) {
        std::string sentence = std::string(10, ' ') + types[i].sentence;
        sentence.resize(static_cast<std::size_t>(types[i].numberColumn), ' ');
        rows[static_cast<std::size_t>(types[i].row)] = sentence + std::to_string(right[i]);
        rows[static_cast<std::size_t>(types[i].row + 1)] =
            std::string(12, ' ') + "correctly.  This is " + verdicts[i] + " average.";
    }
    rows[22] = std::string(60, ' ') + "Press ENTER.";
    return screen(rows);
}

// Responses with the first `right[i]` questions of every type i answered
// with the key and every other question omitted (which never counts).
SectionResponses responsesWithRight(const std::vector<std::vector<int>>& right) {
    SectionResponses responses;
    for (int section = 1; section <= 6; ++section) responses[section] = padded(section, "");
    for (std::size_t kind = 0; kind < right.size(); ++kind) {
        const auto& types = screensOfTypes()[kind];
        for (std::size_t i = 0; i < types.size(); ++i)
            for (int k = 0; k < right[kind][i]; ++k) {
                const auto [section, q] = types[i].questions[static_cast<std::size_t>(k)];
                responses[section][static_cast<std::size_t>(q - 1)] = fixture::keyLetter(section, q);
            }
    }
    return responses;
}

// The three screens of a run, in order.
std::vector<std::string> strengthsScreens(const SectionResponses& responses) {
    const Played run = playUntilWait(timedTest(responses) + allStrengths);
    std::vector<std::string> screens;
    for (const char* kind : kKinds) screens.push_back(lastScreenWith(run, 2, std::string(20, ' ') + kind));
    return screens;
}

// Each row of cases puts every type on the same side of its thresholds: the
// numbers right that give a percentage just over the upper threshold, at or
// just under it, at or just over the lower one, and just under that.
TEST(Strengths, EveryTypeIsJudgedAboveAboutOrBelowByItsThresholds) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> right;
        const char* verdict;
    } cases[] = {
        // Percentages: 78 66 72 68 | 80 70 70 | 66 71
        {"just over the upper threshold", {{11, 12, 16, 15}, {24, 14, 7}, {8, 27}}, "above"},
        // 71 61 68 63 | 76 65 60 | 58 68: Reading Comprehension exactly at 68
        {"at or just under the upper threshold", {{10, 11, 15, 14}, {23, 13, 6}, {7, 26}}, "about"},
        // 57 44 50 45 | 60 50 50 | 50 50: Antonyms at 45, Analytical Reasoning at 50
        {"at or just over the lower threshold", {{8, 8, 11, 10}, {18, 10, 5}, {6, 19}}, "about"},
        // 50 38 45 40 | 56 45 40 | 41 47
        {"just under the lower threshold", {{7, 7, 10, 9}, {17, 9, 4}, {5, 18}}, "below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screens = strengthsScreens(responsesWithRight(c.right));
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(kind);
            const std::vector<const char*> verdicts(c.right[static_cast<std::size_t>(kind)].size(), c.verdict);
            EXPECT_EQ(screens[static_cast<std::size_t>(kind)],
                      strengthsScreen(kind, c.right[static_cast<std::size_t>(kind)], verdicts));
        }
    }
}

TEST(Strengths, AllRightIsAboveEverywhereAndABlankTestBelow) {
    const auto allRight = strengthsScreens(fixtureKeys());
    EXPECT_EQ(allRight[0], strengthsScreen(0, {14, 18, 22, 22}, {"above", "above", "above", "above"}));
    EXPECT_EQ(allRight[1], strengthsScreen(1, {30, 20, 10}, {"above", "above", "above"}));
    EXPECT_EQ(allRight[2], strengthsScreen(2, {12, 38}, {"above", "above"}));
    // Omitted answers never count.
    const auto blank = strengthsScreens(noResponses());
    EXPECT_EQ(blank[0], strengthsScreen(0, {0, 0, 0, 0}, {"below", "below", "below", "below"}));
    EXPECT_EQ(blank[1], strengthsScreen(1, {0, 0, 0}, {"below", "below", "below"}));
    EXPECT_EQ(blank[2], strengthsScreen(2, {0, 0}, {"below", "below"}));
}

// The analytical questions change type at different numbers in Sections II
// and V; one right answer among wrong ones shows on the line of its type.
TEST(Strengths, AnalyticalQuestionsCountByTheirSectionsOwnNumbering) {
    struct Case {
        int section, question;
        std::vector<int> right;  // Logical, Analytical Reasoning
    } cases[] = {{5, 24, {1, 0}}, {5, 11, {0, 1}}, {2, 9, {1, 0}}, {2, 6, {0, 1}}, {5, 6, {1, 0}}, {2, 5, {0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.question));
        SectionResponses responses = noResponses();
        responses[c.section] = fixtureWrong()[c.section];
        responses[c.section][static_cast<std::size_t>(c.question - 1)] = fixture::keyLetter(c.section, c.question);
        const Played run = playUntilWait(timedTest(responses) + entry("2") + ENTER + ENTER);
        EXPECT_EQ(run.lastScreen(), strengthsScreen(2, c.right, {"below", "below"}));
    }
}

}  // namespace
}  // namespace e2e
