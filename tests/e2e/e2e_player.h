// Runs the real player as a child process: headless, on the virtual clock, with
// a key script as its standard input and its screens dumped to a directory.
// A run that outlives its wall-time bound is killed and reported as such.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace e2e {

// The exit statuses of the player.
constexpr int kStatusF10 = 0;
constexpr int kStatusMenuEnd = 1;
constexpr int kStatusOpenFailed = 2;
constexpr int kStatusEndOfInput = 3;

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A directory of its own under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
  public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kve2e-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct RunOptions {
    std::string player;     // the kvplay executable
    std::string base;       // BASE of the course files
    double keySeconds = 0;  // --key-seconds
    std::string start = "2026-01-05T09:00:00";
    bool dumpScreens = true;
    std::chrono::milliseconds timeLimit{20000};
    // Read the player's peak memory from the kernel as it exits (the run is
    // traced for that one event). Without it the peak is the resource usage's,
    // which counts the pages this program had when it started the player.
    bool peakAtExit = false;
};

struct RunResult {
    int status = -1;                   // exit status, -1 when it did not exit
    int signal = 0;                    // the signal that ended it, 0 when none
    bool timedOut = false;             // killed for outliving the time limit
    std::string out, err;              // standard output and standard error
    std::vector<std::string> screens;  // text dumps in order
    std::string screenDir;             // where NNNNN.txt and NNNNN.png are
    std::string printer;               // what was printed (the --printer file)
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user + system of the child
    long peakRssKiB = 0;    // see RunOptions::peakAtExit

    const std::string& lastScreen() const {
        static const std::string none;
        return screens.empty() ? none : screens.back();
    }
    std::string pngPath(std::size_t index) const {  // index into `screens`
        char name[32];                              // room for any index, so the name is never cut
        std::snprintf(name, sizeof name, "/%05zu.png", index + 1);
        return screenDir + name;
    }
};

namespace detail {

inline std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// Follows a child that has just been started so that it stops once more as it
// exits, with its memory still in place; false when tracing is not allowed.
inline bool traceExit(pid_t pid) {
    return ::ptrace(PTRACE_SEIZE, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)) == 0;
}

// The VmHWM line of /proc/PID/status in KiB, 0 when it cannot be read.
inline long highWaterKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Lets a traced child go on after a stop: at its exit stop, with its peak
// read into `peakKiB`; at a signal, with that signal delivered as it would
// have been untraced.
inline void continueTraced(pid_t pid, int waitStatus, long& peakKiB) {
    const int event = waitStatus >> 16;
    const int signal = WSTOPSIG(waitStatus);
    if (event == PTRACE_EVENT_EXIT) peakKiB = highWaterKiB(pid);
    const bool delivered = event == 0 && signal != SIGTRAP;
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(delivered ? signal : 0)));
}

// The peak read at the exit stop, or else the resource usage's.
inline long peakKiB(long exitPeakKiB, const rusage& usage) { return exitPeakKiB > 0 ? exitPeakKiB : usage.ru_maxrss; }

// SIGCHLD blocked in this thread for as long as it lives, and waited for.
class ChildSignalHeld {
  public:
    ChildSignalHeld() {
        sigemptyset(&child_);
        sigaddset(&child_, SIGCHLD);
        ::pthread_sigmask(SIG_BLOCK, &child_, &before_);
    }
    ~ChildSignalHeld() {
        // Nothing pending is left to be delivered once the mask is restored.
        const timespec now{0, 0};
        while (::sigtimedwait(&child_, nullptr, &now) == SIGCHLD) {
        }
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    ChildSignalHeld(const ChildSignalHeld&) = delete;
    ChildSignalHeld& operator=(const ChildSignalHeld&) = delete;

    void wait(std::chrono::nanoseconds bound) const {
        const auto nanoseconds = std::max<long long>(bound.count(), 1'000'000);
        const timespec limit{static_cast<time_t>(nanoseconds / 1'000'000'000),
                             static_cast<long>(nanoseconds % 1'000'000'000)};
        ::sigtimedwait(&child_, nullptr, &limit);
    }

  private:
    sigset_t child_{}, before_{};
};

inline std::vector<std::string> readScreens(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(dir, error))
        if (item.path().extension() == ".txt") names.push_back(item.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> screens;
    for (const auto& name : names) screens.push_back(readWholeFile(name));
    return screens;
}

}  // namespace detail

// Runs the player once with `keys` on standard input. `work` holds the files of
// the run (keys, output, dumps, printer).
inline RunResult runPlayer(const RunOptions& options, const std::string& keys, const std::string& work) {
    const std::string keyFile = work + "/keys.bin", outFile = work + "/out.txt", errFile = work + "/err.txt";
    const std::string screenDir = work + "/screens", printFile = work + "/printer.txt";
    std::error_code ignored;
    std::filesystem::remove_all(screenDir, ignored);
    std::filesystem::remove(printFile, ignored);
    writeWholeFile(keyFile, keys);

    std::vector<std::string> args = {options.player,
                                     "--host=headless",
                                     "--clock=virtual",
                                     "--key-seconds=" + detail::secondsText(options.keySeconds),
                                     "--start=" + options.start,
                                     "--printer=" + printFile};
    if (options.dumpScreens) args.push_back("--screens=" + screenDir);
    args.push_back(options.base);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, keyFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The journal's folder is the run's own, never the user's.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) environment.emplace_back(*e);
    environment.push_back("XDG_DATA_HOME=" + work + "/data");
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, options.player.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + options.player);

    RunResult result;
    int waitStatus = 0;
    struct rusage usage {};
    // The child's every change (its end, and its stops when traced) raises
    // SIGCHLD; held blocked, it stays pending until the wait below takes it,
    // so a change between a look and the wait is never missed.
    const detail::ChildSignalHeld held;
    const bool traced = options.peakAtExit && detail::traceExit(pid);
    long exitPeakKiB = 0;
    for (;;) {
        const pid_t done = ::wait4(pid, &waitStatus, WNOHANG, &usage);
        if (done == pid && WIFSTOPPED(waitStatus) && traced) {
            detail::continueTraced(pid, waitStatus, exitPeakKiB);
            continue;
        }
        if (done == pid) break;
        if (done < 0 && errno != EINTR) throw std::runtime_error("wait4 failed");
        const auto left = options.timeLimit - (std::chrono::steady_clock::now() - started);
        if (left <= std::chrono::steady_clock::duration::zero()) {
            if (!result.timedOut) ::kill(pid, SIGKILL);
            result.timedOut = true;
        }
        // Wakes the moment the child changes, or when its time is up.
        held.wait(result.timedOut ? std::chrono::milliseconds(100)
                                  : std::chrono::duration_cast<std::chrono::nanoseconds>(left));
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peakRssKiB = detail::peakKiB(exitPeakKiB, usage);
    if (WIFEXITED(waitStatus)) result.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) result.signal = WTERMSIG(waitStatus);
    result.out = readWholeFile(outFile);
    result.err = readWholeFile(errFile);
    result.screenDir = screenDir;
    if (options.dumpScreens) result.screens = detail::readScreens(screenDir);
    result.printer = readWholeFile(printFile);
    return result;
}

}  // namespace e2e
