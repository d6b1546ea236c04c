// The report of a class: the item statistics of a synthetic class whose
// answers were designed question by question, and journals that cannot be
// read, are unfinished or belong elsewhere among good ones.
#include <filesystem>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/report_runs.h"

namespace e2e::report {
namespace {

// These tests play scripted runs into journals with record, pass them with the course to
// makeReport, and check the exit status, the messages and the files written. Students' answers are
// composed from key and wrong, so the expected statistics can be worked out by hand. The other
// tests mix sound journals with bad ones, give the report nothing to read or nowhere to write, and
// let it find journals in the data folder. Journals have to be recorded before the report that
// reads them, and the course goes last in the arguments because makeReport takes the last one as
// the course.
std::string key(int q) { return std::string(1, fixture::keyLetter(1, q)); }
std::string wrong(int q) { return std::string(1, fixture::wrongLetter(1, q)); }

// Student `s` of six: the first three strong, the last three weak.
std::string studentKeys(int s) {
    const bool strong = s < 3;
    // A bare ENTER passes question 3 without a letter, which is how it comes to be omitted.
    std::string sheet = entry(key(1)) + entry(wrong(2)) + ENTER;  // all right, all wrong, all omitted
    sheet += entry(strong ? key(4) : wrong(4));                   // right for the strong
    sheet += entry(strong ? wrong(5) : key(5));                   // right for the weak only
    // Questions 6 to 15 spread the totals so that questions 4 and 5 have something to correlate
    // with. The weak get the first 5 - s of them right: student 3 gets questions 6 and 7, student
    // 4 only question 6, student 5 none. With questions 1 and 5 the weak total 4, 3 and 2, against
    // 12 for each strong student.
    for (int q = 6; q <= 15; ++q) sheet += entry(strong || q - 6 < 5 - s ? key(q) : wrong(q));
    return entry("2") + sheet + F4 + repeat(F4, 5) + entry("0") + entry("0");
}

// Looks only at Section I, matching the first two columns as text. The result is empty when the
// question has no row, so a caller should know the row exists before it indexes a column.
std::vector<std::string> itemRow(const std::string& items, int question) {
    for (const auto& row : csvRows(items))
        if (row.size() > 2 && row[0] == "1" && row[1] == std::to_string(question)) return row;
    return {};
}

TEST(ReportClass, ItemStatisticsFollowTheDesignOfTheAnswers) {
    TempDir work;
    std::vector<std::string> journals;
    for (int s = 0; s < 6; ++s) {
        // At one second a key, the journal holds times that the median column can be checked
        // against.
        const Recorded r = record(work.path(), "student" + std::to_string(s), studentKeys(s), 1);
        ASSERT_EQ(r.run.status, kStatusMenuEnd) << r.run.err;
        journals.push_back(r.path);
    }
    std::vector<std::string> args = journals;
    // The course must come after the journals, since makeReport splits off the last argument.
    args.push_back(fixtureBase());
    const Report report = makeReport(work.path(), args);
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(csvRows(report.items)[0],
              (std::vector<std::string>{"section", "question", "type", "takers", "correct_share", "A", "B", "C", "D",
                                        "E", "omitted", "discrimination", "median_seconds"}));
    // Builds the five cells A to E expected when all takers chose one letter: for "C" and 6 the
    // index is 2, giving 0, 0, 6, 0, 0.
    auto letters = [](const std::string& letter, int count) {
        std::vector<std::string> counts(5, "0");
        counts[static_cast<std::size_t>(letter[0] - 'A')] = std::to_string(count);
        return counts;
    };
    const auto q1 = itemRow(report.items, 1), q2 = itemRow(report.items, 2), q3 = itemRow(report.items, 3);
    const auto q4 = itemRow(report.items, 4), q5 = itemRow(report.items, 5);
    // The columns below are read by position, so the width is settled first: 2 to 4 are type,
    // takers and share, 5 to 9 the letters, 10 omitted, 11 discrimination, 12 median seconds.
    ASSERT_EQ(q1.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(q1.begin() + 2, q1.begin() + 5),
              (std::vector<std::string>{"Sentence Completion", "6", "1.000"}));
    EXPECT_EQ(std::vector<std::string>(q1.begin() + 5, q1.begin() + 10), letters(key(1), 6));
    EXPECT_EQ(q1[11], "");  // every taker right: nothing to correlate
    // A letter and its Enter are two keys at one second each; question 3 below took the Enter
    // alone, hence 1.0.
    EXPECT_EQ(q1[12], "2.0");
    EXPECT_EQ(q2[4], "0.000");
    EXPECT_EQ(std::vector<std::string>(q2.begin() + 5, q2.begin() + 10), letters(wrong(2), 6));
    EXPECT_EQ(q3[4], "0.000");
    EXPECT_EQ(q3[10], "6");
    EXPECT_EQ(q3[12], "1.0");
    EXPECT_EQ(q4[4], "0.500");
    // The three who have question 4 right total 12 and the others at most 4, so the correlation is
    // strongly positive. Question 5 reverses the groups. Only a bound is checked, not the exact
    // coefficient.
    EXPECT_GT(std::stod(q4[11]), 0.5);
    EXPECT_EQ(q5[4], "0.500");
    EXPECT_LT(std::stod(q5[11]), -0.5);
    // The sheet was handed in before question 38 was reached, and that still counts as omitted for
    // all six.
    EXPECT_EQ(itemRow(report.items, 38)[10], "6");  // never answered

    const auto rows = tableRows(report.index);
    EXPECT_TRUE(hasRow(rows, "I|1|Sentence Completion|6|1.00||almost everyone right"));
    EXPECT_TRUE(hasRow(rows, "I|2|Sentence Completion|6|0.00||almost everyone wrong"));
    bool negative = false;
    // The prefix ends in the minus sign, so the sign is checked while the digits after it stay
    // free.
    for (const std::string& row : rows)
        negative |= row.rfind("I|5|Sentence Completion|6|0.50|-", 0) == 0 &&
                    row.find("|discriminates negatively") != std::string::npos;
    EXPECT_TRUE(negative);
    // hasRow compares whole rows, so this rules out only a row for question 4 whose last two cells
    // are both blank.
    EXPECT_FALSE(hasRow(rows, "I|4|Sentence Completion|6|0.50||"));

    // Four takers are too few for a discrimination.
    const Report few =
        makeReport(work.path(), {journals[0], journals[1], journals[3], journals[4], fixtureBase()}, "few");
    ASSERT_EQ(few.status, 0) << few.err;
    EXPECT_EQ(itemRow(few.items, 4)[3], "4");
    // Two strong and two weak students still split on question 4, so the blank comes from the
    // number of takers and not from equal answers.
    EXPECT_EQ(itemRow(few.items, 4)[11], "");
}

TEST(ReportClass, JournalsThatCannotBeReadAreNamedAndTheOthersReported) {
    TempDir work;
    const std::string& w = work.path();
    const Recorded good = record(w, "good", timedTest(fixtureKeys()) + entry("0") + entry("0"));
    ASSERT_EQ(good.run.status, kStatusMenuEnd) << good.run.err;
    // Input that ends on the second sheet leaves the session unfinished.
    const Recorded unfinished = record(w, "unfinished", entry("2") + sheetEntries(fixture::answerKey(1)) + entry("A"));
    ASSERT_EQ(unfinished.run.status, kStatusEndOfInput);
    // F10 on the third sheet ends the session there.
    const Recorded quit = record(w, "quit", entry("2") + repeat(F4, 2) + entry("A") + F10);
    ASSERT_EQ(quit.run.status, kStatusF10);
    std::string bytes = readWholeFile(good.path);
    // Flipping one bit always changes the byte and keeps the length, so the file is damaged in the
    // middle rather than cut short.
    bytes[bytes.size() / 2] ^= 0x40;
    writeWholeFile(w + "/damaged.journal", bytes);
    writeWholeFile(w + "/foreign.journal", "Dear teacher, here is my test.\n");
    writeWholeFile(w + "/empty.journal", "");
    const Recorded other = record(w, "other", entry("0"), 0, false, KV_COURSE_BUILT);
    ASSERT_EQ(other.run.status, kStatusMenuEnd) << other.run.err;
    // Whole and sound, but keys alone: the course reads the clock first.
    pc::JournalIdentity identity;
    std::string error, made;
    // The identity is taken from the same course and version, so that the handmade journal is
    // turned down for its contents and not as another course's.
    ASSERT_TRUE(pc::courseIdentity(fixtureBase(), kvplay::kVersion, identity, error)) << error;
    // The sink appends each block to the string passed as its context pointer. That string has to
    // outlive the journal, and it is read only after closeJournal.
    const pc::JournalSink sink{[](void* to, const std::uint8_t* b, std::size_t n, bool) {
                                   static_cast<std::string*>(to)->append(reinterpret_cast<const char*>(b), n);
                                   return true;
                               },
                               nullptr, &made};
    ASSERT_TRUE(pc::startJournal(identity, pc::DateTime{2026, 1, 5, 9, 0, 0, 0}, sink));
    for (char k : entry("2")) pc::journal::recordKey(static_cast<std::uint8_t>(k));
    pc::closeJournal();
    writeWholeFile(w + "/handmade.journal", made);

    // Bad journals stand between and after good ones, so a reader that gave up at the first bad
    // one would lose rows counted below.
    const std::vector<std::string> args = {quit.path,
                                           good.path,
                                           unfinished.path,
                                           w + "/damaged.journal",
                                           w + "/foreign.journal",
                                           w + "/empty.journal",
                                           other.path,
                                           w + "/missing.journal",
                                           w + "/handmade.journal",
                                           fixtureBase()};
    const Report report = makeReport(w, args);
    ASSERT_EQ(report.status, 0) << report.err;
    // Each message is searched for anywhere in the error output, so their order is not fixed. For
    // the damaged journal the byte offset is left open.
    for (const std::string& line :
         {w + "/damaged.journal is damaged at byte ", w + "/foreign.journal is not a kvplay journal",
          w + "/empty.journal is empty", other.path + " is the journal of course KV12, not of KVFIX",
          w + "/missing.journal cannot be read: No such file or directory",
          w + "/handmade.journal does not fit this course"})
        EXPECT_NE(report.err.find("kvplay: " + line), std::string::npos) << line << "\n" << report.err;
    int goodRows = 0, unfinishedRows = 0, quitRows = 0;
    for (const auto& row : csvRows(report.answers)) {
        // The first column is the journal's path, and each comparison adds 0 or 1; the header row
        // matches none of them.
        goodRows += row[0] == good.path;
        unfinishedRows += row[0] == unfinished.path;
        quitRows += row[0] == quit.path;
    }
    // Six sections of 38, 25, 30, 38, 25 and 30 questions make 186 rows.
    EXPECT_EQ(goodRows, 186);
    EXPECT_EQ(quitRows, 38 + 25);  // the two sheets handed in
    EXPECT_NE(report.index.find("Unfinished: the run stopped in Section III - Quantitative, before it was handed in"),
              std::string::npos);
    EXPECT_EQ(unfinishedRows, 38);  // Section I was handed in; Section II was not
    EXPECT_NE(report.index.find("Unfinished: the run stopped in Section II - Analytical, before it was handed in"),
              std::string::npos);
    // The page does show the sheet in progress: one right answer and 24 omitted make its 25
    // questions, though answers.csv has no rows for it.
    EXPECT_TRUE(hasRow(tableRows(report.index), "Section II - Analytical (not handed in)|1|0|24|0:00"));
    // One page that needs nothing else: no script, nothing fetched; US Letter.
    for (const char* absent : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_EQ(report.index.find(absent), std::string::npos) << absent;
    EXPECT_NE(report.index.find("@page { size: letter;"), std::string::npos);

    // One journal at a time in this process gives the very same files.
    std::vector<std::string> serial = {"--jobs=1"};
    // The option goes in front so that the course stays last.
    serial.insert(serial.end(), args.begin(), args.end());
    const Report alone = makeReport(w, serial, "alone");
    // Whole files are compared, so neither the order in which journals are finished nor the name
    // of the output folder may show in them.
    EXPECT_EQ(alone.index, report.index);
    EXPECT_EQ(alone.answers, report.answers);
    EXPECT_EQ(alone.items, report.items);
}

TEST(ReportClass, NothingToReportOrNowhereToWriteItIsStatusTwo) {
    TempDir work;
    const std::string& w = work.path();
    writeWholeFile(w + "/foreign.journal", "not a journal");
    const Report none = makeReport(w, {w + "/foreign.journal", fixtureBase()});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("kvplay: no journal could be read: no report is written"), std::string::npos) << none.err;
    // A failed report must not leave an empty folder behind.
    EXPECT_FALSE(std::filesystem::exists(w + "/report"));

    std::filesystem::create_directories(w + "/data/kvplay");
    // With the course as the only argument, makeReport names no journal and the player turns to
    // the data folder, which exists but is empty here.
    const Report empty = makeReport(w, {fixtureBase()});
    EXPECT_EQ(empty.status, 2);
    // The whole error output is compared, so any further message would fail the test.
    EXPECT_EQ(empty.err, "kvplay: no finished journal of KVFIX in " + w + "/data/kvplay\n");

    const Recorded good = record(w, "good", timedTest(noResponses()) + entry("0") + entry("0"));
    // A plain file where a folder is needed makes the path impossible to create, whatever the
    // user's permissions.
    writeWholeFile(w + "/file", "");
    const Report unwritable = makeReport(w, {good.path, fixtureBase()}, "file/report");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("kvplay: cannot write " + w + "/file/report/"), std::string::npos) << unwritable.err;
}

// With no journal named, the report is the student's own: every finished
// journal in the data folder, with the scaled scores over the attempts.
TEST(ReportClass, WithNoJournalNamedTheDataFoldersFinishedJournalsAreTheHistory) {
    TempDir work;
    const std::string folder = work.path() + "/data/kvplay";
    std::filesystem::create_directories(folder);
    SectionResponses better = noResponses();
    better[1] = fixture::answerKey(1);
    // Passing the data folder as the work folder puts the journals where the report will look for
    // them, under the names given here.
    record(folder, "KVFIX.first", timedTest(noResponses()) + entry("0") + entry("0"));
    record(folder, "KVFIX.second", timedTest(better) + entry("0") + entry("0"));
    // Without the two closing "0" entries the input ends before the player is left through its
    // menus.
    record(folder, "KVFIX", timedTest(better));  // a session still going on: not in the history
    const Report report = makeReport(work.path(), {fixtureBase()});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.index.find("Your scaled scores over the attempts"), std::string::npos);
    const auto rows = tableRows(report.index);
    EXPECT_TRUE(hasRow(rows, "1|" + folder + "/KVFIX.first.journal|2026-01-05 09:00|VS0|QS0|AS0"));
    EXPECT_TRUE(hasRow(rows, "2|" + folder + "/KVFIX.second.journal|2026-01-05 09:00|VS38|QS0|AS0"));
    // The third journal is missing from both numbers, so it is passed over and not counted as one
    // that failed.
    EXPECT_EQ(report.out, work.path() + "/report/index.html: 2 attempts of 2 journals\n");
}

}  // namespace
}  // namespace e2e::report
