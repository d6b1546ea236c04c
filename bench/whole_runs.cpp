// Whole runs of the player, headless on the virtual clock, measured from the
// outside as a user or a server would see them:
//
//   the walkthrough of the entire course against a run that only starts and
//   ends at the first menu: wall time, CPU time and peak memory of each, and
//   the walkthrough's own cost (the difference) per key read and as a ratio;
//
//   N walkthroughs at once (N = 1, 16, 64, 256 by default): all N are started
//   and left waiting for their first key, so that every one of them is in
//   memory at the same moment, then all are given their keys together. The
//   memory per run is read there (the proportional share of each process's
//   pages, so libraries shared by all count once; the pages of its own; and
//   what the machine's free memory lost), the throughput from the start of
//   the first to the end of the last.
//
//   whole_runs [--player=P] [--course=BASE] [--repetitions=R] [--parallel=1,16,...]
//
// The player defaults to ../kvplay beside this program and the course to the
// built ../KV12/KV12. bench/report.sh builds Release and runs it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_player.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStatusMenuEnd = 1;  // the course left through its main menu
constexpr auto kPatience = std::chrono::seconds(300);

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double cpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string besideThisProgram(const std::string& relative) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / relative).string();
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A field of /proc/PID/smaps_rollup, in KiB; 0 when absent.
long kibField(const std::string& text, const char* name) {
    const std::size_t at = text.find(std::string("\n") + name + ":");
    if (at == std::string::npos) return 0;
    return std::strtol(text.c_str() + at + 1 + std::strlen(name) + 1, nullptr, 10);
}

struct Child {
    pid_t pid = -1;
    int keys = -1;  // the write end of its standard input
    int status = -1;
    rusage usage{};
    long exitPeakKiB = 0;  // read as it exits, when it is traced for that
};

Child startPlayer(const std::string& player, const std::string& base) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {player, "--host=headless", "--clock=virtual", "--printer=/dev/null", base};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    const int spawned = posix_spawn(&child.pid, player.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) throw std::runtime_error("cannot start " + player);
    child.keys = pipeEnds[1];
    return child;
}

void giveKeys(Child& child, const std::string& keys) {
    std::size_t done = 0;
    while (done < keys.size()) {
        const ssize_t wrote = ::write(child.keys, keys.data() + done, keys.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;  // it ended early; its status tells
        done += static_cast<std::size_t>(wrote);
    }
    ::close(child.keys);
    child.keys = -1;
}

// Whether the player waits for a key: blocked reading its standard input.
bool waitingForKey(pid_t pid) {
    const std::string where = readText("/proc/" + std::to_string(pid) + "/wchan");
    if (where.find("pipe_read") != std::string::npos) return true;
    if (where.empty() || where == "0") {  // the kernel does not tell: sleeping will do
        const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
    }
    return false;
}

void waitForAll(std::vector<Child>& children) {
    const auto deadline = Clock::now() + kPatience;
    std::size_t left = children.size();
    while (left > 0) {
        int status = 0;
        rusage usage{};
        const pid_t done = ::wait4(-1, &status, 0, &usage);
        if (done < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("wait4 failed");
        }
        for (Child& child : children)
            if (child.pid == done && WIFSTOPPED(status)) {
                e2e::detail::continueTraced(done, status, child.exitPeakKiB);
            } else if (child.pid == done) {
                child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                child.usage = usage;
                --left;
            }
        if (Clock::now() > deadline) throw std::runtime_error("the runs outlived their bound");
    }
}

struct Single {
    double wall = 0, cpu = 0;
    long peakKiB = 0;
};

// One run from its start to its end, the keys waiting on its input.
Single runOnce(const std::string& player, const std::string& base, const std::string& keys) {
    const auto started = Clock::now();
    std::vector<Child> children{startPlayer(player, base)};
    // The peak of the resource usage would count the pages of this program.
    e2e::detail::traceExit(children[0].pid);
    giveKeys(children[0], keys);
    waitForAll(children);
    if (children[0].status != kStatusMenuEnd)
        throw std::runtime_error("a run ended with status " + std::to_string(children[0].status));
    return {secondsSince(started), cpuSeconds(children[0].usage),
            e2e::detail::peakKiB(children[0].exitPeakKiB, children[0].usage)};
}

Single medianOf(const std::string& player, const std::string& base, const std::string& keys, int repetitions) {
    std::vector<Single> runs;
    for (int i = 0; i < repetitions; ++i) runs.push_back(runOnce(player, base, keys));
    auto middle = [&](auto field) {
        std::vector<double> values;
        for (const Single& run : runs) values.push_back(field(run));
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    Single median;
    median.wall = middle([](const Single& r) { return r.wall; });
    median.cpu = middle([](const Single& r) { return r.cpu; });
    for (const Single& run : runs) median.peakKiB = std::max(median.peakKiB, run.peakKiB);
    return median;
}

void reportSingle(const std::string& player, const std::string& base, int repetitions) {
    const std::string walkthrough = e2e::walkthroughScript(), firstMenu = e2e::firstMenuScript();
    runOnce(player, base, walkthrough);  // files and libraries into the page cache first
    const Single whole = medianOf(player, base, walkthrough, repetitions);
    const Single start = medianOf(player, base, firstMenu, repetitions);
    const double keys = static_cast<double>(walkthrough.size());
    std::printf("One run at a time (median of %d)\n", repetitions);
    std::printf("  %-34s %10s %10s %12s\n", "", "wall ms", "CPU ms", "peak RSS KiB");
    std::printf("  %-34s %10.2f %10.2f %12ld\n", "walkthrough", whole.wall * 1e3, whole.cpu * 1e3, whole.peakKiB);
    std::printf("  %-34s %10.2f %10.2f %12ld\n", "start and end at the first menu", start.wall * 1e3, start.cpu * 1e3,
                start.peakKiB);
    std::printf("  %-34s %10.2f %10.2f %12ld\n", "the walkthrough's own cost", (whole.wall - start.wall) * 1e3,
                (whole.cpu - start.cpu) * 1e3, whole.peakKiB - start.peakKiB);
    std::printf("  keys read: %.0f; per key %.2f us wall, %.2f us CPU; walkthrough / start: %.2f wall, %.2f CPU\n\n",
                keys, (whole.wall - start.wall) / keys * 1e6, (whole.cpu - start.cpu) / keys * 1e6,
                whole.wall / start.wall, whole.cpu / start.cpu);
}

void reportParallel(const std::string& player, const std::string& base, const std::vector<int>& counts) {
    const std::string keys = e2e::walkthroughScript();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("Walkthroughs at once (%u cores shown to this program)\n", cores);
    std::printf("  %5s %9s %9s %9s %8s %10s %12s %9s %9s %9s\n", "N", "start ms", "keys ms", "total ms", "runs/s",
                "cores busy", "runs/s/core", "CPU ms", "PSS KiB", "own KiB");
    for (const int n : counts) {
        const auto started = Clock::now();
        std::vector<Child> children;
        children.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) children.push_back(startPlayer(player, base));
        // Every run in memory and waiting for its first key.
        const auto deadline = Clock::now() + kPatience;
        for (const Child& child : children)
            while (!waitingForKey(child.pid)) {
                if (Clock::now() > deadline) throw std::runtime_error("a run never waited for its first key");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        const double startSeconds = secondsSince(started);
        long pss = 0, own = 0;
        for (const Child& child : children) {
            const std::string rollup = readText("/proc/" + std::to_string(child.pid) + "/smaps_rollup");
            pss += kibField(rollup, "Pss");
            own += kibField(rollup, "Private_Clean") + kibField(rollup, "Private_Dirty");
        }
        const auto released = Clock::now();
        for (Child& child : children) giveKeys(child, keys);
        waitForAll(children);
        const double keySeconds = secondsSince(released), total = secondsSince(started);
        double cpu = 0;
        for (const Child& child : children) {
            if (child.status != kStatusMenuEnd)
                throw std::runtime_error("a run ended with status " + std::to_string(child.status));
            cpu += cpuSeconds(child.usage);
        }
        // A machine may show more cores than it lets one user keep busy: the
        // cores the runs really had are their CPU time over the wall time.
        const double busy = cpu / total;
        std::printf("  %5d %9.1f %9.1f %9.1f %8.1f %10.2f %12.1f %9.2f %9ld %9ld\n", n, startSeconds * 1e3,
                    keySeconds * 1e3, total * 1e3, n / total, busy, n / total / busy, cpu / n * 1e3, pss / n, own / n);
    }
    std::printf(
        "  start: until all N wait for their first key; keys: from then until the last one ends;\n"
        "  cores busy: CPU time of all runs over the total wall time; runs/s/core: runs a second for\n"
        "  each busy core; PSS: the run's share of the pages it maps (shared pages divided among the\n"
        "  runs that map them), own: pages no other process shares, both read with all N waiting)\n");
}

std::vector<int> parseCounts(const char* text) {
    std::vector<int> counts;
    for (const char* at = text; *at != '\0';) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at || value < 1 || value > 4096) throw std::runtime_error(std::string("bad count list ") + text);
        counts.push_back(static_cast<int>(value));
        at = *end == ',' ? end + 1 : end;
        if (*end != ',' && *end != '\0') throw std::runtime_error(std::string("bad count list ") + text);
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    std::string player = besideThisProgram("kvplay"), base = besideThisProgram("KV12/KV12");
    int repetitions = 15;
    std::vector<int> counts = {1, 16, 64, 256};
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg.rfind("--player=", 0) == 0) {
                player = arg.substr(9);
            } else if (arg.rfind("--course=", 0) == 0) {
                base = arg.substr(9);
            } else if (arg.rfind("--repetitions=", 0) == 0) {
                repetitions = std::max(1, std::atoi(arg.c_str() + 14));
            } else if (arg.rfind("--parallel=", 0) == 0) {
                counts = parseCounts(arg.c_str() + 11);
            } else {
                std::fprintf(stderr,
                             "usage: whole_runs [--player=P] [--course=BASE] [--repetitions=R] "
                             "[--parallel=N,N,...]\n");
                return 2;
            }
        }
        if (!std::filesystem::exists(base + ".FRM")) throw std::runtime_error("no course at " + base);
        // Many children at once: make sure the limit on open files is not what stops them.
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
            files.rlim_cur = files.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        ::signal(SIGPIPE, SIG_IGN);
        reportSingle(player, base, repetitions);
        reportParallel(player, base, counts);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "whole_runs: %s\n", error.what());
        return 1;
    }
    return 0;
}
