// The lint's editorial rules on a small test written to keep them (see
// editorial_fixture.h), on that test spoiled one way at a time, and on the
// real course.
#include <gtest/gtest.h>

#include <functional>

#include "tools/lint/editorial_fixture.h"
#include "tools/lint/lint.h"

namespace {

using Sources = std::array<std::string, 6>;

// Changes the first occurrence only. The search text must be there: if the fixture's wording
// changes, the spoiling fails loudly instead of leaving the sources unspoiled. The ASSERT leaves
// just this function, so the test goes on to its next case.
void replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Loading and linting have separate diagnostics: a source that does not load cleanly fails here,
// under its own text, and the string returned holds the lint's findings alone. The lint is given
// the directory besides the parsed course, and its findings reach into "#" comments as well as
// fields.
std::string editorialReport(const std::string& dir) {
    course::Diagnostics d;
    const course::Course sources = course::loadCourse(dir, d);
    EXPECT_TRUE(d.empty()) << d.text();
    course::Diagnostics report;
    kvlint::lintEditorial(dir, sources, report);
    return report.text();
}

// An empty report here is what gives the spoiled cases their meaning: whatever is found there
// comes from the one change made.
TEST(EditorialLint, TheFixtureKeepsEveryRule) {
    // Words in another form, words of wrong choices, repeated reading stems
    // and American spellings ("gray", "toward", "catalogue") all pass.
    EXPECT_EQ(editorialReport(kvtest::contentDirectory(kvtest::editorial::sources())), "");
}

TEST(EditorialLint, TheRealCourseKeepsEveryRule) { EXPECT_EQ(editorialReport(KV_CONTENT_DIR), ""); }

// The change is made to the six section texts before they are written to disk, so each case goes
// through the loader too. Index 0 is Section I, 3 is Section IV and 5 is Section VI.
struct Spoil {
    const char* what;
    std::function<void(Sources&)> spoil;
    std::vector<std::string> words;  // each must be in the report; none: the report stays empty
};

TEST(EditorialLint, CatchesEachFault) {
    namespace ed = kvtest::editorial;
    // Several findings rest on the fixture's keys and words. Section I's keys are BDAEC, so
    // question 1 is keyed B and its answer is "alphab"; question 3 of Section IV is built on
    // "hotel", which makes "hotelc" its choice C. A change to those defaults changes what must be
    // replaced and what the report says. Cue words are compared without regard to case, and the
    // report gives them in small letters.
    const std::vector<Spoil> spoils = {
        // A word that is the stem or the keyed answer of one item, among another's words.
        {"an antonym's stem among a completion's choices",
         [](Sources& s) { replace(s[3], "C: hotelc", "C: quiescent .. abstemious"); },
         {"section4-verbal.txt:",
          "question 3 of Section IV: its choice (C) holds \"abstemious\", a word of the stem of "
          "question 28 of Section I"}},
        {"an analogy's keyed pair as another analogy's stem",
         [](Sources& s) { replace(s[3], "stem: QUIVER : ARROWS ::", "stem: ARSENAL : SHIELDS ::"); },
         {"question 9 of Section IV: its stem holds \"arsenal\", a word of the keyed answer of question 8 of Section I",
          "question 8 of Section I: its choice (E) holds \"arsenal\", a word of the stem of question 9 of Section IV"}},
        {"a keyed completion among an antonym's choices",
         [](Sources& s) { replace(s[3], "B: garrulity", "B: alphab"); },
         {"question 30 of Section IV: its choice (B) holds \"alphab\", a word of the keyed answer of question 1 of "
          "Section I"}},
        {"the word in the same form, whatever its case",
         [](Sources& s) { replace(s[0], "B: latent", "B: Candor"); },
         {"question 28 of Section I: its choice (B) holds \"candor\", a word of the stem of question 30 of Section "
          "IV"}},
        {"another form of the word is no cue", [](Sources& s) { replace(s[0], "B: latent", "B: candid"); }, {}},
        {"nor a word under four letters",
         [](Sources& s) {
             // Both replacements are needed: the first makes "ore" part of a keyed answer in
             // Section I, the second puts it among another item's choices. With four letters or
             // more that would be reported; three letters must pass.
             replace(s[0], "E: arsenal : weapons", "E: pit : ore");
             replace(s[3], "A: indulgent : lax", "A: ore : lax");
         },
         {}},
        {"nor a function word",
         [](Sources& s) { replace(s[3], "stem: QUIVER : ARROWS ::", "stem: QUIVER : ARROWS : WITH ::"); },
         {}},
        // Two items of a type in the sections of a kind.
        {"a comparison repeated",
         [](Sources& s) { replace(s[5], "x² = 25", "x² = 16"); },
         {"section6-quantitative.txt:", "question 1 of Section VI has the stem of question 1 of Section III"}},
        {"an analogy's stem repeated",
         [](Sources& s) { replace(s[3], "QUIVER : ARROWS ::", "granary :  grain ::"); },
         {"question 9 of Section IV has the stem of question 8 of Section I"}},
        {"an analogy's keyed pair repeated",
         [](Sources& s) { replace(s[3], "C: scabbard : sword", "C: arsenal : weapons"); },
         {"question 9 of Section IV: its keyed answer \"arsenal : weapons\" is that of question 8 of Section I"}},
        {"a wrong choice repeated is no repeat",
         [](Sources& s) { replace(s[3], "B: gray : toward", "B: kiln : pottery"); },
         {}},
        // Spellings, in the text and in comments.
        {"a British spelling in a comment",
         [](Sources& s) { replace(s[0], "complete: no\n", "complete: no\n# The colours of the figures.\n"); },
         {"section1-verbal.txt:3: error: \"colours\" is the British spelling; the course writes American: \"colors\""}},
        {"British spellings in an explanation",
         [](Sources& s) { replace(s[5], "explanation: Worked.", "explanation: Practised, well-centred, grey."); },
         {"\"practised\" is the British spelling; the course writes American: \"practiced\"",
          "\"centred\" is the British spelling; the course writes American: \"centered\"",
          "\"grey\" is the British spelling; the course writes American: \"gray\""}},
        // Keys.
        {"two sections opening with the same keys",
         [](Sources& s) { s[3] = ed::sectionIV("BDAEC"); },
         {"section4-verbal.txt:", "Section IV's keys begin BDAEC, as Section I's do"}},
        {"four keys alike are allowed", [](Sources& s) { s[3] = ed::sectionIV("BDAED"); }, {}},
    };
    // Every case starts from new sources and a new directory, so no change carries over into the
    // next.
    for (const Spoil& sp : spoils) {
        Sources s = ed::sources();
        sp.spoil(s);
        const std::string report = editorialReport(kvtest::contentDirectory(s));
        // Cases without words check the limits of a rule, such as five opening keys of which only
        // the first four agree (BDAEC and BDAED), so the report must be empty, not merely free of
        // one message.
        if (sp.words.empty()) {
            EXPECT_EQ(report, "") << sp.what;
        }
        // Each text must occur somewhere, in whatever order, and further findings are allowed: one
        // shared word can be reported from both sides, as "arsenal" is, once for the stem and once
        // for the choice.
        for (const std::string& w : sp.words)
            EXPECT_NE(report.find(w), std::string::npos) << sp.what << ":\n" << report;
    }
}

}  // namespace
