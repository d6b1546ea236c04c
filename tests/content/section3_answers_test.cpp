// Section III worked again from each question's own data: every comparison's
// two columns and every numeric answer are computed here, beside the numbers
// the question gives, and the result must be the letter the source keys. A
// question whose data, choices or key drift apart fails here. The keys and the
// choice texts come from the sources through the parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "content/content_source.h"
#include "tools/source/course_source.h"

// The answers are laid out a question to a line: keep them so.
// clang-format off
namespace {

constexpr int kSectionIII = 3;
constexpr int kQuestions = 30;
constexpr double kTolerance = 1e-9;
const double kPi = std::acos(-1.0);

using contenttest::loaded;

const course::Section& sectionIII() { return loaded().course.sections[kSectionIII - 1]; }

const course::Question& question(int n) {
    const course::Question* q = sectionIII().question(n);
    if (q == nullptr) {
        ADD_FAILURE() << "question " << n << " of Section III is not written";
        static const course::Question none;
        return none;
    }
    return *q;
}

// Everything the booklet prints for a question, as one string to search, with
// its no-break spaces (which keep a formula on one line) as plain blanks.
std::string printed(const course::Question& q) {
    std::string all = q.given.plain() + "\n" + q.columnA.plain() + "\n" + q.columnB.plain() + "\n" + q.stem.plain();
    for (const course::Text& c : q.choices) all += "\n" + c.plain();
    const std::string noBreak = "\u00a0";
    for (std::size_t at; (at = all.find(noBreak)) != std::string::npos;) all.replace(at, noBreak.size(), " ");
    return all;
}

void expectSays(int n, const std::vector<std::string>& words) {
    const std::string text = printed(question(n));
    for (const std::string& w : words) EXPECT_NE(text.find(w), std::string::npos) << "question " << n << " no longer says \"" << w << "\"";
}

// ---- quantitative comparisons ----

// One admissible case of a comparison: the values of Column A and Column B.
struct Case {
    double a, b;
};

char relation(const Case& c) {
    if (std::fabs(c.a - c.b) <= kTolerance * std::max({1.0, std::fabs(c.a), std::fabs(c.b)})) return 'C';
    return c.a > c.b ? 'A' : 'B';
}

// A, B or C when every admissible case agrees; D when they differ.
char comparisonKey(const std::vector<Case>& cases) {
    const char first = relation(cases.front());
    for (const Case& c : cases)
        if (relation(c) != first) return 'D';
    return first;
}

int divisorCount(int n) {
    int count = 0;
    for (int d = 1; d <= n; ++d) count += n % d == 0 ? 1 : 0;
    return count;
}

// Drawing two marbles in order without putting the first back: the chance
// that the pair passes `test` (true for a red marble).
double drawTwo(int red, int blue, const std::function<bool(bool, bool)>& test) {
    std::vector<bool> bag(red, true);
    bag.insert(bag.end(), blue, false);
    int hits = 0, pairs = 0;
    for (std::size_t i = 0; i < bag.size(); ++i)
        for (std::size_t j = 0; j < bag.size(); ++j) {
            if (i == j) continue;
            ++pairs;
            hits += test(bag[i], bag[j]) ? 1 : 0;
        }
    return static_cast<double>(hits) / pairs;
}

// The area of a triangle from its corners (the shoelace formula).
double triangleArea(double ax, double ay, double bx, double by, double cx, double cy) {
    return std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
}

struct Comparison {
    int number;
    std::vector<std::string> says;  // the data as the question prints it
    std::function<std::vector<Case>()> cases;
};

const std::vector<Comparison>& comparisons() {
    static const std::vector<Comparison> list = {
        {1, {"x, x + 4 and x + 11", "x + 5"}, [] { std::vector<Case> cases; for (double x : {-7.0, 0.0, 2.5, 19.0}) cases.push_back({(x + (x + 4) + (x + 11)) / 3, x + 5}); return cases; }},
        {2, {"0.78", "7/9"}, [] { return std::vector<Case>{{0.78, 7.0 / 9}}; }},
        {3, {"lowered by 20 percent", "raised by 20 percent"},
         [] {
             std::vector<Case> c;
             for (double p : {1.0, 80.0, 100.0, 259.99}) c.push_back({p * (1 - 0.20) * (1 + 0.20), p});
             return c;
         }},
        {4, {"3/7", "5/12"}, [] { return std::vector<Case>{{3.0 / 7, 5.0 / 12}}; }},
        {5, {"x² = 16", "3"},
         [] {
             std::vector<Case> c;
             for (int x = -100; x <= 100; ++x)
                 if (x * x == 16) c.push_back({double(x), 3});
             return c;
         }},
        {6, {"divisors of 36", "divisors of 40"},
         [] { return std::vector<Case>{{double(divisorCount(36)), double(divisorCount(40))}}; }},
        {7, {"n is an odd integer", "divided by 8", "1"},
         [] {
             std::vector<Case> c;
             for (int n = -99; n <= 99; n += 2) c.push_back({double(((n * n) % 8 + 8) % 8), 1});
             return c;
         }},
        // Every arrangement of the five letters, counted once.
        {8, {"LEVEL", "25"},
         [] {
             std::string word = "EELLV";  // sorted, so that next_permutation visits each order once
             int orders = 0;
             do ++orders;
             while (std::next_permutation(word.begin(), word.end()));
             return std::vector<Case>{{double(orders), 25}};
         }},
        {9, {"perimeter of 20", "25"},
         [] {
             std::vector<Case> c;
             const double half = 20.0 / 2;
             for (double length : {5.0, 6.0, 7.5, 9.0, 9.9}) c.push_back({length * (half - length), 25});
             return c;
         }},
        {10, {"doubles every 20 minutes", "500", "2:00 p.m.", "32,000"},
         [] {
             double count = 500;
             for (int minutes = 20; minutes <= 120; minutes += 20) count *= 2;
             return std::vector<Case>{{count, 32000}};
         }},
        {11, {"3 red marbles and 5 blue marbles"},
         [] {
             const double bothBlue = drawTwo(3, 5, [](bool r1, bool r2) { return !r1 && !r2; });
             const double oneOfEach = drawTwo(3, 5, [](bool r1, bool r2) { return r1 != r2; });
             return std::vector<Case>{{bothBlue, oneOfEach}};
         }},
        {12, {"xy = 24", "x + y", "10"},
         [] {
             std::vector<Case> c;
             for (int x = 1; x <= 24; ++x)
                 if (24 % x == 0) c.push_back({double(x + 24 / x), 10});
             return c;
         }},
        {13, {"AB is a diameter", "AC = BC", "One third of the area of the circle"},
         [] {
             std::vector<Case> c;
             // A and B at the ends of a horizontal diameter, C on the circle
             // with AC = BC: straight below the center.
             for (double r : {0.5, 1.0, 3.0, 10.0}) c.push_back({triangleArea(-r, 0, r, 0, 0, -r), kPi * r * r / 3});
             return c;
         }},
        {14, {"-1 < x < 0", "-x", "x²"},
         [] {
             std::vector<Case> c;
             for (double x : {-0.999, -0.9, -0.5, -0.1, -0.001}) c.push_back({-x, x * x});
             return c;
         }},
        {15, {"AB = 10, AD = 6", "60°", "52"},
         [] { return std::vector<Case>{{10 * 6 * std::sin(60 * kPi / 180), 52}}; }},
    };
    return list;
}

// ---- discrete and data questions ----

// The table and the graph of questions 21-25, as the display gives them.
struct Library {
    double fiction = 20000, nonfiction = 9000, children = 12500, periodicals = 3500, media = 5000;
    std::array<double, 5> yearTotals{40, 25, 30, 45, 50};  // 2019-2023, thousands
    double total2023() const { return fiction + nonfiction + children + periodicals + media; }
    double year(int y) const { return yearTotals[static_cast<std::size_t>(y - 2019)] * 1000; }
};
const Library kLibrary;

struct Discrete {
    int number;
    std::vector<std::string> says;
    std::array<std::string, 5> choiceTexts;  // as printed
    std::array<double, 5> choiceValues;      // their values
    std::function<double()> answer;
};

double firstTerm(double fourth) {
    double t = fourth;
    for (int step = 0; step < 3; ++step) t = (t - 3) / 2;  // each term = 2 * previous + 3
    return t;
}

const std::vector<Discrete>& discretes() {
    static const std::vector<Discrete> list = {
        {16, {"$12 for an adult", "$7 for a child", "15", "$145"},
         {"5", "6", "7", "8", "9"}, {5, 6, 7, 8, 9},
         [] {
             for (int c = 0; c <= 15; ++c)
                 if (12 * (15 - c) + 7 * c == 145) return double(c);
             return -1.0;
         }},
        // The x, among the integers from -20 to 20, for which the equation holds.
        {17, {"√(x + 9) = x - 3"},
         {"0", "3", "4", "7", "9"}, {0, 3, 4, 7, 9},
         [] {
             double found = -99;
             for (int x = -9; x <= 20; ++x)
                 if (std::fabs(std::sqrt(x + 9.0) - (x - 3)) < kTolerance) found = x;
             return found;
         }},
        {18, {"x, x + 7 and", "x + 8"},
         {"1", "2", "3", "4", "5"}, {1, 2, 3, 4, 5},
         [] {
             for (int x = 1; x <= 100; ++x)
                 if (x * x + (x + 7) * (x + 7) == (x + 8) * (x + 8)) return double(x);
             return -1.0;
         }},
        {19, {"|2x - 3| < 7"},
         {"5", "6", "7", "10", "13"}, {5, 6, 7, 10, 13},
         [] {
             int count = 0;
             for (int x = -100; x <= 100; ++x) count += std::abs(2 * x - 3) < 7 ? 1 : 0;
             return double(count);
         }},
        {20, {"3 more than", "twice the term before it", "77"},
         {"7", "9", "11", "13", "17"}, {7, 9, 11, 13, 17},
         [] { return firstTerm(77); }},
        {21, {"children's books"},
         {"7%", "10%", "18%", "25%", "40%"}, {7, 10, 18, 25, 40},
         [] { return 100 * kLibrary.children / kLibrary.total2023(); }},
        {22, {"2020 to 2023"},
         {"50%", "75%", "100%", "150%", "200%"}, {50, 75, 100, 150, 200},
         [] { return 100 * (kLibrary.year(2023) - kLibrary.year(2020)) / kLibrary.year(2020); }},
        {23, {"in 2022 as", "in 2023"},
         {"9,000", "11,250", "12,000", "16,000", "18,000"}, {9000, 11250, 12000, 16000, 18000},
         [] { return kLibrary.fiction / kLibrary.total2023() * kLibrary.year(2022); }},
        {24, {"2019 through 2023"},
         {"37,500", "38,000", "40,000", "45,000", "47,500"}, {37500, 38000, 40000, 45000, 47500},
         [] {
             double sum = 0;
             for (int y = 2019; y <= 2023; ++y) sum += kLibrary.year(y);
             return sum / 5;
         }},
        // Every count of members who play both that leaves no group below zero.
        {26, {"60 members", "35 play chess", "28 play bridge", "least possible", "greatest possible"},
         {"3", "7", "25", "28", "31"}, {3, 7, 25, 28, 31},
         [] {
             int least = 100, most = -1;
             for (int both = 0; both <= 60; ++both) {
                 const int chessOnly = 35 - both, bridgeOnly = 28 - both, neither = 60 - chessOnly - bridgeOnly - both;
                 if (chessOnly < 0 || bridgeOnly < 0 || neither < 0) continue;
                 least = std::min(least, both), most = std::max(most, both);
             }
             return double(most - least);
         }},
        {27, {"(-2, 3)", "(4, 6)", "y-axis"},
         {"-1", "2", "3", "4", "7"}, {-1, 2, 3, 4, 7},
         [] {
             const double slope = (6.0 - 3) / (4 - (-2));
             return 3 + slope * (0 - (-2));
         }},
        {28, {"f(x) = x² - 2x", "g(x) = x + 3", "f(g(x))", "g(f(x))"},
         {"-3", "-1", "0", "1", "3"}, {-3, -1, 0, 1, 3},
         [] {
             auto f = [](double x) { return x * x - 2 * x; };
             auto g = [](double x) { return x + 3; };
             // The one x, in tenths from -10 to 10, where the two orders agree.
             double found = -99;
             int count = 0;
             for (int tenths = -100; tenths <= 100; ++tenths) {
                 const double x = tenths / 10.0;
                 if (std::fabs(f(g(x)) - g(f(x))) < kTolerance) found = x, ++count;
             }
             return count == 1 ? found : -99;
         }},
        {29, {"1 to 6", "product", "even"},
         {"1/4", "1/3", "1/2", "2/3", "3/4"}, {1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 3.0 / 4},
         [] {
             int even = 0;
             for (int a = 1; a <= 6; ++a)
                 for (int b = 1; b <= 6; ++b) even += (a * b) % 2 == 0 ? 1 : 0;
             return even / 36.0;
         }},
        {30, {"divided by 5, the remainder is 2", "divided by 4, the remainder is 1", "divided by 20"},
         {"2", "7", "9", "13", "17"}, {2, 7, 9, 13, 17},
         [] {
             // Every n that meets both conditions must leave the same remainder.
             double r = -1;
             for (int n = 1; n <= 1000; ++n)
                 if (n % 5 == 2 && n % 4 == 1) {
                     if (r >= 0 && r != n % 20) return -1.0;
                     r = n % 20;
                 }
             return r;
         }},
    };
    return list;
}

bool same(double x, double y) { return std::fabs(x - y) <= kTolerance * std::max(1.0, std::fabs(y)); }

TEST(SectionIIIAnswers, TheSectionReadsAndIsWhole) {
    const std::string file = course::sectionFileName(kSectionIII);
    for (const course::Diagnostic& e : loaded().diagnostics.all())
        EXPECT_EQ(e.where.file.find(file), std::string::npos) << course::describe(e.where) << ": " << e.message;
    EXPECT_TRUE(sectionIII().complete);
    for (int n = 1; n <= kQuestions; ++n) EXPECT_NE(sectionIII().question(n), nullptr) << "question " << n;
    EXPECT_NE(sectionIII().groupOf(21, course::Group::Form::Display), nullptr);
    EXPECT_NE(sectionIII().frame(274), nullptr);
}

TEST(SectionIIIAnswers, EveryComparisonIsKeyedAsItsColumnsCompare) {
    for (const Comparison& c : comparisons()) {
        SCOPED_TRACE("question " + std::to_string(c.number));
        expectSays(c.number, c.says);
        const std::vector<Case> cases = c.cases();
        ASSERT_FALSE(cases.empty());
        EXPECT_EQ(question(c.number).key, comparisonKey(cases));
    }
}

TEST(SectionIIIAnswers, EveryNumericAnswerIsTheKeyedChoiceAndNoOther) {
    for (const Discrete& d : discretes()) {
        SCOPED_TRACE("question " + std::to_string(d.number));
        const course::Question& q = question(d.number);
        expectSays(d.number, d.says);
        for (int i = 0; i < course::kLetters; ++i) EXPECT_EQ(q.choices[i].plain(), d.choiceTexts[i]) << "choice " << char('A' + i);
        const double answer = d.answer();
        int matches = 0;
        char letter = '?';
        for (int i = 0; i < course::kLetters; ++i)
            if (same(d.choiceValues[i], answer)) ++matches, letter = static_cast<char>('A' + i);
        EXPECT_EQ(matches, 1) << "the answer " << answer << " should be exactly one choice";
        EXPECT_EQ(q.key, letter);
    }
}

// Question 25 asks which of three statements about the display hold.
TEST(SectionIIIAnswers, TheStatementsOfQuestion25) {
    const bool i = kLibrary.periodicals + kLibrary.media > 0.20 * kLibrary.total2023();
    bool ii = true;
    for (int y = 2021; y <= 2023; ++y) ii = ii && kLibrary.year(y) > kLibrary.year(y - 1);
    const bool iii = kLibrary.media > 1.40 * kLibrary.periodicals;
    const std::array<std::array<bool, 3>, 5> choices{{{true, false, false},    // I only
                                                      {false, true, false},    // II only
                                                      {true, true, false},     // I and II only
                                                      {false, true, true},     // II and III only
                                                      {true, true, true}}};    // I, II and III
    const std::array<bool, 3> truth{i, ii, iii};
    const auto it = std::find(choices.begin(), choices.end(), truth);
    ASSERT_NE(it, choices.end());
    EXPECT_EQ(question(25).key, static_cast<char>('A' + (it - choices.begin())));
    EXPECT_EQ(question(25).choices[3].plain(), "II and III only");
}

// The display must print the numbers the computations above use.
TEST(SectionIIIAnswers, TheDisplayHoldsTheDataTheAnswersUse) {
    const course::Group* display = sectionIII().groupOf(21, course::Group::Form::Display);
    ASSERT_NE(display, nullptr);
    const std::string text = display->text.plain();
    for (const char* row : {"Fiction | 20,000", "Nonfiction | 9,000", "Children's books | 12,500",
                            "Periodicals | 3,500", "Audio and video | 5,000", "Total | 50,000",
                            "2019 | 40", "2020 | 25", "2021 | 30", "2022 | 45", "2023 | 50"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    EXPECT_DOUBLE_EQ(kLibrary.total2023(), 50000);
}

// No letter more than 9 or fewer than 3 times, and no run of more than three.
TEST(SectionIIIAnswers, TheKeysAreSpreadOverTheLetters) {
    std::array<int, course::kLetters> counts{};
    int run = 0;
    char last = 0;
    for (int n = 1; n <= kQuestions; ++n) {
        const char key = question(n).key;
        ASSERT_GE(key, 'A');
        ASSERT_LE(key, 'E');
        ++counts[static_cast<std::size_t>(key - 'A')];
        run = key == last ? run + 1 : 1;
        last = key;
        EXPECT_LE(run, 3) << "question " << n;
    }
    for (int i = 0; i < course::kLetters; ++i) {
        EXPECT_GE(counts[static_cast<std::size_t>(i)], 3) << char('A' + i);
        EXPECT_LE(counts[static_cast<std::size_t>(i)], 9) << char('A' + i);
    }
}

// Each explanation ends on the keyed letter, in the last frame the student sees.
TEST(SectionIIIAnswers, TheExplanationsNameTheKey) {
    for (int n = 1; n <= kQuestions; ++n) {
        const course::Question& q = question(n);
        const course::Text& last = q.explanation2.present() ? q.explanation2 : q.explanation;
        const std::string answer = std::string("The answer is (") + q.key + ").";
        EXPECT_NE(last.plain().find(answer), std::string::npos) << "question " << n;
    }
}

}  // namespace
// clang-format on
