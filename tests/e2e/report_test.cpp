// The score report against the course's own screens: for scripted timed tests,
// the report's counts, scaled scores, percentiles and strengths are those the
// score and strengths screens of the same run showed; and the seconds of each
// question on the virtual clock.
#include <cstdio>
#include <map>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/report_runs.h"

namespace e2e::report {
namespace {

// What the score and strengths screens of a run showed.
struct Shown {
    std::vector<std::array<int, 3>> counts;  // right, wrong, omitted, section by section
    std::vector<std::string> responses;      // each list's response column
    std::vector<std::string> scaled;         // "Verbal|VS38|VP38", as report rows
    std::vector<std::string> strengths;      // "Verbal|Sentence Completion|9|14", then the judgement
    std::vector<std::string> judgements;
};

Shown shownBy(const journal::PlayerRun& run) {
    static const int kItems[] = {38, 25, 30, 38, 25, 30};
    Shown shown;
    std::string previous;
    for (const std::string& dump : run.screens) {
        const std::string counts = trimmed(screenLine(dump, 20));
        int right = 0, wrong = 0, omitted = 0;
        if (dump != previous &&
            std::sscanf(counts.c_str(), " Number correct: %d. Number incorrect: %d. Number omitted: %d.", &right,
                        &wrong, &omitted) == 3) {
            shown.counts.push_back({right, wrong, omitted});
            shown.responses.push_back(listResponses(dump, kItems[shown.responses.size() % 6]));
        }
        if (trimmed(screenLine(dump, 3)).find("Scaled Score") != std::string::npos)
            for (int row : {7, 9, 11})
                shown.scaled.push_back(trimmed(rowText(dump, row, 10, 35)) + "|" + trimmed(rowText(dump, row, 35, 57)) +
                                       "|" + trimmed(rowText(dump, row, 57)));
        if (trimmed(screenLine(dump, 1)).find("Analysis of Strengths") != std::string::npos && dump != previous) {
            const std::string kind = trimmed(rowText(dump, 2, 0));
            for (int row = 3; row < 22; ++row) {
                const std::string line = trimmed(rowText(dump, row, 10));
                const std::string middle = " questions, you answered ";
                const std::size_t after = line.find(middle), space = line.find(' ', 3);
                if (line.rfind("Of ", 0) != 0 || after == std::string::npos) continue;
                const int of = std::stoi(line.substr(3)), answered = std::stoi(line.substr(after + middle.size()));
                const std::string name = line.substr(space + 1, after - space - 1);
                shown.strengths.push_back(kind.substr(kind.find_first_not_of(' ')) + "|" + name + "|" +
                                          std::to_string(answered) + "|" + std::to_string(of));
                const std::string verdict = trimmed(rowText(dump, row + 1, 12));
                shown.judgements.push_back(verdict.substr(verdict.find("This is ") + 8, 5));
            }
        }
        previous = dump;
    }
    return shown;
}

// The same figures as the report gives them.
struct Reported {
    std::vector<std::array<int, 3>> counts;
    std::vector<std::string> responses;
    std::vector<std::string> rows;
};

Reported reportedBy(const Report& report) {
    Reported reported;
    const auto rows = csvRows(report.answers);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::size_t section = static_cast<std::size_t>(std::stoi(rows[i][1]));
        if (reported.counts.size() < section) {
            reported.counts.push_back({0, 0, 0});
            reported.responses.emplace_back();
        }
        auto& counts = reported.counts[section - 1];
        const std::string& response = rows[i][4];
        counts[rows[i][6] == "1" ? 0 : response.empty() ? 2 : 1]++;
        reported.responses[section - 1] += response.empty() ? " " : response;
    }
    reported.rows = tableRows(report.index);
    return reported;
}

std::string theRest() { return allScores + allStrengths + entry("0") + entry("0"); }

TEST(Report, ScoresAndStrengthsAreThoseOfTheCoursesScreens) {
    SectionResponses mixed = fixtureKeys();
    for (int s = 1; s <= 6; ++s)
        for (std::size_t q = 0; q < mixed[s].size(); q += 3) mixed[s][q] = q % 2 ? ' ' : fixtureWrong()[s][q];
    // Section I answered wrongly throughout, then its first ten answers changed
    // to the right ones; the other sections as in `mixed`.
    std::string changed = entry("2") + sheetEntries(fixtureWrong()[1]).substr(0, 38 * 2) + entry("1");
    for (int q = 1; q <= 10; ++q) changed += entry(std::string(1, fixture::keyLetter(1, q)));
    changed += F4;
    for (int s = 2; s <= 6; ++s) changed += sheetEntries(mixed[s]);
    // Five answers a section, then F4.
    std::string early = entry("2");
    for (int s = 1; s <= 6; ++s) early += sheetEntries(fixture::answerKey(s).substr(0, 5));
    // With 30 seconds a key, Section I runs out of time after 31 entries; the
    // 32nd closes it and is not kept.
    std::string entries;
    for (int q = 1; q <= 32; ++q) entries += entry(std::string(1, q % 2 ? fixture::keyLetter(1, q) : 'A'));

    struct Case {
        const char* name;
        std::string keys;
        double keySeconds;
    } cases[] = {
        {"all right", timedTest(fixtureKeys()) + theRest(), 0},
        {"all wrong", timedTest(fixtureWrong()) + theRest(), 0},
        {"all omitted", timedTest(noResponses()) + theRest(), 0},
        {"mixed", timedTest(mixed) + theRest(), 0},
        {"changed answers", changed + theRest(), 0},
        {"F4 early", early + theRest(), 0},
        {"time running out", entry("2") + entries + repeat(F4, 5) + theRest(), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        const Recorded journal = record(work.path(), "run", c.keys, c.keySeconds, true);
        ASSERT_EQ(journal.run.status, kStatusMenuEnd) << journal.run.err;
        const Report report = makeReport(work.path(), {journal.path, fixtureBase()});
        ASSERT_EQ(report.status, 0) << report.err;
        const Shown shown = shownBy(journal.run);
        const Reported reported = reportedBy(report);
        ASSERT_EQ(shown.counts.size(), 6u);
        EXPECT_EQ(reported.counts, shown.counts);
        EXPECT_EQ(reported.responses, shown.responses);
        ASSERT_EQ(shown.scaled.size(), 3u);
        for (const std::string& row : shown.scaled) EXPECT_TRUE(hasRow(reported.rows, row)) << row;
        ASSERT_EQ(shown.strengths.size(), 9u);
        for (std::size_t i = 0; i < shown.strengths.size(); ++i) {
            const std::string prefix = shown.strengths[i];
            bool found = false;
            for (const std::string& row : reported.rows) {
                if (row.rfind(prefix + "|", 0) != 0) continue;
                found = true;
                EXPECT_EQ(row.substr(row.rfind('|') + 1), shown.judgements[i]) << row;
            }
            EXPECT_TRUE(found) << prefix;
        }
    }
}

TEST(Report, TheTimeRunningOutKeepsTheAnswersBeforeTheClosingEntry) {
    std::string entries;
    for (int q = 1; q <= 32; ++q) entries += entry(std::string(1, fixture::keyLetter(1, q)));
    TempDir work;
    const Recorded journal =
        record(work.path(), "late", entry("2") + entries + repeat(F4, 5) + entry("0") + entry("0"), 30);
    ASSERT_EQ(journal.run.status, kStatusMenuEnd) << journal.run.err;
    const Report report = makeReport(work.path(), {journal.path, fixtureBase()});
    ASSERT_EQ(report.status, 0) << report.err;
    const auto rows = csvRows(report.answers);
    int right = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) right += rows[i][1] == "1" && rows[i][6] == "1";
    EXPECT_EQ(right, 31);
    // The page turns once, with a second's pause, and the 32nd entry ends at
    // 32 minutes of keys after the sheet came up.
    EXPECT_TRUE(hasRow(tableRows(report.index), "Section I - Verbal|31|0|7|32:01"));
}

// Every key takes two seconds; a question's seconds run from the entry that
// reached it to the entry that left it, summed over its visits.
TEST(Report, SecondsPerQuestionComeFromTheKeyTimes) {
    const std::string sectionI =
        keys({entry("A"), entry("A"), entry("A"), ENTER, entry("7"), entry("B"), entry("1"), entry("C"), F4});
    TempDir work;
    const Recorded journal =
        record(work.path(), "paced", entry("2") + sectionI + repeat(F4, 5) + entry("0") + entry("0"), 2);
    ASSERT_EQ(journal.run.status, kStatusMenuEnd) << journal.run.err;
    const Report report = makeReport(work.path(), {journal.path, fixtureBase()});
    ASSERT_EQ(report.status, 0) << report.err;
    const auto rows = csvRows(report.answers);
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"journal", "section", "question", "type", "response", "key", "correct",
                                                 "seconds"}));
    struct Expected {
        const char* response;
        const char* seconds;
    } expected[] = {{"C", "8.0"}, {"A", "8.0"}, {"A", "4.0"}, {"", "2.0"}, {"", "4.0"},
                    {"", "0.0"},  {"B", "4.0"}, {"", "4.0"},  {"", "0.0"}};
    for (std::size_t q = 0; q < std::size(expected); ++q) {
        SCOPED_TRACE("question " + std::to_string(q + 1));
        const auto& row = rows[q + 1];
        EXPECT_EQ(row[0], journal.path);
        EXPECT_EQ(row[1], "1");
        EXPECT_EQ(row[2], std::to_string(q + 1));
        EXPECT_EQ(row[4], expected[q].response);
        EXPECT_EQ(row[5], std::string(1, fixture::keyLetter(1, static_cast<int>(q) + 1)));
        EXPECT_EQ(row[7], expected[q].seconds);
    }
    EXPECT_EQ(rows[1][3], "Sentence Completion");
    EXPECT_EQ(rows[8][3], "Analogies");
}

}  // namespace
}  // namespace e2e::report
