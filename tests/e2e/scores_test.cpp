// The scores: each section's list of responses against the key with its
// counts, the scaled scores and percentile ranks read from the conversion
// frames, and printing from both kinds of screen.
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

std::string countsLine(int right, int wrong, int omitted) {
    return "  Number correct: " + std::to_string(right) + ".       Number incorrect: " + std::to_string(wrong) +
           ".        Number omitted: " + std::to_string(omitted) + ".";
}

// The list of Section II (key ADBEC five times in the fixture) after the
// answers A and B to its first two questions: one right, one wrong.
TEST(Scores, AListShowsEachResponseBesideItsKeyInThreeColumnsWithTheCounts) {
    SectionResponses responses = noResponses();
    responses[2] = padded(2, "AB");
    const Played run = playUntilWait(timedTest(responses) + entry("1") + ENTER);
    const std::string pad14(14, ' ');
    EXPECT_EQ(run.lastScreen(), screen({
                                    std::string(29, ' ') + "Section II - Analytical",
                                    std::string(30, ' ') + "Test Form KV12 - 2",
                                    "",
                                    " FRAME 794 COLUMN HEADINGS",
                                    "",
                                    "",
                                    " 1.    A        A" + pad14 + "14.             E",
                                    " 2.    B        D" + pad14 + "15.             C",
                                    " 3.             B" + pad14 + "16.             A",
                                    " 4.             E" + pad14 + "17.             D",
                                    " 5.             C" + pad14 + "18.             B",
                                    " 6.             A" + pad14 + "19.             E",
                                    " 7.             D" + pad14 + "20.             C",
                                    " 8.             B" + pad14 + "21.             A",
                                    " 9.             E" + pad14 + "22.             D",
                                    "10.             C" + pad14 + "23.             B",
                                    "11.             A" + pad14 + "24.             E",
                                    "12.             D" + pad14 + "25.             C",
                                    "13.             B",
                                    "",
                                    countsLine(1, 1, 23),
                                    " FRAME 795 LIST PROMPT",
                                }));
}

SectionResponses onlySectionI(const std::string& responses) {
    SectionResponses all = noResponses();
    all[1] = responses;
    return all;
}

TEST(Scores, TheCountsLineCountsRightWrongAndOmitted) {
    struct Case {
        const char* name;
        SectionResponses responses;
        std::string counts;  // of Section I's list
    } cases[] = {
        {"all omitted", noResponses(), countsLine(0, 0, 38)},
        {"all right", onlySectionI(fixture::answerKey(1)), countsLine(38, 0, 0)},
        {"all wrong", onlySectionI(fixtureWrong()[1]), countsLine(0, 38, 0)},
        {"mixed", onlySectionI(fixture::answerKey(1).substr(0, 20) + fixtureWrong()[1].substr(20, 10)),
         countsLine(20, 10, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(timedTest(c.responses) + entry("1"));
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), 20)), c.counts);
        EXPECT_EQ(listResponses(run.lastScreen(), 38), padded(1, c.responses[1]));
        EXPECT_EQ(listKey(run.lastScreen(), 38), fixture::answerKey(1));
    }
}

std::string scaledScores(const std::string& verbal, const std::string& quantitative, const std::string& analytical) {
    const auto line = [](const std::string& name, const std::string& scores) {
        std::string text = std::string(10, ' ') + name;
        text.resize(35, ' ');
        return text + scores;
    };
    return screen({"",
                   "",
                   "",
                   std::string(30, ' ') + "Scaled Score        Percentile Rank",
                   std::string(30, ' ') + "------------        ---------------",
                   "",
                   "",
                   line("Verbal", verbal),
                   "",
                   line("Quantitative", quantitative),
                   "",
                   line("Analytical", analytical),
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "     Press space bar to print, or press ENTER to continue."});
}

// Both values of a raw score, its scaled score at column 35 and its
// percentile rank at column 57.
std::string scores(const std::string& scaled, const std::string& percentile) {
    std::string text = scaled;
    text.resize(22, ' ');
    return text + percentile;
}

// The raw scores add the numbers right of the two sections of each kind and
// pick the part of each conversion frame numbered by them.
TEST(Scores, TheScaledScoreScreenReadsTheConversionFramesByRawScore) {
    SectionResponses some = noResponses();
    some[1] = fixture::answerKey(1).substr(0, 10);  // verbal: 10 + 5
    some[4] = fixture::answerKey(4).substr(0, 5);
    some[3] = fixture::answerKey(3).substr(0, 7);  // quantitative: 7 + 0
    some[5] = fixture::answerKey(5);               // analytical: 0 + 25
    struct Case {
        const char* name;
        SectionResponses responses;
        std::string screen;
    } cases[] = {
        {"none right: the first parts", noResponses(),
         scaledScores(scores("VS0", "VP0"), scores("QS0", "QP0"), scores("AS0", "AP0"))},
        {"all right: the last parts", fixtureKeys(),
         scaledScores(scores("VS76", "VP76"), scores("QS60", "QP60"), scores("AS50", "AP50"))},
        {"some right", some, scaledScores(scores("VS15", "VP15"), scores("QS7", "QP7"), scores("AS25", "AP25"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playUntilWait(timedTest(c.responses) + entry("1") + repeat(ENTER, 6)).lastScreen(), c.screen);
    }
}

TEST(Scores, ScoresAreWorkedOutAgainOnEveryVisit) {
    SectionResponses some = noResponses();
    some[2] = fixture::answerKey(2).substr(0, 3);
    const std::string scored = timedTest(some) + allScores;
    const Played again = playUntilWait(scored + entry("1") + repeat(ENTER, 6));
    EXPECT_EQ(again.lastScreen(), scaledScores(scores("VS0", "VP0"), scores("QS0", "QP0"), scores("AS3", "AP3")));
}

// On a list the space bar prints at once and so does any text with ENTER;
// ENTER alone goes on. On the scaled scores only the space bar prints.
TEST(Scores, PrintingFromAListAndFromTheScaledScores) {
    const std::string toList = timedTest(noResponses()) + entry("1");
    const std::string toScaled = toList + repeat(ENTER, 6);
    const std::string nextList = std::string(29, ' ') + "Section II - Analytical";
    const std::string resultsMenu = "     FRAME 798 RESULTS MENU";
    struct Case {
        const char* name;
        std::string keys;
        bool printed;
        int row;  // of the screen that follows
        std::string text;
    } cases[] = {
        {"list: space bar", toList + SPACE, true, 0, nextList},
        {"list: P and ENTER", toList + entry("P"), true, 0, nextList},
        {"list: ENTER", toList + ENTER, false, 0, nextList},
        {"scaled: space bar", toScaled + SPACE, true, 6, resultsMenu},
        {"scaled: P and ENTER", toScaled + entry("P"), false, 6, resultsMenu},
        {"scaled: ENTER", toScaled + ENTER, false, 6, resultsMenu},
        {"F4 at the last list, then the space bar", toList + repeat(ENTER, 5) + F4 + SPACE, false, 6, resultsMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = playUntilWait(c.keys);
        EXPECT_EQ(!run.printer.empty(), c.printed);
        EXPECT_EQ(trimmed(screenLine(run.lastScreen(), c.row)), c.text);
    }
    // What a list prints is the list.
    const Played printed = playUntilWait(toList + SPACE);
    EXPECT_NE(printed.printer.find(std::string(30, ' ') + "Section I - Verbal\n"), std::string::npos);
    EXPECT_NE(printed.printer.find(countsLine(0, 0, 38) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace e2e
