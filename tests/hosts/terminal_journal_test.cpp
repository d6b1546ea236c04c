// The journal in the terminal host: kvplay killed with SIGKILL in a terminal
// (tmux), in the answer sheet and in the middle of the pause before it, then
// started again with --resume. The terminal shows the same screen again, and
// the run goes on to the same scores as one never interrupted.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/test_support.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

// Every run of the player from this test program keeps its journals in a
// directory of the program's own, never in the user's.
[[maybe_unused]] const bool kJournalsKeptApart = [] {
    ::setenv("XDG_DATA_HOME", kvtest::makeTempDirectory().c_str(), 1);
    return true;
}();

#if KV_HAVE_TERMINAL_HOST

std::string run(const std::string& command) { return kvtest::commandOutput(command); }
bool succeeds(const std::string& command) { return kvtest::commandSucceeds(command); }

// One tmux server with one 80 x 25 window; each start runs kvplay in it anew
// through a script that records its pid and exit status.
class Terminal {
  public:
    explicit Terminal(std::string base) : dir_(kvtest::makeTempDirectory()), base_(std::move(base)) {
        const std::string type = succeeds("infocmp tmux-256color") ? "tmux-256color" : "screen-256color";
        tmux_ = "env -u TMUX TMUX_TMPDIR=" + dir_ + " tmux -u -f /dev/null -L kvplay-journal";
        run(tmux_ + " new-session -d -x 80 -y 25 -s kv 'exec sleep 600'");
        type_ = type;
    }
    ~Terminal() { run(tmux_ + " kill-server 2>/dev/null"); }

    void start(const std::string& options) {
        ::unlink((dir_ + "/status").c_str());
        kvtest::writeFile(dir_ + "/run.sh",
                          "#!/bin/sh\n"
                          "sh -c 'echo $$ > " +
                              dir_ + "/pid; exec env -u LC_ALL LANG=C.UTF-8 TERM=" + type_ +
                              " XDG_DATA_HOME=" + std::getenv("XDG_DATA_HOME") + " " + KV_PLAYER + " --host=terminal " +
                              options + " " + base_ + " 2> " + dir_ +
                              "/stderr'\n"
                              "echo $? > " +
                              dir_ + "/status.part && mv " + dir_ + "/status.part " + dir_ +
                              "/status\n"
                              "exec sleep 600\n");
        run(tmux_ + " respawn-pane -k -t kv 'sh " + dir_ + "/run.sh'");
    }
    void keys(const std::string& keys) const { run(tmux_ + " send-keys -t kv " + keys); }
    std::string screen() const { return run(tmux_ + " capture-pane -p -t kv"); }
    bool waitFor(const std::function<bool()>& done) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }
    bool waitForText(const std::string& text) const {
        return waitFor([&] { return screen().find(text) != std::string::npos; });
    }
    bool waitForScreen(const std::string& expected) const {
        return waitFor([&] { return screen() == expected; });
    }
    // Kills the player with SIGKILL (or `signal`); true once its end is recorded.
    bool kill(const std::string& signal = "KILL") const {
        const std::string pid = kvtest::readFileText(dir_ + "/pid");
        if (!succeeds("kill -" + signal + " " + pid)) return false;
        return waitFor([&] { return ::access((dir_ + "/status").c_str(), F_OK) == 0; });
    }
    bool ended() const { return ::access((dir_ + "/status").c_str(), F_OK) == 0; }
    std::string status() const {
        std::string s = kvtest::readFileText(dir_ + "/status");
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    std::string stderrText() const { return kvtest::readFileText(dir_ + "/stderr"); }

  private:
    std::string dir_, base_, tmux_, type_;
};

class TerminalJournal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!succeeds("command -v tmux"))
            GTEST_SKIP() << "tmux is not installed: the terminal host is not run in a terminal";
    }
    std::string course = e2e::fixture::writeCourse(kvtest::makeTempDirectory());
    std::string journal = kvtest::makeTempDirectory() + "/run.journal";
};

constexpr const char* kSheet = "Simulated Answer Sheet";
constexpr const char* kMenu = "FRAME 799 MAIN MENU";

// To the answer sheet, two answers and the time line.
void intoTheSheet(const Terminal& t) {
    t.keys("2 Enter");
    ASSERT_TRUE(t.waitForText(kSheet)) << t.screen();
    t.keys("A Enter B Enter T Enter");
    ASSERT_TRUE(t.waitForText("TIME REMAINING: 30")) << t.screen();
}

// From the sheet: the six sections closed with F4, then the first score list.
void toTheScores(const Terminal& t) {
    t.keys("Escape 4");
    ASSERT_TRUE(t.waitForText("SECTION II")) << t.screen();
    for (const char* title : {"SECTION III", "SECTION IV", "SECTION V", "SECTION VI", "FRAME 798"}) {
        t.keys("Escape 4");
        ASSERT_TRUE(t.waitForText(title)) << t.screen();
    }
    t.keys("1 Enter");
    ASSERT_TRUE(t.waitForText("FRAME 794")) << t.screen();
}

TEST_F(TerminalJournal, KilledInTheSheetItResumesOnTheSameScreenAndEndsWithTheSameScores) {
    // The run never interrupted. Both on the virtual clock, so that the six
    // sheets come without their pauses.
    Terminal whole(course);
    whole.start("--clock=virtual --no-journal");
    ASSERT_TRUE(whole.waitForText(kMenu)) << whole.screen();
    intoTheSheet(whole);
    const std::string sheet = whole.screen();
    toTheScores(whole);
    const std::string scores = whole.screen();

    Terminal t(course);
    t.start("--clock=virtual --journal=" + journal);
    ASSERT_TRUE(t.waitForText(kMenu)) << t.screen();
    intoTheSheet(t);
    ASSERT_EQ(t.screen(), sheet);
    ASSERT_TRUE(t.kill());
    EXPECT_EQ(t.status(), "137");

    t.start("--clock=virtual --resume --journal=" + journal);
    EXPECT_TRUE(t.waitForScreen(sheet)) << t.screen();
    toTheScores(t);
    EXPECT_EQ(t.screen(), scores);
    t.keys("Escape 0");  // F10
    ASSERT_TRUE(t.waitFor([&] { return t.ended(); }));
    EXPECT_EQ(t.status(), "0");
    // F10 keeps the session: one line says so once the terminal is back.
    EXPECT_EQ(t.stderrText(), "kvplay: your test is kept; to go on with it: kvplay --resume --journal=" + journal +
                                  " " + course + "\n");
}

TEST_F(TerminalJournal, KilledInThePauseBeforeTheSheetItResumesIntoTheSheet) {
    Terminal whole(course);
    whole.start("--no-journal");
    ASSERT_TRUE(whole.waitForText(kMenu)) << whole.screen();
    whole.keys("2 Enter");
    ASSERT_TRUE(whole.waitForText(kSheet)) << whole.screen();
    const std::string sheet = whole.screen();

    Terminal t(course);
    t.start("--journal=" + journal);
    ASSERT_TRUE(t.waitForText(kMenu)) << t.screen();
    t.keys("2 Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // well inside the one-second pause
    ASSERT_EQ(t.screen().find(kSheet), std::string::npos) << "the pause was over already";
    ASSERT_TRUE(t.kill());

    // Resumed twice: killed again in the rest of the pause, then to the sheet.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        t.start("--resume --journal=" + journal);
        if (round == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_TRUE(t.kill());
        }
    }
    EXPECT_TRUE(t.waitForScreen(sheet)) << t.screen();
    EXPECT_EQ(t.stderrText(), "");
}

// An interrupt (Ctrl-C), a termination or a hang-up ends the run by its signal;
// the terminal is given back and one line then says the test is kept.
TEST_F(TerminalJournal, AnEndBySignalGivesTheTerminalBackAndSaysTheTestIsKept) {
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        Terminal t(course);
        t.start("--clock=virtual --journal=" + journal);
        ASSERT_TRUE(t.waitForText(kMenu)) << t.screen();
        intoTheSheet(t);
        ASSERT_TRUE(t.kill(signal));
        EXPECT_EQ(t.status(), std::to_string(128 + (std::string(signal) == "INT"    ? 2
                                                    : std::string(signal) == "TERM" ? 15
                                                                                    : 1)));
        EXPECT_EQ(t.stderrText(), "kvplay: your test is kept; to go on with it: kvplay --resume --journal=" + journal +
                                      " " + course + "\n");
        EXPECT_EQ(t.screen().find(kSheet), std::string::npos) << "the terminal was not given back";
        std::filesystem::remove(journal);
    }
}

// F10 keeps the test; the next start offers it back on a screen of its own
// before the course: ENTER goes on with it where it stood, N starts afresh and
// keeps it aside, F10 quits and keeps it.
TEST_F(TerminalJournal, TheNextStartOffersTheTestBack) {
    const std::string data = std::string(std::getenv("XDG_DATA_HOME")) + "/kvplay";
    Terminal t(course);
    t.start("--clock=virtual");
    ASSERT_TRUE(t.waitForText(kMenu)) << t.screen();
    intoTheSheet(t);
    const std::string sheet = t.screen();
    t.keys("Escape 0");
    ASSERT_TRUE(t.waitFor([&] { return t.ended(); }));
    EXPECT_EQ(t.status(), "0");
    EXPECT_EQ(t.stderrText(), "kvplay: your test is kept; to go on with it: kvplay --resume " + course +
                                  " (kvplay alone offers it back)\n");

    for (const char* answer : {"F10", "Enter", "n"}) {
        SCOPED_TRACE(answer);
        t.start("--clock=virtual");
        ASSERT_TRUE(t.waitForText("You have an unfinished test")) << t.screen();
        const std::string offer = t.screen();
        EXPECT_NE(offer.find("Section I, question 3, 30 minutes left"), std::string::npos) << offer;
        EXPECT_NE(offer.find("2 marked"), std::string::npos) << offer;
        EXPECT_NE(offer.find("the time while no player ran does not count"), std::string::npos) << offer;
        t.keys(answer);
        if (std::string(answer) == "F10") {
            ASSERT_TRUE(t.waitFor([&] { return t.ended(); }));
            EXPECT_EQ(t.status(), "0");
            EXPECT_NE(t.stderrText().find("your test is kept"), std::string::npos) << t.stderrText();
            continue;
        }
        if (std::string(answer) == "Enter") {
            EXPECT_TRUE(t.waitForScreen(sheet)) << t.screen();
            t.keys("Escape 0");
            ASSERT_TRUE(t.waitFor([&] { return t.ended(); }));
            continue;
        }
        // Afresh: the main menu, and the old test kept aside beside it.
        EXPECT_TRUE(t.waitForText(kMenu)) << t.screen();
        t.keys("0 Enter");
        ASSERT_TRUE(t.waitFor([&] { return t.ended(); }));
        EXPECT_EQ(t.status(), "1");
        int aside = 0;
        for (const auto& item : std::filesystem::directory_iterator(data))
            aside += item.path().filename().string().rfind("KVFIX.20", 0) == 0;
        EXPECT_EQ(aside, 1);
        EXPECT_NE(t.stderrText().find("an unfinished session was kept in " + data + "/KVFIX.20"), std::string::npos)
            << t.stderrText();
    }
}

#endif  // KV_HAVE_TERMINAL_HOST

}  // namespace
