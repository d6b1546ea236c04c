// Where the player keeps its journal: in the user's data directory by default,
// one a course; none for a headless run on the virtual clock unless asked; an
// unfinished one kept aside (never overwritten) when a new run starts, a
// finished one kept as the last session.
#include "tests/e2e/e2e_test.h"
#include "tests/e2e/journal_player.h"

namespace e2e {
namespace {

using journal::PlayerRun;

class JournalFiles : public ::testing::Test {
  protected:
    TempDir work;
    std::string data = work.path() + "/data";
    std::string dir = data + "/kvplay";
    std::string session = dir + "/KVFIX.journal";

    PlayerRun run(std::vector<std::string> options, const std::string& keys) {
        options.insert(options.begin(), "--host=headless");
        return journal::runToEnd(work.path(), data, options, fixtureBase(), keys);
    }
    pc::JournalCheck check(const std::string& path) const { return journal::checkFile(path, fixtureBase()); }
    std::vector<std::string> files() const { return journal::fileNames(dir); }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
};

TEST_F(JournalFiles, AHeadlessRunOnTheVirtualClockKeepsNoneUnlessAsked) {
    EXPECT_EQ(run({"--clock=virtual"}, entry("0")).status, kStatusMenuEnd);
    EXPECT_FALSE(exists(data));
    EXPECT_EQ(run({"--no-journal"}, entry("0")).status, kStatusMenuEnd);
    EXPECT_FALSE(exists(data));
    const std::string named = work.path() + "/mine.journal";
    EXPECT_EQ(run({"--clock=virtual", "--journal=" + named}, entry("0")).status, kStatusMenuEnd);
    EXPECT_EQ(check(named).state, pc::JournalState::Finished);  // named: it stays where it is
    EXPECT_FALSE(exists(data));
}

TEST_F(JournalFiles, ANormalEndKeepsTheSessionAsTheLastFinishedOne) {
    for (int round = 1; round <= 2; ++round) {
        const PlayerRun ended = run({}, entry("0"));
        EXPECT_EQ(ended.status, kStatusMenuEnd);
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(files(), std::vector<std::string>{"KVFIX.last.journal"});  // one kept
        EXPECT_EQ(check(dir + "/KVFIX.last.journal").state, pc::JournalState::Finished);
    }
    EXPECT_EQ((std::filesystem::status(dir).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_all);  // the student's answers are the student's
}

TEST_F(JournalFiles, AnInterruptedRunIsResumedByDefaultAndKeptAsideByANewOne) {
    // Input ends at the main menu with "1" typed: the run is unfinished.
    PlayerRun cut = run({}, "1");
    EXPECT_EQ(cut.status, kStatusEndOfInput);
    EXPECT_EQ(check(session).state, pc::JournalState::Resumable);

    // --resume takes it up; the run then ends normally.
    PlayerRun resumed = run({"--resume"}, BACKSPACE + entry("0"));
    EXPECT_EQ(resumed.status, kStatusMenuEnd) << resumed.err;
    EXPECT_EQ(files(), std::vector<std::string>{"KVFIX.last.journal"});
    EXPECT_EQ(check(dir + "/KVFIX.last.journal").keys, 4);

    // Interrupted again, then a new run without --resume: the unfinished one
    // goes aside, under a name of its own, and one line says how to take it up.
    cut = run({"--clock=virtual", "--start=2026-03-02T10:20:30", "--journal=" + session}, "1");
    const PlayerRun fresh = run({}, entry("0"));
    EXPECT_EQ(fresh.status, kStatusMenuEnd);
    const std::string aside = dir + "/KVFIX.20260302-102030.journal";
    EXPECT_EQ(fresh.err, "kvplay: an unfinished session was kept in " + aside +
                             "; to resume it: kvplay --resume --journal=" + aside + " " + fixtureBase() + "\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"KVFIX.20260302-102030.journal", "KVFIX.last.journal"}));
    EXPECT_EQ(check(aside).keys, 1);
    resumed = run({"--resume", "--journal=" + aside}, BACKSPACE + entry("0"));
    EXPECT_EQ(resumed.status, kStatusMenuEnd) << resumed.err;
    EXPECT_EQ(check(aside).state, pc::JournalState::Finished);
}

TEST_F(JournalFiles, ResumingWithNothingToResumeSaysSo) {
    PlayerRun nothing = run({"--resume"}, "");
    EXPECT_EQ(nothing.status, kStatusOpenFailed);
    EXPECT_EQ(nothing.err,
              "kvplay: there is no unfinished session of KVFIX to resume (" + session + " does not exist)\n");
    run({}, entry("0"));
    const std::string last = dir + "/KVFIX.last.journal";
    nothing = run({"--resume", "--journal=" + last}, "");
    EXPECT_EQ(nothing.status, kStatusOpenFailed);
    EXPECT_EQ(nothing.err, "kvplay: " + last + " holds a session that has ended: there is nothing to resume\n");
    const PlayerRun contradiction = run({"--resume", "--no-journal"}, "");
    EXPECT_EQ(contradiction.status, kStatusOpenFailed);
    EXPECT_EQ(contradiction.err.rfind("kvplay: --resume needs the journal that --no-journal turns off\n", 0), 0u);
}

TEST_F(JournalFiles, AFileNamedThatIsNotAJournalIsNeverOverwritten) {
    const std::string notes = work.path() + "/notes.txt";
    writeWholeFile(notes, "my answers: ABCDE\n");
    const PlayerRun refused = run({"--journal=" + notes}, entry("0"));
    EXPECT_EQ(refused.status, kStatusOpenFailed);
    EXPECT_EQ(refused.err, "kvplay: " + notes +
                               " is not a kvplay journal: it is left as it is (name another with --journal=FILE)\n");
    EXPECT_EQ(readWholeFile(notes), "my answers: ABCDE\n");
}

}  // namespace
}  // namespace e2e
