// The answers of Section VI, worked again from each question's own data: for a
// comparison, the two columns are computed for every case its information
// allows, and the relation between them gives the letter; for the other
// questions, the answer is computed and must be the value of the keyed choice
// and of no other. The keys, the choices and the data display come from the
// sources through the parser, so a change to a question, a choice, the table
// or a key that breaks an answer fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/content_source.h"
#include "tools/source/course_source.h"

// The answers are laid out a question to a line: keep them so.
// clang-format off
namespace {

constexpr int kSectionVI = 6;
constexpr double kPi = 3.14159265358979323846;
constexpr double kExact = 1e-9;

using contenttest::loaded;

const course::Section& sectionVI() { return loaded().course.sections[kSectionVI - 1]; }

const course::Question* question(int n) { return sectionVI().question(n); }

// ---- the data display of questions 21-25, read from its source ----

// The display's lines, each with its cells apart by '|' turned into blanks.
std::vector<std::string> displayLines() {
    std::vector<std::string> lines;
    const course::Group* display = sectionVI().groupOf(21, course::Group::Form::Display);
    if (display == nullptr) return lines;
    std::istringstream in(display->text.plain());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The circle graph's share of a part of the budget, in percent: "Transit | 20%".
double budgetShare(const std::string& part) {
    for (const std::string& line : displayLines()) {
        const std::size_t bar = line.find(" | ");
        if (bar == std::string::npos || line.substr(0, bar) != part || line.back() != '%') continue;
        return std::strtod(line.c_str() + bar + 3, nullptr);
    }
    return std::nan("");
}

const char* const kParts[] = {"Schools", "Police and fire", "Transit", "Other", "Parks"};
constexpr double kBudget2023 = 480;  // million dollars, as the circle graph's title says

// The line graph's riders per month, in thousands, January first.
std::vector<double> riders() {
    std::vector<double> months;
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun"})
        for (const std::string& line : displayLines())
            if (line.rfind(std::string(month) + " | ", 0) == 0) months.push_back(std::strtod(line.c_str() + 6, nullptr));
    return months;
}

// ---- comparisons ----

using Columns = std::pair<double, double>;  // Column A, Column B

// The letter the cases give: one relation for all of them, or D.
char comparisonLetter(const std::vector<Columns>& cases) {
    auto relation = [](const Columns& c) {
        if (std::abs(c.first - c.second) < kExact) return 'C';
        return c.first > c.second ? 'A' : 'B';
    };
    if (cases.empty()) return '?';
    const char first = relation(cases.front());
    for (const Columns& c : cases)
        if (relation(c) != first) return 'D';
    return first;
}

struct Comparison {
    int number;
    std::function<std::vector<Columns>()> cases;  // every case the information allows, or a fair sample
};

const std::vector<Comparison>& comparisons() {
    static const std::vector<Comparison> list = {
        {1, [] { return std::vector<Columns>{{std::sqrt(0.09 + 0.16), std::sqrt(0.09) + std::sqrt(0.16)}}; }},
        {2, [] {
             auto h = [](double t) { return t * t - 6 * t; };
             return std::vector<Columns>{{h(2), h(4)}};
         }},
        // k parallel to m: y and the angle vertical to x are same-side interior angles.
        {3, [] {
             const double x = 55;
             return std::vector<Columns>{{180 - x, 2 * x}};
         }},
        // Every set of five different integers from -30 to 40 whose median is 10:
        // two below it, two above.
        {4, [] {
             std::vector<Columns> c;
             for (int a = -30; a < 10; ++a)
                 for (int b = a + 1; b < 10; ++b)
                     for (int d = 11; d <= 40; ++d)
                         for (int e = d + 1; e <= 40; ++e) c.push_back({(a + b + 10 + d + e) / 5.0, 10});
             return c;
         }},
        // A sample of x above 1, near it and far from it.
        {5, [] {
             std::vector<Columns> c;
             for (double x : {1.001, 1.5, 2.0, 3.0, 10.0, 1000.0}) c.push_back({x / (x - 1), (x + 1) / x});
             return c;
         }},
        {6, [] {
             double product = 1;
             for (int i = 1; i <= 10; ++i) product *= i;
             return std::vector<Columns>{{7.0 * 24 * 60 * 60, product / 6}};
         }},
        {7, [] {
             const double side = 4, radius = side / 2;
             return std::vector<Columns>{{side * side - kPi * radius * radius, 3.5}};
         }},
        // Every x and y, in halves from -10 to 10, with |x + y| = 4 and |x - y| = 2.
        {8, [] {
             std::vector<Columns> c;
             for (int x2 = -20; x2 <= 20; ++x2)
                 for (int y2 = -20; y2 <= 20; ++y2)
                     if (std::abs(x2 + y2) == 8 && std::abs(x2 - y2) == 4) c.push_back({std::abs(x2) / 2.0, std::abs(y2) / 2.0});
             return c;
         }},
        // PQ = PR: the base angles are equal, each the supplement of 115.
        // The law of sines: each side in proportion to the sine of the angle opposite it.
        {9, [] {
             const double base = 180 - 115, apex = 180 - 2 * base, degree = kPi / 180;
             return std::vector<Columns>{{std::sin(apex * degree), std::sin(base * degree)}};
         }},
        {10, [] {
             std::vector<Columns> c;
             for (int y = -20; y <= 20; ++y)
                 if ((12 + 2 * y) % 3 == 0) c.push_back({(12 + 2 * y) / 3.0, static_cast<double>(y)});
             return c;
         }},
        // Perpendicular diagonals: half their product. FH is a chord, EG a diameter.
        {11, [] {
             const double r = 5, fh = 8;
             return std::vector<Columns>{{(2 * r) * (2 * r) / 2, (2 * r) * fh / 2}};
         }},
        // Committees of 2 and of 4 out of 6 members, counted as sets of members.
        {12, [] {
             int pairs = 0, fours = 0;
             for (unsigned m = 0; m < (1u << 6); ++m) {
                 const int size = std::popcount(m);
                 pairs += size == 2 ? 1 : 0;
                 fours += size == 4 ? 1 : 0;
             }
             return std::vector<Columns>{{static_cast<double>(pairs), static_cast<double>(fours)}};
         }},
        // Every sequence of fair tosses: exactly 2 heads in 4, exactly 1 in 2.
        {13, [] {
             auto exactly = [](int heads, int tosses) {
                 int hits = 0;
                 for (unsigned t = 0; t < (1u << tosses); ++t) hits += std::popcount(t) == heads ? 1 : 0;
                 return static_cast<double>(hits) / (1u << tosses);
             };
             return std::vector<Columns>{{exactly(2, 4), exactly(1, 2)}};
         }},
        {14, [] {
             const double sum = std::sqrt(3.0) + std::sqrt(2.0);
             return std::vector<Columns>{{sum * sum, 9.8}};
         }},
        {15, [] {
             std::vector<Columns> c;
             for (double x = -5; x < 0; x += 0.25)
                 for (double y = x + 0.25; y < 0; y += 0.25) c.push_back({x * x * y, x * y * y});
             return c;
         }},
    };
    return list;
}

// ---- the other questions: a computed value and the keyed choice ----

// The number a choice stands for: "12", "$13.20", "37.5%", "94°", "6√2",
// "√12"; nothing for a choice in words.
std::optional<double> choiceValue(std::string text) {
    for (const std::string drop : {"$", ",", "%", "°"}) {
        for (std::size_t at; (at = text.find(drop)) != std::string::npos;) text.erase(at, drop.size());
    }
    const std::string root = "√";
    double factor = 1;
    const std::size_t at = text.find(root);
    if (at != std::string::npos) {
        if (at > 0) {
            char* end = nullptr;
            factor = std::strtod(text.c_str(), &end);
            if (end != text.c_str() + at) return std::nullopt;
        }
        text = text.substr(at + root.size());
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return at == std::string::npos ? value : factor * std::sqrt(value);
}

struct Discrete {
    int number;
    std::function<double()> answer;
    double tolerance;  // kExact, or how far an "approximately" choice may lie
};

const std::vector<Discrete>& discreteQuestions() {
    static const std::vector<Discrete> list = {
        {16, [] { return std::hypot(5.0 - 1, 24.0 - 12); }, kExact},
        {17, [] {
             const double girls = 30 * 3 / 5.0, boys = 30 - girls;
             return 2 * boys - girls;
         }, kExact},
        // x + 1/x = 3 has the root (3 + √5)/2.
        {18, [] {
             const double x = (3 + std::sqrt(5.0)) / 2;
             return x * x + 1 / (x * x);
         }, 1e-9},
        // The outside angle at B less the angle at C (vertical to the 44 at C).
        {19, [] {
             const double abc = 180 - 138, acb = 44;
             return 180 - abc - acb;
         }, kExact},
        {20, [] { return 1 / (1 / 4.0 - 1 / 6.0); }, 1e-9},
        {21, [] { return budgetShare("Transit") / 100 * 360; }, kExact},
        {22, [] { return (budgetShare("Schools") - budgetShare("Police and fire")) / 100 * kBudget2023; }, kExact},
        {23, [] {
             const std::vector<double> m = riders();
             const double mean = std::accumulate(m.begin(), m.end(), 0.0) / static_cast<double>(m.size());
             return static_cast<double>(std::count_if(m.begin(), m.end(), [&](double r) { return r > mean; }));
         }, kExact},
        // A twelfth of the transit budget over June's riders.
        {24, [] { return budgetShare("Transit") / 100 * kBudget2023 * 1e6 / 12 / (riders().at(5) * 1000); }, 0.5},
        {25, [] { return 100 * 30 / (kBudget2023 * 1.10); }, 0.05},
        // Outside 9 by h, picture 7 by h - 2, frame 24 = 2h + 14.
        {26, [] {
             for (int h = 3; h < 100; ++h)
                 if (9 * h - 7 * (h - 2) == 24) return 7.0 * (h - 2);
             return -1.0;
         }, kExact},
        {27, [] {
             int count = 0;
             for (int n = 1; n < 100; ++n)
                 if (n % 6 == 0 && n % 9 != 0) ++count;
             return static_cast<double>(count);
         }, kExact},
        {28, [] {
             const double distance = 60;
             return 2 * distance / (distance / 60 + distance / 30);
         }, 1e-9},
        {29, [] {
             int count = 0;
             for (int a = 1; a <= 5; ++a)
                 for (int b = 1; b <= 5; ++b)
                     for (int c = 1; c <= 5; ++c)
                         if (a != b && b != c && a != c && c % 2 == 0) ++count;
             return static_cast<double>(count);
         }, kExact},
        {30, [] {
             double height = 54, distance = height;  // the first fall
             for (int strike = 2; strike <= 4; ++strike) {
                 height = height * 2 / 3;
                 distance += 2 * height;  // up, and down to the next strike
             }
             return distance;
         }, 1e-9},
    };
    return list;
}

// Everything the booklet prints for a question, as one string to search.
std::string printed(const course::Question& q) {
    std::string all = q.given.plain() + "\n" + q.columnA.plain() + "\n" + q.columnB.plain() + "\n" + q.stem.plain();
    for (const course::Text& c : q.choices) all += "\n" + c.plain();
    return all;
}

// The numbers the computations above take from a question, as it prints them:
// a question rewritten without its computation here fails.
TEST(SectionVIAnswers, TheQuestionsPrintTheDataTheirComputationsUse) {
    const std::vector<std::pair<int, std::vector<std::string>>> says = {
        {4, {"median of five different integers is 10", "average (arithmetic mean)", "10"}},
        {2, {"h(t) = t² - 6t", "h(2)", "h(4)"}},
        {5, {"x > 1", "x/(x - 1)", "(x + 1)/x"}},
        {6, {"seconds in one week", "integers from 1 to 10", "divided by 6"}},
        {12, {"6 members", "committees of 2", "committees of 4"}},
        {13, {"fair coin", "exactly 2 heads in 4 tosses", "exactly 1 head in 2 tosses"}},
        {16, {"(1, 12)", "(5, 24)"}},
    };
    for (const auto& [n, words] : says) {
        const course::Question* q = question(n);
        ASSERT_NE(q, nullptr) << "question " << n;
        const std::string text = printed(*q);
        for (const std::string& w : words) EXPECT_NE(text.find(w), std::string::npos) << "question " << n << ": " << w;
    }
}

// Faults in other sections' files are theirs to report; this file's must read.
TEST(SectionVIAnswers, TheSectionReads) {
    const std::string file = course::sectionFileName(kSectionVI);
    for (const course::Diagnostic& e : loaded().diagnostics.all())
        EXPECT_EQ(e.where.file.find(file), std::string::npos) << course::describe(e.where) << ": " << e.message;
    EXPECT_EQ(sectionVI().number, kSectionVI);
}

TEST(SectionVIAnswers, EveryComparisonKeyIsTheRelationOfItsColumns) {
    for (const Comparison& c : comparisons()) {
        const course::Question* q = question(c.number);
        if (q == nullptr) continue;  // not written yet
        EXPECT_EQ(q->key, comparisonLetter(c.cases())) << "question " << c.number;
    }
}

TEST(SectionVIAnswers, EveryKeyedChoiceIsTheComputedAnswerAndNoOtherIs) {
    for (const Discrete& d : discreteQuestions()) {
        const course::Question* q = question(d.number);
        if (q == nullptr) continue;
        const double answer = d.answer();
        const int key = q->key - 'A';
        for (int i = 0; i < course::kLetters; ++i) {
            const std::string text = q->choices[static_cast<std::size_t>(i)].plain();
            const std::optional<double> value = choiceValue(text);
            if (i == key) {
                ASSERT_TRUE(value.has_value()) << "question " << d.number << ", choice " << text;
                EXPECT_NEAR(*value, answer, d.tolerance) << "question " << d.number;
            } else if (value) {
                EXPECT_GT(std::abs(*value - answer), d.tolerance)
                    << "question " << d.number << ": choice " << static_cast<char>('A' + i) << " fits too";
            }
        }
    }
}

// The circle graph's parts make up the whole budget, and the line graph has
// all six months.
TEST(SectionVIAnswers, TheGraphsHoldTheDataTheAnswersUse) {
    const course::Group* display = sectionVI().groupOf(21, course::Group::Form::Display);
    ASSERT_NE(display, nullptr);
    EXPECT_NE(display->text.plain().find("$480 million"), std::string::npos);
    double total = 0;
    for (const char* part : kParts) {
        EXPECT_GT(budgetShare(part), 0) << part;
        total += budgetShare(part);
    }
    EXPECT_DOUBLE_EQ(total, 100);
    EXPECT_EQ(riders().size(), 6u);
}

// No letter more than 9 or fewer than 3 times, and no run of more than three.
TEST(SectionVIAnswers, TheKeysAreSpreadOverTheLetters) {
    if (!sectionVI().complete) GTEST_SKIP() << "Section VI is not complete yet";
    std::map<char, int> count;
    std::string keys;
    for (int n = 1; n <= course::questionsInSection(kSectionVI); ++n) {
        const course::Question* q = question(n);
        ASSERT_NE(q, nullptr) << n;
        ++count[q->key];
        keys += q->key;
    }
    for (char letter = 'A'; letter <= 'E'; ++letter) {
        EXPECT_GE(count[letter], 3) << letter;
        EXPECT_LE(count[letter], 9) << letter;
    }
    for (char letter = 'A'; letter <= 'E'; ++letter)
        EXPECT_EQ(keys.find(std::string(4, letter)), std::string::npos) << keys;
}

}  // namespace
// clang-format on
