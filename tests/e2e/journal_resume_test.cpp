// An interrupted run resumed from its journal: the player killed with SIGKILL
// at many points of the timed test, of a review and of a practice, then
// started with --resume and the rest of the keys. Every screen after the
// resume, the score lists and strengths among them, and the output and status
// at the end must be those of the same run never interrupted.
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_test.h"
#include "tests/e2e/journal_player.h"

namespace e2e {
namespace {

using journal::PlayerRun;

// The timed test with the time line shown, a jump to page 2 and back, an
// answer changed and the pointer moved, then the scores and the strengths.
std::string timedScript() {
    std::string script = entry("2") + entry("T");
    script += entry("A") + entry("B") + entry("25") + entry("C") + entry("3") + entry("D") + SPACE + SPACE + ENTER +
              entry("4") + entry("E");
    for (int section = 1; section <= 6; ++section) script += sheetEntries(fixtureKeys()[section].substr(0, 24));
    return script + allScores + allStrengths + entry("0") + entry("0");
}

// The timed test answered wrongly, then the review of a verbal and of a
// quantitative section (with its figures).
std::string reviewScript() {
    return timedTest(fixtureWrong()) + entry("3") + entry("1") + repeat(ENTER, 100) + entry("3") + repeat(ENTER, 100) +
           entry("0") + entry("0") + entry("0");
}

// The practice of a verbal and of a quantitative section.
std::string practiceScript() {
    std::string script = entry("1");
    for (int section : {1, 3}) {
        script += entry(std::to_string(section));
        for (int q = 1; q <= fixture::kItems[section]; ++q)
            script += entry(std::string(1, "ABCDE"[q % 5])) + repeat(ENTER, 4);
        script += ENTER;
    }
    return script + entry("0") + entry("0");
}

class JournalResume : public ::testing::Test {
  protected:
    TempDir work;
    std::string data = work.path() + "/data";
    std::string journalPath = work.path() + "/run.journal";

    std::vector<std::string> options(const std::string& start = "2026-01-05T09:00:00") const {
        return {"--host=headless",
                "--clock=virtual",
                "--key-seconds=7",
                "--start=" + start,
                "--printer=" + work.path() + "/printer.txt",
                "--journal=" + journalPath};
    }
    std::vector<std::string> resumeOptions(const std::string& start = "2026-01-05T09:00:00") const {
        std::vector<std::string> o = options(start);
        o.push_back("--resume");
        return o;
    }
    pc::JournalCheck journal() const {
        pc::JournalIdentity identity;
        std::string error;
        pc::courseIdentity(fixtureBase(), kvplay::kVersion, identity, error);
        const std::string bytes = readWholeFile(journalPath);
        return pc::checkJournal(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), identity);
    }
    PlayerRun whole(const std::string& script) {
        std::filesystem::remove(journalPath);
        PlayerRun run = journal::runToEnd(work.path(), data, options(), fixtureBase(), script, work.path() + "/whole");
        EXPECT_EQ(run.status, kStatusMenuEnd) << run.err;
        return run;
    }
    // Kills a run of `script` once it has read `count` keys; returns the keys
    // its journal holds.
    int kill(const std::string& script, int count, bool atRest, PlayerRun* killed = nullptr) {
        std::filesystem::remove(journalPath);
        EXPECT_TRUE(journal::runAndKill(work.path(), data, options(), fixtureBase(), script, journalPath, count, atRest,
                                        killed != nullptr ? work.path() + "/killed" : "", killed))
            << count;
        const pc::JournalCheck c = journal();
        EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
        return c.keys;
    }
    PlayerRun resume(const std::string& script, int from, const std::string& start = "2026-01-05T09:00:00") {
        return journal::runToEnd(work.path(), data, resumeOptions(start), fixtureBase(),
                                 script.substr(static_cast<std::size_t>(from)), work.path() + "/resumed");
    }

    // Kills the run at each of `points` (alternately at rest and busy) and
    // resumes it: the screens from the resume on are the last ones of the
    // whole run, and it ends as the whole run did.
    void killAndResumeAt(const std::string& script, const std::vector<int>& points) {
        const PlayerRun full = whole(script);
        ASSERT_FALSE(full.screens.empty());
        bool atRest = true;
        for (int point : points) {
            SCOPED_TRACE("killed after key " + std::to_string(point) + (atRest ? ", waiting" : ", busy"));
            const int read = kill(script, point, atRest);
            if (atRest) {
                EXPECT_EQ(read, point);
            }
            const PlayerRun resumed = resume(script, read);
            EXPECT_EQ(resumed.status, full.status) << resumed.err;
            EXPECT_EQ(resumed.err, "");
            EXPECT_EQ(resumed.out, full.out);
            ASSERT_FALSE(resumed.screens.empty());
            EXPECT_TRUE(journal::endsWith(full.screens, resumed.screens)) << "first screen after the resume:\n"
                                                                          << resumed.screens.front() << "\nlast:\n"
                                                                          << resumed.screens.back();
            EXPECT_EQ(readWholeFile(resumed.screenDir + "/00001.png"),
                      readWholeFile(full.screenDir + "/" + pngName(full.screens.size() - resumed.screens.size())));
            EXPECT_EQ(journal().state, pc::JournalState::Finished);
            atRest = !atRest;
        }
    }

    // The line after an F10: the session is kept.
    std::string keptAfterF10() const {
        return "kvplay: your test is kept; to go on with it: kvplay --resume --journal=" + journalPath + " " +
               fixtureBase() + "\n";
    }

    static std::string pngName(std::size_t index) {
        char name[16];
        std::snprintf(name, sizeof name, "%05zu.png", index + 1);
        return name;
    }
    static int firstZeroAfter(const std::string& script, std::size_t from) {
        return static_cast<int>(script.find('\0', from));
    }
};

TEST_F(JournalResume, KilledAnywhereInTheTimedTestItResumesToTheSameScreensAndScores) {
    const std::string script = timedScript();
    const int size = static_cast<int>(script.size());
    // The first menu, the time line, the page change, half-way through an F4
    // (its 0 read, its scan code not yet), later sections, the score lists and
    // the strengths.
    killAndResumeAt(script, {1, 4, 12, 16, firstZeroAfter(script, 20) + 1, size / 3, size / 2, 2 * size / 3, size - 16,
                             size - 6, size - 2});
}

TEST_F(JournalResume, KilledAnywhereInAReviewItResumesToTheSameScreens) {
    const std::string script = reviewScript();
    const int review = static_cast<int>(timedTest(fixtureWrong()).size());
    killAndResumeAt(script, {review + 2, review + 5, review + 30, review + 99, review + 104, review + 150});
}

TEST_F(JournalResume, KilledAnywhereInAPracticeItResumesToTheSameScreens) {
    const std::string script = practiceScript();
    const int size = static_cast<int>(script.size());
    killAndResumeAt(script, {2, 4, 7, 30, size / 2, size / 2 + 3, size - 10});
}

TEST_F(JournalResume, ResumedTwiceInARowItStillEndsAsTheWholeRun) {
    const std::string script = timedScript();
    const PlayerRun full = whole(script);
    const int first = kill(script, 40, true);
    ASSERT_EQ(first, 40);
    // The second run replays the first and is killed in its turn, busy.
    ASSERT_TRUE(journal::runAndKill(work.path(), data, resumeOptions(), fixtureBase(), script.substr(40, 80),
                                    journalPath, 70, false));
    const pc::JournalCheck second = journal();
    ASSERT_EQ(second.state, pc::JournalState::Resumable) << second.problem;
    ASSERT_GE(second.keys, 70);
    const PlayerRun resumed = resume(script, second.keys);
    EXPECT_EQ(resumed.status, kStatusMenuEnd) << resumed.err;
    EXPECT_TRUE(journal::endsWith(full.screens, resumed.screens));
    EXPECT_EQ(journal().keys, static_cast<int>(script.size()));
}

TEST_F(JournalResume, TheTimeLeftAfterAResumeIsTheTimeLeftAtTheKill) {
    // Thirty keys into Section I at seven seconds a key: a little over three
    // minutes gone, 27 shown. Then one more entry, in a run never interrupted.
    const std::string script = timedScript();
    std::filesystem::remove(journalPath);
    const PlayerRun uninterrupted =
        journal::runToEnd(work.path(), data, options(), fixtureBase(), script.substr(0, 32), work.path() + "/whole");
    ASSERT_EQ(uninterrupted.status, kStatusEndOfInput);
    const std::string afterEntry = uninterrupted.screens.back();
    EXPECT_EQ(rowText(afterEntry, 3, 0, 19), " TIME REMAINING: 27");

    PlayerRun killed;
    ASSERT_EQ(kill(script, 30, true, &killed), 30);
    const std::string atKill = killed.screens.back();
    EXPECT_EQ(rowText(atKill, 3, 0, 19), " TIME REMAINING: 27");
    const std::string bytes = readWholeFile(journalPath);
    // Resumed a day later on the virtual clock, and on the host's clock: the
    // clock goes on from the journal's last time either way.
    for (const bool hostClock : {false, true}) {
        SCOPED_TRACE(hostClock ? "on the host's clock" : "on the virtual clock, a day later");
        writeWholeFile(journalPath, bytes);
        std::vector<std::string> o = resumeOptions("2026-01-06T15:30:00");
        if (hostClock) o = {"--host=headless", "--journal=" + journalPath, "--resume"};
        const PlayerRun resumed =
            journal::runToEnd(work.path(), data, o, fixtureBase(), script.substr(30, 2), work.path() + "/resumed");
        ASSERT_EQ(resumed.screens.size(), 3u) << resumed.err;  // at the kill, the letter typed, the entry made
        EXPECT_EQ(resumed.screens.front(), atKill);            // shown at once, as it was
        if (hostClock) {
            EXPECT_EQ(rowText(resumed.screens.back(), 3), rowText(afterEntry, 3)) << resumed.screens.back();
        } else {
            EXPECT_EQ(resumed.screens.back(), afterEntry);
        }
    }
}

TEST_F(JournalResume, ACutOrForeignJournalIsNeverReplayedIntoAWrongState) {
    const std::string script = timedScript();
    ASSERT_EQ(kill(script, 24, true), 24);
    const std::string bytes = readWholeFile(journalPath);
    const std::size_t header = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
    const std::size_t second = header + 6 + static_cast<unsigned char>(bytes[header + 1]);  // the second record
    const struct {
        const char* what;
        std::function<std::string(std::string)> change;
        std::string said;
    } cases[] = {
        {"a flipped byte",
         [&](std::string b) {
             b[second + 3] ^= 4;
             return b;
         },
         "kvplay: " + journalPath + " is damaged at byte " + std::to_string(second) + "\n"},
        {"an unknown version",
         [](std::string b) {
             b[8] = 9;
             return b;
         },
         "kvplay: " + journalPath + " is a journal of version 9, and this kvplay reads version 1\n"},
        {"a cut header", [&](std::string b) { return b.substr(0, header - 1); },
         "kvplay: " + journalPath + " is cut short inside its header\n"},
        {"not a journal", [](std::string) { return std::string("ABCDE\n"); },
         "kvplay: " + journalPath + " is not a kvplay journal\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile(journalPath, c.change(bytes));
        const PlayerRun run = journal::runToEnd(work.path(), data, resumeOptions(), fixtureBase(), script.substr(24),
                                                work.path() + "/resumed");
        EXPECT_EQ(run.status, kStatusOpenFailed);
        EXPECT_EQ(run.err, c.said);
        EXPECT_TRUE(run.screens.empty());  // nothing replayed, nothing shown
    }

    // The journal of this course with other course data, and of another course.
    TempDir other;
    const std::string otherBase = fixture::writeCourse(other.path());
    std::string frames = readWholeFile(otherBase + ".FRM");
    frames[frames.find("FRAME 799")] = 'f';
    writeWholeFile(otherBase + ".FRM", frames);
    for (const char* extension : {".CFG", ".FRM", ".IND"})
        std::filesystem::copy_file(otherBase + extension, other.path() + "/OTHER" + extension);
    const struct {
        std::string base;
        std::string said;
    } foreign[] = {
        {otherBase, " was kept with other course files (KVFIX.FRM has changed since)\n"},
        {other.path() + "/OTHER", " is the journal of course KVFIX, not of OTHER\n"},
    };
    for (const auto& f : foreign) {
        SCOPED_TRACE(f.base);
        writeWholeFile(journalPath, bytes);
        const PlayerRun run =
            journal::runToEnd(work.path(), data, resumeOptions(), f.base, script.substr(24), work.path() + "/resumed");
        EXPECT_EQ(run.status, kStatusOpenFailed);
        EXPECT_EQ(run.err, "kvplay: " + journalPath + f.said);
        EXPECT_TRUE(run.screens.empty());
    }
}

TEST_F(JournalResume, CutAtEveryByteOfItsLastRecordsItResumesFromTheLastWholeOne) {
    // A short run: into Section I, then F10.
    const std::string script = entry("2") + entry("T") + entry("A") + entry("B") + entry("C") + F10;
    const PlayerRun full =
        journal::runToEnd(work.path(), data, options(), fixtureBase(), script, work.path() + "/whole");
    ASSERT_EQ(full.status, kStatusF10);
    ASSERT_EQ(kill(script, 8, true), 8);
    const std::string bytes = readWholeFile(journalPath);
    for (std::size_t size = bytes.size() - 45; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " of " + std::to_string(bytes.size()) + " bytes");
        writeWholeFile(journalPath, bytes.substr(0, size));
        const pc::JournalCheck cut = journal();
        ASSERT_EQ(cut.state, pc::JournalState::Resumable) << cut.problem;
        const PlayerRun resumed = resume(script, cut.keys);
        EXPECT_EQ(resumed.status, kStatusF10) << resumed.err;
        EXPECT_TRUE(journal::endsWith(full.screens, resumed.screens));
        EXPECT_EQ(resumed.err, (cut.wholeBytes == size
                                    ? ""
                                    : "kvplay: " + journalPath +
                                          " was cut short in its last record; it is resumed from the one before\n") +
                                   keptAfterF10());
    }
}

}  // namespace
}  // namespace e2e
