// The player from the shell: what a failed start-up says and where (standard
// output keeps the run-time's message, one "kvplay:" line on standard error
// tells why, and neither a window nor the terminal's alternate screen is
// opened), the command line's errors, the course found with no BASE (also by
// a build folder moved elsewhere), a folder as BASE, --booklet, and the line
// that tells where printing went.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Ran {
    int status = -1;
    bool timedOut = false;
    std::string out, err;
};

// Waits for `pid` up to `limit`, then kills it.
int waitOrKill(pid_t pid, std::chrono::milliseconds limit, bool& timedOut) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            timedOut = true;
            return -1;
        }
        ::usleep(5000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `args` (the player first) with `input` on standard input and extra
// environment settings; standard output and error go to files.
Ran runWith(const std::vector<std::string>& args, const std::string& input = "",
            const std::vector<std::string>& environment = {}, std::chrono::milliseconds limit = kRunTimeLimit) {
    TempDir work;
    const std::string in = work.path() + "/in", out = work.path() + "/out", err = work.path() + "/err";
    writeWholeFile(in, input);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fds[] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                           ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i) ::dup2(fds[i], i);
        ::setenv("XDG_DATA_HOME", (work.path() + "/data").c_str(), 1);  // never the user's own
        for (const auto& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Ran ran;
    ran.status = waitOrKill(pid, limit, ran.timedOut);
    ran.out = readWholeFile(out);
    ran.err = readWholeFile(err);
    return ran;
}

// The same on a terminal: standard input and output are an 80 x 25 pseudo
// terminal, standard error a file, and no display unless `environment` names
// one. `keys` are typed once the player has written its first bytes.
Ran runOnTerminal(const std::vector<std::string>& args, const std::string& keys = "",
                  const std::vector<std::string>& environment = {}, std::chrono::milliseconds limit = kRunTimeLimit) {
    TempDir work;
    const std::string err = work.path() + "/err";
    int master = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::setenv("TERM", "xterm-256color", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("XDG_DATA_HOME", (work.path() + "/data").c_str(), 1);  // never the user's own
        for (const auto& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Ran ran;
    const auto until = std::chrono::steady_clock::now() + limit;
    bool typed = keys.empty();
    int status = 0;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0) {
                ran.out.append(buffer, static_cast<std::size_t>(got));
                if (!typed) {
                    typed = ::write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
                }
                continue;
            }
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ran.timedOut = true;
            break;
        }
    }
    // What is still in the terminal after the end.
    for (pollfd ready{master, POLLIN, 0}; ::poll(&ready, 1, 50) > 0;) {
        char buffer[4096];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        ran.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    ran.status = !ran.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.err = readWholeFile(err);
    return ran;
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string playerDirectory() { return fs::path(KV_PLAYER).parent_path().string(); }

bool builtCourseThere() { return fs::exists(std::string(KV_COURSE_BUILT) + ".CFG"); }

// A copy of the fixture course under `dir`, less `missing`; returns its BASE.
std::string fixtureCopy(const std::string& dir, const std::string& missing = "") {
    fs::copy(fs::path(fixtureBase()).parent_path(), dir, fs::copy_options::recursive);
    const std::string base = dir + "/" + fixture::kName;
    if (!missing.empty()) fs::remove(base + missing);
    return base;
}

TEST(StartUp, AFailedOpenKeepsItsMessageAndSaysWhyOnStandardError) {
    TempDir dir;
    const std::string base = fixtureCopy(dir.path(), ".FRM");
    fs::create_directory(dir.path() + "/empty");
    const struct {
        const char* name;
        std::string base;
        std::string out;     // standard output, byte for byte
        std::string advice;  // found in the one line on standard error
    } cases[] = {
        {"missing folder", dir.path() + "/NOPE/KV12", "\nUnable to open " + dir.path() + "/NOPE/KV12.CFG",
         "kvplay: KV12.CFG in " + dir.path() + "/NOPE is missing; try 'kvplay' alone for the course it came with"},
        {"second file missing", base, "\nUnable to open " + base + ".FRM",
         "kvplay: KVFIX.FRM in " + dir.path() + " is missing"},
        {"name over 10 characters", dir.path() + "/ABCDEFGHIJK", "\nUnable to open " + dir.path() + "/ABCDEFGHIJK.CFG",
         "kvplay: the course name 'ABCDEFGHIJK' has 11 characters; a course name has at most 10"},
        {"extension given", base + ".CFG", "\nUnable to open " + base + ".CFG.CFG",
         "leave out the extension: kvplay " + base},
        {"folder without a course", dir.path() + "/empty", "\nUnable to open " + dir.path() + "/empty/empty.CFG",
         "kvplay: the folder " + dir.path() + "/empty holds no course (no .CFG file in it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = runWith({KV_PLAYER, "--host=headless", c.base});
        EXPECT_EQ(ran.status, kStatusOpenFailed);
        EXPECT_EQ(ran.out, c.out);
        EXPECT_EQ(ran.err.rfind("kvplay: ", 0), 0u) << ran.err;
        EXPECT_NE(ran.err.find(c.advice), std::string::npos) << ran.err;
        EXPECT_EQ(lineCount(ran.err), 1) << ran.err;
    }
}

// In a terminal the message stands on a line of its own in the shell: no
// alternate screen, no painted rows, only the message and the end of its line.
TEST(StartUp, AFailedOpenInATerminalShowsTheMessageInTheShell) {
    TempDir dir;
    const std::string base = dir.path() + "/NOPE";
    for (const char* host : {"--host=terminal", "--redraw=changes"}) {  // asked for, and chosen by default
        SCOPED_TRACE(host);
        const Ran ran = runOnTerminal({KV_PLAYER, host, base});
        EXPECT_EQ(ran.status, kStatusOpenFailed);
        EXPECT_EQ(ran.out, "\r\nUnable to open " + base + ".CFG\r\n");  // the terminal's own line ends
        EXPECT_EQ(ran.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(lineCount(ran.err), 1) << ran.err;
    }
}

// A window for a course that cannot be opened would show the message (standard
// output being the console) and then wait for a key; it is never opened at
// all, and the message is in the shell.
TEST(StartUp, AFailedOpenNeverOpensTheWindow) {
    if (!fs::exists(playerDirectory() + "/kvplay-window.so")) GTEST_SKIP() << "the window host is not built";
    std::string xvfb;
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (fs::exists(std::string(dir) + "/Xvfb")) xvfb = std::string(dir) + "/Xvfb";
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    for (char c; ::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }
    TempDir dir;
    const Ran ran = runOnTerminal({KV_PLAYER, "--host=window", dir.path() + "/NOPE"}, "",
                                  {"DISPLAY=:" + number, "SDL_AUDIODRIVER=dummy"}, 10s);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    EXPECT_FALSE(ran.timedOut) << "the player waited (for a key in a window?)";
    EXPECT_EQ(ran.status, kStatusOpenFailed);
    EXPECT_EQ(ran.out, "\r\nUnable to open " + dir.path() + "/NOPE.CFG\r\n");
    EXPECT_EQ(lineCount(ran.err), 1) << ran.err;
}

// A wrong command line is named in one line and a pointer to --help, never
// the whole help; -h and -V are --help and --version.
TEST(StartUp, TheCommandLineAnswersInOneLine) {
    const std::string tryHelp = "Try 'kvplay --help' for more information.\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string outStart;  // standard output begins so
        std::string err;       // standard error, byte for byte
    } cases[] = {
        {{"--colour"}, 2, "", "kvplay: unknown option '--colour'\n" + tryHelp},
        {{"-x", "KV12"}, 2, "", "kvplay: unknown option '-x'\n" + tryHelp},
        {{"--host=printer"}, 2, "", "kvplay: unknown host 'printer'\n" + tryHelp},
        {{"KV12", "more"}, 2, "", "kvplay: unexpected argument 'more' (BASE is already 'KV12')\n" + tryHelp},
        {{"-h"}, 0, "Usage: kvplay [OPTION]... [BASE]\n", ""},
        {{"--help"}, 0, "Usage: kvplay [OPTION]... [BASE]\n", ""},
        {{"-V"}, 0, "kvplay ", ""},
        {{"--list-keys"}, 0, "The course, in every host:\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = {KV_PLAYER};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Ran ran = runWith(args);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out.substr(0, c.outStart.size()), c.outStart);
        if (c.outStart.empty()) {
            EXPECT_EQ(ran.out, "");
        }
        EXPECT_EQ(ran.err, c.err);
    }
}

// Everything after "--" is BASE, even what looks like an option.
TEST(StartUp, DoubleDashEndsTheOptions) {
    TempDir dir;
    const std::string base = fixtureCopy(dir.path());
    const Ran ran = runWith({KV_PLAYER, "--host=headless", "--clock=virtual", "--", base}, entry("0"));
    EXPECT_EQ(ran.status, kStatusMenuEnd) << ran.err;
    const Ran dashed = runWith({KV_PLAYER, "--host=headless", "--", "--version"});
    EXPECT_EQ(dashed.status, kStatusOpenFailed);
    EXPECT_EQ(dashed.out, "\nUnable to open --version.CFG");
}

// The folder that holds a course stands for the course.
TEST(StartUp, AFolderAsBasePlaysTheCourseInIt) {
    TempDir dir;
    fixtureCopy(dir.path());
    for (const std::string& folder : {dir.path(), dir.path() + "/"}) {
        SCOPED_TRACE(folder);
        const Played run = play(entry("0"), 0, folder);
        EXPECT_EQ(run.status, kStatusMenuEnd) << run.err;
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.screens.empty());
        EXPECT_NE(run.screens.front().find("MAIN MENU"), std::string::npos);
    }
}

// With no BASE the build's own course is played, from wherever the build
// folder has gone; --booklet names the booklet beside it.
TEST(StartUp, NoBasePlaysTheCourseBesideThePlayerEvenInAMovedBuildFolder) {
    if (!builtCourseThere()) GTEST_SKIP() << "the course data is not built: " << KV_COURSE_BUILT;
    TempDir moved;
    const std::string player = moved.path() + "/kvplay";
    fs::copy_file(KV_PLAYER, player);
    fs::copy(fs::path(KV_COURSE_BUILT).parent_path(), moved.path() + "/KV12", fs::copy_options::recursive);
    for (const std::string& which : {std::string(KV_PLAYER), player}) {
        SCOPED_TRACE(which);
        const std::string dir = fs::path(which).parent_path().string();
        TempDir work;
        RunOptions options;
        options.player = which;
        options.base = "";  // an empty BASE is no BASE
        options.timeLimit = kRunTimeLimit;
        const RunResult run = runPlayer(options, entry("0"), work.path());
        EXPECT_EQ(run.status, kStatusMenuEnd) << run.err;
        ASSERT_FALSE(run.screens.empty());
        EXPECT_NE(run.screens.front().find("MAIN MENU"), std::string::npos);

        const Ran booklet = runWith({which, "--booklet"});
        EXPECT_EQ(booklet.status, 0) << booklet.err;
        EXPECT_EQ(booklet.out, dir + "/KV12/KV12-booklet.html\n");
    }
    // The moved folder without its course data: which file, where, and how to
    // make it.
    fs::remove_all(moved.path() + "/KV12");
    fs::create_directory(moved.path() + "/KV12");
    const Ran ran = runWith({player, "--host=headless"});
    EXPECT_EQ(ran.status, kStatusOpenFailed);
    EXPECT_EQ(ran.out, "\nUnable to open " + moved.path() + "/KV12/KV12.CFG");
    EXPECT_EQ(ran.err, "kvplay: this build's course is not there: KV12.CFG in " + moved.path() +
                           "/KV12 is missing; build it with: cmake --build " + moved.path() + " --target play\n");
    const Ran booklet = runWith({player, "--booklet"});
    EXPECT_EQ(booklet.status, 2);
    EXPECT_EQ(booklet.out, "");
    EXPECT_NE(booklet.err.find("the booklet is not there: looked for " + moved.path() + "/KV12/KV12-booklet.html"),
              std::string::npos)
        << booklet.err;
}

// A printer file name the system cannot take turns printing off with one word.
TEST(StartUp, APrinterNameTooLongForTheSystemIsSaidOnce) {
    TempDir dir;
    const std::string base = fixtureCopy(dir.path());
    const std::string printScores = timedTest(noResponses()) + entry("1") + SPACE + SPACE;
    for (const std::string& printer : {dir.path() + "/" + std::string(300, 'p'), "/" + std::string(5000, 'p')}) {
        const Ran ran =
            runWith({KV_PLAYER, "--host=headless", "--clock=virtual", "--printer=" + printer, base}, printScores);
        EXPECT_EQ(ran.status, kStatusEndOfInput);
        EXPECT_EQ(ran.err.find("kvplay: the printer file name is too long for the system"), 0u) << ran.err;
        EXPECT_NE(ran.err.find("printing is off\n"), std::string::npos) << ran.err;
        EXPECT_EQ(lineCount(ran.err), 2) << ran.err;  // that line and the end of input
    }
}

// After a run at the screen that printed: how many screens went where. A
// headless run's printer file is its script's own, so it stays quiet.
TEST(StartUp, ARunInTheTerminalThatPrintedSaysWhereItWent) {
    TempDir dir;
    const std::string base = fixtureCopy(dir.path());
    const std::string printer = dir.path() + "/printed.txt";
    // Esc and a digit are the function keys in a terminal: six times F4 hands
    // in the six sections; the list of scores is printed twice; Esc 0 is F10.
    const std::string keys = entry("2") +
                             repeat(
                                 "\x1b"
                                 "4",
                                 6) +
                             entry("1") + SPACE + SPACE +
                             "\x1b"
                             "0";
    const Ran ran =
        runOnTerminal({KV_PLAYER, "--host=terminal", "--clock=virtual", "--printer=" + printer, base}, keys);
    if (ran.err.find("not part of this build") != std::string::npos) GTEST_SKIP() << ran.err;
    EXPECT_EQ(ran.status, kStatusF10) << ran.err;
    // F10 keeps the test, and says so after the terminal is given back.
    EXPECT_EQ(ran.err, "kvplay: printed 2 screens to " + printer +
                           "\nkvplay: your test is kept; to go on with it: kvplay --resume " + base +
                           " (kvplay alone offers it back)\n");
    const std::string printed = readWholeFile(printer);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);

    const Ran headless = runWith({KV_PLAYER, "--host=headless", "--clock=virtual", "--printer=" + printer, base},
                                 entry("2") + repeat(F4, 6) + entry("1") + SPACE + F10);
    EXPECT_EQ(headless.status, kStatusF10);
    EXPECT_EQ(headless.err, "");
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// --booklet --open hands the booklet to the desktop's opener and returns at
// once: the opener (a stand-in here that lingers as a browser would, and
// talks) runs in a session of its own, and none of its output reaches the
// terminal.
TEST(StartUp, TheBookletOpensDetachedAndTheCommandReturnsAtOnce) {
    TempDir dir;
    const std::string base = dir.path() + "/BOOK", booklet = base + "-booklet.html";
    writeWholeFile(booklet, "<html></html>\n");
    std::filesystem::create_directories(dir.path() + "/bin");
    const std::string opener = dir.path() + "/bin/xdg-open";
    writeWholeFile(
        opener, "#!/bin/sh\necho 'the browser says hello'\necho 'and complains' >&2\ncut -d' ' -f6 /proc/$$/stat > " +
                    dir.path() + "/sid.part\nmv " + dir.path() + "/sid.part " + dir.path() + "/sid\necho $$ > " +
                    dir.path() + "/pid\nexec sleep 60\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const Ran ran =
        runWith({KV_PLAYER, "--booklet", "--open", base}, "",
                {"PATH=" + dir.path() + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin"), "DISPLAY=:97"},
                std::chrono::milliseconds(10000));
    EXPECT_FALSE(ran.timedOut);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, booklet + "\n");
    EXPECT_EQ(ran.err, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(dir.path() + "/pid") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/pid"));
    const int pid = std::atoi(readWholeFile(dir.path() + "/pid").c_str());
    const int sid = std::atoi(readWholeFile(dir.path() + "/sid").c_str());
    EXPECT_EQ(sid, pid);  // the leader of a session of its own
    EXPECT_NE(sid, ::getsid(0));
    ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace e2e
