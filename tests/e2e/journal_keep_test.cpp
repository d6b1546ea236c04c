// Whatever the student does, the test is kept: F10 leaves the session to be
// taken up again from just before it, --resume finds the newest session kept,
// --sessions lists them, and the journal's file is never anything but a
// regular file of ours (a device, a FIFO, the printer, a second player, a full
// disk or a file-size limit never costs the session or anything else).
#include <sys/file.h>
#include <sys/stat.h>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_test.h"
#include "tests/e2e/journal_player.h"

namespace e2e {
namespace {

using journal::PlayerRun;

// Into Section I, three answers, the time line shown.
const std::string kIntoTheSheet = entry("2") + entry("A") + entry("B") + entry("C") + entry("T");
// The rest of a short test: the sections handed in, the scores, the exit.
const std::string kToTheEnd = repeat(F4, 6) + allScores + entry("0") + entry("0");

class JournalKeep : public ::testing::Test {
  protected:
    TempDir work;
    std::string data = work.path() + "/data";
    std::string dir = data + "/kvplay";
    std::string session = dir + "/KVFIX.journal";
    std::string named = work.path() + "/run.journal";

    std::vector<std::string> options(std::vector<std::string> more = {},
                                     const std::string& start = "2026-01-05T09:00:00") const {
        std::vector<std::string> o = {"--host=headless", "--clock=virtual", "--key-seconds=7", "--start=" + start,
                                      "--printer=" + work.path() + "/printer.txt"};
        o.insert(o.end(), more.begin(), more.end());
        return o;
    }
    PlayerRun run(const std::vector<std::string>& o, const std::string& keys, const std::string& screens = "") {
        return journal::runToEnd(work.path(), data, o, fixtureBase(), keys, screens);
    }
    static pc::JournalCheck check(const std::string& path) { return journal::checkFile(path, fixtureBase()); }
    std::vector<std::string> files() const { return journal::fileNames(dir); }
    // A session left by F10 at the default place, started at `start`, with
    // `keys` before the F10.
    void leaveSession(const std::string& start, const std::string& keys) {
        std::filesystem::create_directories(dir);
        const PlayerRun left = run(options({"--journal=" + session}, start), keys + F10);
        ASSERT_EQ(left.status, kStatusF10) << left.err;
    }
};

TEST_F(JournalKeep, F10LeavesTheSessionAndAResumeGoesOnFromJustBeforeIt) {
    const PlayerRun whole = run(options({"--journal=" + named}), kIntoTheSheet + kToTheEnd, work.path() + "/whole");
    ASSERT_EQ(whole.status, kStatusMenuEnd) << whole.err;
    std::filesystem::remove(named);

    // F10 on the answer sheet: the program ends at once, as the course has it.
    const PlayerRun left = run(options({"--journal=" + named}), kIntoTheSheet + F10, work.path() + "/left");
    EXPECT_EQ(left.status, kStatusF10);
    EXPECT_EQ(left.err, "kvplay: your test is kept; to go on with it: kvplay --resume --journal=" + named + " " +
                            fixtureBase() + "\n");
    const pc::JournalCheck kept = check(named);
    EXPECT_EQ(kept.state, pc::JournalState::Resumable) << kept.problem;
    EXPECT_EQ(kept.keys, static_cast<int>(kIntoTheSheet.size()));  // the F10 is withdrawn

    // Twice in a row: resumed, F10 again, resumed again; then to the end.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const PlayerRun again =
            run(options({"--journal=" + named, "--resume"}), round == 1 ? F10 : kToTheEnd, work.path() + "/resumed");
        ASSERT_FALSE(again.screens.empty());
        // The first screen is the sheet as it stood before the F10.
        EXPECT_EQ(again.screens.front(), left.screens.back());
        if (round == 1) {
            EXPECT_EQ(again.status, kStatusF10);
            EXPECT_EQ(check(named).keys, static_cast<int>(kIntoTheSheet.size()));
            continue;
        }
        EXPECT_EQ(again.status, kStatusMenuEnd) << again.err;
        EXPECT_EQ(again.err, "");
        EXPECT_TRUE(journal::endsWith(whole.screens, again.screens));
        EXPECT_EQ(check(named).state, pc::JournalState::Finished);
    }
}

TEST_F(JournalKeep, ResumeTakesTheNewestKeptSessionWithAKeyAndSessionsListsThem) {
    // Three sessions kept aside by new runs, the middle one holding no key.
    leaveSession("2026-03-01T10:00:00", entry("2") + entry("A"));
    leaveSession("2026-03-02T10:00:00", "");  // F10 at once: nothing to keep
    leaveSession("2026-03-03T10:00:00", entry("2") + entry("A") + entry("B"));
    const PlayerRun fresh = run({"--host=headless"}, entry("0"));  // on the real clock: a journal by default
    ASSERT_EQ(fresh.status, kStatusMenuEnd);
    EXPECT_EQ(files(), (std::vector<std::string>{"KVFIX.20260301-100000.journal", "KVFIX.20260303-100000.journal",
                                                 "KVFIX.last.journal"}));

    const PlayerRun list = run({"--sessions"}, "");
    EXPECT_EQ(list.status, 0) << list.err;
    auto until = [&](const std::string& name) {
        char clock[8];
        const pc::DateTime t = check(dir + "/" + name).stopped;
        std::snprintf(clock, sizeof clock, "%02d:%02d", t.hour, t.minute);
        return std::string(clock);
    };
    EXPECT_EQ(list.out, " 1  Tue 3 Mar 2026 10:00 to " + until("KVFIX.20260303-100000.journal") +
                            "  Section I, question 3, 30 minutes left; 2 answers marked\n    " + dir +
                            "/KVFIX.20260303-100000.journal\n 2  Sun 1 Mar 2026 10:00 to " +
                            until("KVFIX.20260301-100000.journal") +
                            "  Section I, question 2, 30 minutes left; 1 answer marked\n    " + dir +
                            "/KVFIX.20260301-100000.journal\n" +
                            "kvplay --resume=N goes on with session N (--resume alone: the first).\n");

    // --resume alone: the newest, and it says which.
    const PlayerRun newest = run(options({"--resume"}), F10);
    EXPECT_EQ(newest.status, kStatusF10);
    EXPECT_EQ(newest.err.rfind("kvplay: going on with the session of Tue 3 Mar 2026 10:00 kept in " + dir +
                                   "/KVFIX.20260303-100000.journal\n",
                               0),
              0u)
        << newest.err;
    // --resume=2 and --resume=FILE pick one; a number not in the list is said.
    const PlayerRun second = run(options({"--resume=2"}), entry("B") + repeat(F4, 6) + entry("0") + entry("0"));
    EXPECT_EQ(second.status, kStatusMenuEnd) << second.err;
    EXPECT_EQ(check(dir + "/KVFIX.last.journal").keys, 4 + 2 + 12 + 4);
    const PlayerRun file = run(options({"--resume=" + dir + "/KVFIX.20260303-100000.journal"}), F10);
    EXPECT_EQ(file.status, kStatusF10) << file.err;
    const PlayerRun none = run(options({"--resume=7"}), "");
    EXPECT_EQ(none.status, kStatusOpenFailed);
    EXPECT_EQ(none.err, "kvplay: there is no kept session 7 of KVFIX (kvplay --sessions lists them)\n");
}

TEST_F(JournalKeep, OfTheSetAsideSessionsTheNewestTwentyAreKept) {
    std::filesystem::create_directories(dir);
    const std::string one = entry("2") + entry("A");
    for (int day = 1; day <= 22; ++day) {
        char start[32];
        std::snprintf(start, sizeof start, "2026-04-%02dT08:00:00", day);
        leaveSession(start, one);
    }
    run({"--host=headless"}, entry("0"));  // sets the last one aside, and prunes
    const std::vector<std::string> names = files();
    ASSERT_EQ(names.size(), 21u);  // twenty, and the last finished one
    EXPECT_EQ(names.front(), "KVFIX.20260403-080000.journal");
    EXPECT_EQ(names[19], "KVFIX.20260422-080000.journal");
}

// A journal path that is not a regular file: one line, status 2, nothing
// read, unlinked or replaced, and no screen shown.
TEST_F(JournalKeep, OnlyARegularFileIsTakenForAJournal) {
    const std::string fifo = work.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = work.path() + "/folder";
    std::filesystem::create_directories(folder);
    const std::string link = work.path() + "/link.journal";
    std::filesystem::create_symlink(named, link);
    const struct {
        std::string path, kind;
    } cases[] = {{"/dev/null", "a character device"},
                 {"/dev/zero", "a character device"},
                 {fifo, "a FIFO"},
                 {folder, "a folder"},
                 {link, "a symbolic link"}};
    for (const auto& c : cases) {
        for (const bool resume : {false, true}) {
            SCOPED_TRACE(c.path + (resume ? " --resume" : ""));
            std::vector<std::string> o = options({"--journal=" + c.path});
            if (resume) o.push_back("--resume");
            const PlayerRun refused = run(o, entry("0"), work.path() + "/screens");
            EXPECT_EQ(refused.status, kStatusOpenFailed);
            EXPECT_EQ(refused.err,
                      "kvplay: " + c.path + " is " + c.kind +
                          ", not a journal file: it is left as it is (name another with --journal=FILE)\n");
            EXPECT_TRUE(refused.screens.empty());
        }
    }
    struct stat info;
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(std::filesystem::exists(named));  // the link's target was never made
}

TEST_F(JournalKeep, ThePrinterNeverWritesIntoAJournal) {
    const std::string printScores = kIntoTheSheet + repeat(F4, 6) + entry("1") + SPACE;
    for (const bool ownJournal : {true, false}) {
        SCOPED_TRACE(ownJournal ? "the run's own journal" : "another journal");
        const std::string other = work.path() + "/other.journal";
        std::filesystem::remove(named);
        if (!ownJournal) {
            run(options({"--journal=" + other}), entry("2") + F10);
            ASSERT_EQ(check(other).state, pc::JournalState::Resumable);
        }
        const std::string before = ownJournal ? "" : readWholeFile(other);
        std::vector<std::string> o = options({"--journal=" + named, "--printer=" + (ownJournal ? named : other)});
        const PlayerRun printed = run(o, printScores + F10);
        EXPECT_EQ(printed.status, kStatusF10);
        EXPECT_NE(
            printed.err.find("print screen: will not write " + (ownJournal ? named : other) + ": a kvplay journal"),
            std::string::npos)
            << printed.err;
        const pc::JournalCheck c = check(named);
        EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
        if (!ownJournal) {
            EXPECT_EQ(readWholeFile(other), before);
        }
    }
}

// Two players started at once on one journal, many times: exactly one plays
// with it, the other is refused, and the journal at the path is the one that
// played (never a file the winner writes after it was unlinked).
TEST_F(JournalKeep, TwoPlayersAtOnceNeverShareOrLoseTheJournal) {
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        std::filesystem::remove(named);
        if (trial % 2 == 1) run(options({"--journal=" + named}), entry("2") + F10);  // an unfinished one there
        pid_t pids[2];
        int inputs[2];
        for (int i = 0; i < 2; ++i) {
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            const std::string own = work.path() + "/p" + std::to_string(i);
            std::filesystem::create_directories(own);
            pids[i] = journal::spawnPlayer(own, data, options({"--journal=" + named}), fixtureBase(), fds[0]);
            ::close(fds[0]);
            inputs[i] = fds[1];
        }
        // Each either ends (refused) or waits for its first key.
        int status[2] = {-1, -1};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (bool settled = false; !settled && std::chrono::steady_clock::now() < deadline;) {
            settled = true;
            for (int i = 0; i < 2; ++i) {
                int wait = 0;
                if (status[i] < 0 && ::waitpid(pids[i], &wait, WNOHANG) == pids[i]) status[i] = WEXITSTATUS(wait);
                settled = settled && (status[i] >= 0 || journal::waitingForKey(pids[i]));
            }
            if (!settled) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        int playing = -1, refused = 0;
        for (int i = 0; i < 2; ++i) {
            if (status[i] < 0) {
                playing = i;
                ASSERT_EQ(::write(inputs[i], "1", 1), 1);  // a key only the player that plays gets
            }
            if (status[i] == kStatusOpenFailed) ++refused;
        }
        ASSERT_NE(playing, -1) << "neither plays";
        EXPECT_EQ(refused, 1);
        const std::string err = readWholeFile(work.path() + "/p" + std::to_string(1 - playing) + "/err.txt");
        EXPECT_NE(err.find("another kvplay is playing with the journal " + named), std::string::npos) << err;
        for (int i = 0; i < 2; ++i) ::close(inputs[i]);
        int wait = 0;
        ::waitpid(pids[playing], &wait, 0);
        EXPECT_EQ(WEXITSTATUS(wait), kStatusEndOfInput);
        const pc::JournalCheck c = check(named);
        EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
        EXPECT_EQ(c.keys, 1);
    }
}

// A journal that cannot grow (a file-size limit, a full file system): the run
// goes on to its end, the journal keeps what it had, and the student is told.
TEST_F(JournalKeep, AJournalThatStopsWritingIsSaidAndTheRunGoesOn) {
    const std::string keys = kIntoTheSheet + repeat(entry("D"), 200) + kToTheEnd;
    const PlayerRun whole = run(options({"--no-journal"}), keys);
    ASSERT_EQ(whole.status, kStatusMenuEnd);
    const std::string limited = work.path() + "/limited";
    std::filesystem::create_directories(limited);
    const std::string mount = "mount -t tmpfs -o size=4k none " + limited;
    struct Case {
        std::string name, wrapper, reason;
    };
    std::vector<Case> cases = {{"ulimit -f", "sh -c 'ulimit -f 1 && exec \"$0\" \"$@\"'", "File too large"}};
    if (std::system(("unshare --user --map-root-user --mount sh -c '" + mount + "' 2>/dev/null").c_str()) == 0)
        cases.push_back({"full file system",
                         "unshare --user --map-root-user --mount sh -c '" + mount + " && exec \"$0\" \"$@\"'",
                         "No space left on device"});
    else
        std::printf("the full file system is not tried: no user namespace to mount a small one in\n");
    writeWholeFile(work.path() + "/keys.bin", keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string journalFile = limited + "/run.journal";
        std::string command = "XDG_DATA_HOME=" + data + " " + c.wrapper + " " + KV_PLAYER;
        for (const std::string& o : options({"--journal=" + journalFile})) command += " '" + o + "'";
        command += " '" + fixtureBase() + "' < " + work.path() + "/keys.bin > " + work.path() + "/out.txt 2> " +
                   work.path() + "/err.txt; echo $? > " + work.path() + "/status";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(readWholeFile(work.path() + "/status"), "1\n");
        EXPECT_EQ(readWholeFile(work.path() + "/out.txt"), whole.out);
        EXPECT_EQ(readWholeFile(work.path() + "/err.txt"),
                  "kvplay: the journal stopped writing (" + c.reason +
                      "): what you do from here on is not kept\nkvplay: your test up to where the journal stopped "
                      "is kept; to go on from there: kvplay --resume --journal=" +
                      journalFile + " " + fixtureBase() + "\n");
        if (c.name == "ulimit -f") {
            // What it kept before it stopped can be taken up again.
            const pc::JournalCheck kept = check(journalFile);
            EXPECT_EQ(kept.state, pc::JournalState::Resumable) << kept.problem;
            EXPECT_GT(kept.keys, 10);
            std::filesystem::remove(journalFile);
        }
    }
}

// What cannot be made or opened is said with the real cause, as the student
// (not root) meets it: a data folder that cannot be written, a journal that
// cannot be read.
TEST_F(JournalKeep, AJournalThatCannotBeMadeOrOpenedSaysTheRealCause) {
    if (::geteuid() != 0 || !std::filesystem::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to play as another user";
    namespace fs = std::filesystem;
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(work.path(), open);
    const std::string course = work.path() + "/course";
    fs::create_directories(course);
    fs::permissions(course, open);
    for (const char* extension : {".CFG", ".FRM", ".IND"}) {
        fs::copy_file(fixtureBase() + extension, course + "/KVFIX" + extension);
        fs::permissions(course + "/KVFIX" + extension, fs::perms::owner_read | fs::perms::owner_write |
                                                           fs::perms::group_read | fs::perms::others_read);
    }
    const std::string folder = work.path() + "/ro/kvplay", locked = folder + "/locked.journal";
    fs::create_directories(folder);
    fs::permissions(work.path() + "/ro", open);
    fs::permissions(folder, open);
    writeWholeFile(locked, "KVJOURNL");
    auto asNobody = [&](const std::string& options) {
        const std::string err = work.path() + "/nobody.err";
        const int status = std::system(("XDG_DATA_HOME=" + work.path() +
                                        "/ro setpriv --reuid=65534 --regid=65534 "
                                        "--clear-groups " KV_PLAYER " --host=headless " +
                                        options + " " + course + "/KVFIX < /dev/null 2> " + err)
                                           .c_str());
        return std::make_pair(WEXITSTATUS(status), readWholeFile(err));
    };
    const auto made = asNobody("");
    EXPECT_EQ(made.first, kStatusEndOfInput);
    EXPECT_EQ(
        made.second.rfind(
            "kvplay: no journal is kept: cannot make the journal " + folder + "/KVFIX.journal: Permission denied\n", 0),
        0u)
        << made.second;
    const auto opened = asNobody("--journal=" + locked);
    EXPECT_EQ(opened.first, kStatusOpenFailed);
    EXPECT_EQ(opened.second, "kvplay: cannot open " + locked + ": Permission denied\n");
}

TEST_F(JournalKeep, ATerminationSignalSaysTheTestIsKept) {
    PlayerRun killed;
    ASSERT_TRUE(journal::runAndKill(work.path(), data, options({"--journal=" + named}), fixtureBase(), kIntoTheSheet,
                                    named, static_cast<int>(kIntoTheSheet.size()), true, "", &killed));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid =
        journal::spawnPlayer(work.path(), data, options({"--journal=" + named, "--resume"}), fixtureBase(), fds[0]);
    ::close(fds[0]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!journal::waitingForKey(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, SIGTERM);
    const PlayerRun ended = journal::collect(pid, work.path(), "");
    ::close(fds[1]);
    EXPECT_EQ(ended.signal, SIGTERM);
    EXPECT_EQ(ended.err, "kvplay: your test is kept; to go on with it: kvplay --resume --journal=" + named + " " +
                             fixtureBase() + "\n");
    EXPECT_EQ(check(named).state, pc::JournalState::Resumable);
}

}  // namespace
}  // namespace e2e
