// The lint's rules on the answers: keys a test-wise student cannot read, and
// no keyed choice standing in another item's stem. Each rule is shown to
// catch the keys of the last edition, which a student could read, and to
// pass keys that keep every rule.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "tools/course_fixture.h"
#include "tools/lint/lint.h"

namespace {

using Keys = std::array<std::string, 6>;

// Keys that keep every rule (comparisons, III-1 to 15 and VI-1 to 15, A to D).
const Keys kSound = {
    "CEADADEACDAEEBAECBDAEBCAACDADBDECECEBC", "CCACADBBCEEDBEABCADBDBCAA", "BDCCBCBBCDCDCBBDEAABABDECCAEED",
    "EECABEAEBCECDCDADCBCCEABCBABADDBECEABB", "BABCBECABDDADCDCAEBBAABEE", "ADAACACBBDADCADBDEECEEBDAECEDB"};

// The keys of the last edition.
const Keys kLastEdition = {
    "BEDCAADCEBADECBADBEACEDBACEBDACEDBAECD", "BDAECBACEDACECDAECBDEABCD", "CABADACBDCBDBABCDEBADCEBDCDCEE",
    "EBAEDCBDACEBADCEBDACEADBCEADBCAEBDCAEB", "CAEBDBEACDBEADCBEDACEBDAC", "BCADACBDCDACBABDECBDECDBBECAAE"};

// A whole section of generated questions keyed `keys`; `edit` may then
// change its text.
std::string section(int s, const std::string& keys) {
    std::string text = kvtest::sectionHeader(s, false);
    for (int n = 1; n <= static_cast<int>(keys.size()); ++n)
        text += kvtest::generatedQuestion(s, n, keys[static_cast<std::size_t>(n - 1)]);
    return text;
}

void replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::string report(const std::array<std::string, 6>& sections, const std::set<int>* only = nullptr) {
    const std::string dir = kvtest::contentDirectory(sections);
    course::Diagnostics d;
    const course::Course sources = course::loadCourse(dir, d);
    EXPECT_TRUE(d.empty()) << d.text();
    course::Diagnostics r;
    kvlint::lintKeys(sources, only, r);
    return r.text();
}

std::array<std::string, 6> sections(const Keys& keys) {
    std::array<std::string, 6> s;
    for (int n = 1; n <= 6; ++n) s[static_cast<std::size_t>(n - 1)] = section(n, keys[static_cast<std::size_t>(n - 1)]);
    return s;
}

TEST(KeyLint, SoundKeysPass) { EXPECT_EQ(report(sections(kSound)), ""); }

TEST(KeyLint, TheRealCoursePasses) {
    course::Diagnostics d;
    const course::Course sources = course::loadCourse(KV_CONTENT_DIR, d);
    course::Diagnostics r;
    kvlint::lintKeys(sources, nullptr, r);
    EXPECT_EQ(r.text(), "");
}

// Each rule on the keys of the last edition, one section or pair at a time
// (the other sections keep sound keys, so each report is that rule's own).
struct LastEditionCase {
    int section;                     // the section given its last edition's keys
    bool bothOfTheKind;              // and the other section of its kind too
    std::vector<std::string> words;  // each must be in the report
};

TEST(KeyLint, CatchesTheKeysOfTheLastEdition) {
    const std::vector<LastEditionCase> cases = {
        {2,
         false,
         {"section2-analytical.txt:",
          "questions 6-10 of Section II are keyed with each letter once, as questions 1-5 are",
          "questions 16-20 of Section II are keyed with each letter once",
          "questions 21-25 of Section II are keyed with each letter once",
          "questions 15-19 of Section II are keyed DAECB, as questions 2-6 of Section II are"}},
        {5,
         false,
         {"section5-analytical.txt:", "questions 6-10 of Section V are keyed with each letter once",
          "questions 11-15 of Section V", "questions 16-20 of Section V", "questions 21-25 of Section V"}},
        {5, true, {"questions 17-21 of Section V are keyed EDACE, as questions 9-13 of Section II are"}},
        {6,
         false,
         {"section6-quantitative.txt:", "questions 1, 7, 13, 19 and 25 of Section VI are all keyed B, a step of 6"}},
        {6,
         true,
         {"questions 3-7 of Section VI are keyed ADACB, as questions 4-8 of Section III are",
          "Section VI and Section III have the same key at 7 of 30 question numbers; at most 6 may agree"}},
        {4,
         false,
         {"questions 10, 15, 20, 25 and 30 of Section IV are all keyed C, a step of 5",
          "questions 26-30 of Section IV are keyed EADBC, as questions 21-25 of Section IV are"}},
        {4, true, {"questions 7-11 of Section IV are keyed BDACE, as questions 28-32 of Section I are"}},
    };
    for (const LastEditionCase& c : cases) {
        Keys keys = kSound;
        const auto s = static_cast<std::size_t>(c.section - 1);
        keys[s] = kLastEdition[s];
        if (c.bothOfTheKind) keys[(s + 3) % 6] = kLastEdition[(s + 3) % 6];
        const std::string r = report(sections(keys));
        for (const std::string& w : c.words)
            EXPECT_NE(r.find(w), std::string::npos) << "Section " << c.section << ":\n" << r;
    }
}

// Each rule alone, on Section II (25 questions) next to Section V's sound keys.
struct KeysCase {
    const char* keys;
    const char* words;  // in the report; empty: the keys pass
};

TEST(KeyLint, EachRuleOnItsOwn) {
    const std::vector<KeysCase> cases = {
        {"CCACADBBCEEDBEABCADBDBCAA", ""},
        // A letter 8 times (at most 7 of 25), E once (at least 3).
        {"CCACADBBCEEDCEACBADBCBCAA", "Section II keys C 8 times; each letter should be the key 3 to 7 times"},
        {"CCACADBBCDEDBAABCADBDBCAA", "Section II keys E 1 time;"},
        // Two aligned blocks holding every letter; one is allowed.
        {"ABCDEADBBCEEDBEABCADBDBCA", ""},
        {"ABCDECBDAEEDBEABCADBDBCAA",
         "questions 6-10 of Section II are keyed with each letter once, as questions 1-5 "
         "are"},
        // Three in a row.
        {"CCACADBBBEEDCEABCADBDBCAA", "questions 7-9 of Section II are all keyed B; a letter three times in a row"},
        // A run of five twice, even overlapping.
        {"CCACADBBCEEDBEABCADBCADBD", "questions 20-24 of Section II are keyed BCADB, as questions 16-20"},
        // Five in step: 2, 4, 6, 8 and 10 all A.
        {"CAEADACABAEDBEABCADBDBCAC", "questions 2, 4, 6, 8 and 10 of Section II are all keyed A, a step of 2"},
    };
    for (const KeysCase& c : cases) {
        Keys keys = kSound;
        keys[1] = c.keys;
        const std::string r = report(sections(keys));
        if (std::string(c.words).empty()) {
            EXPECT_EQ(r, "") << c.keys;
        } else {
            EXPECT_NE(r.find(c.words), std::string::npos) << c.keys << ":\n" << r;
        }
    }
}

TEST(KeyLint, TheSectionsOfAKindAreKeyedApart) {
    Keys keys = kSound;
    keys[4] = keys[1];  // Section V keyed as Section II
    const std::string r = report(sections(keys));
    EXPECT_NE(r.find("section5-analytical.txt:"), std::string::npos) << r;
    EXPECT_NE(r.find("Section V and Section II have the same key at 25 of 25 question numbers; at most 5 may agree"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("questions 1-5 of Section V are keyed CCACA, as questions 1-5 of Section II are"),
              std::string::npos)
        << r;
}

TEST(KeyLint, OnlyTheSectionsNamedAreReported) {
    Keys keys = kSound;
    keys[0] = kLastEdition[0];
    keys[3] = kLastEdition[3];
    const std::set<int> held = {2, 3, 5, 6};
    EXPECT_EQ(report(sections(keys), &held), "");
    EXPECT_NE(report(sections(keys)), "");
}

// A keyed choice standing in another item's stem.
struct GiveawayCase {
    const char* what;
    int section;
    const char* keyed;  // the keyed choice of question 3
    int stemSection;    // whose question 5 ...
    const char* stem;   // ... gets this stem
    const char* words;  // in the report; empty: no fault
};

TEST(KeyLint, AKeyedChoiceInAnotherStem) {
    const std::vector<GiveawayCase> cases = {
        {
            "the premise of one item is the key of another",
            5,
            "Goh prepares the tart.",
            5,
            "If Goh prepares the tart, which one of the following must be true?",
            "section5-analytical.txt:",
        },
        {"case and punctuation aside", 5, "Goh prepares the tart.", 5, "Suppose that GOH PREPARES -- the tart?",
         "question 3 of Section V: its keyed answer \"goh prepares the tart\" stands in the stem of question 5 of "
         "Section V"},
        {"across the two sections of a kind", 2, "Holt's recital is on Tuesday.", 5,
         "If Holt's recital is on Tuesday, who plays the doctor?",
         "question 3 of Section II: its keyed answer \"holt s recital is on tuesday\" stands in the stem of question 5 "
         "of Section V"},
        {"not across kinds", 2, "Holt's recital is on Tuesday.", 3, "If Holt's recital is on Tuesday, what is x?", ""},
        {"a word only of the statement", 5, "Goh prepares the tart.", 5, "If Goh prepares the tarts, who bakes?", ""},
        {"a single name is no give-away", 5, "Sato", 5, "If Sato plays the doctor, who plays the poet?", ""},
        {"nor a number", 3, "12 1/2 percent", 3, "What is 12 1/2 percent of 80?", ""},
    };
    for (const GiveawayCase& c : cases) {
        std::array<std::string, 6> s = sections(kSound);
        std::string& keyedSection = s[static_cast<std::size_t>(c.section - 1)];
        const char key = kSound[static_cast<std::size_t>(c.section - 1)][2];
        // Question 3 is a discrete item in III and VI only from 16 on: use 18 there.
        const int q = c.section == 3 || c.section == 6 ? 18 : 3;
        const std::string marker = std::string("choice ") + key;
        const std::size_t at = keyedSection.find("[question " + std::to_string(q) + "]");
        ASSERT_NE(at, std::string::npos);
        const std::size_t choice = keyedSection.find(std::string(1, key) + ": " + marker, at);
        ASSERT_NE(choice, std::string::npos) << c.what;
        keyedSection.replace(choice + 3, marker.size(), c.keyed);
        std::string& stemSection = s[static_cast<std::size_t>(c.stemSection - 1)];
        const int p = c.stemSection == 3 || c.stemSection == 6 ? 20 : 5;
        replace(stemSection, "stem: The stem of question " + std::to_string(p) + ".", std::string("stem: ") + c.stem);
        const std::string r = report(s);
        if (std::string(c.words).empty()) {
            EXPECT_EQ(r, "") << c.what << ":\n" << r;
        } else {
            std::string expected = c.words;
            if (q != 3) replace(expected, "question 3 ", "question " + std::to_string(q) + " ");
            EXPECT_NE(r.find(expected), std::string::npos) << c.what << ":\n" << r;
        }
    }
}

}  // namespace
