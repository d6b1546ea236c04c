// Whole runs of the player, headless on the virtual clock: the walkthrough of
// the entire course (the timed test with all six sections answered, the
// scores, the strengths, the review of all six sections, the practice of one
// section of each kind) and a run that ends at the first menu. The time is the
// child's wall time; the counters give its CPU time (user and system), from the
// child's own resource usage, and its peak resident memory, read as it exits.
//
// The player is ../kvplay beside this program's directory and the course the
// built ../KV12/KV12; KV_PLAYER and KV_COURSE in the environment name others.
// Without a built course the fixture course of the end-to-end tests is used.
// bench/report.sh builds it and runs its million random keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_player.h"

namespace {

std::string besideThisProgram(const std::string& relative) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / relative).string();
}

std::string fromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The course to play: the built one, or else the fixture written once.
const std::string& courseBase() {
    static std::unique_ptr<e2e::TempDir> fixtureDir;
    static const std::string base = [] {
        const std::string built = fromEnvironment("KV_COURSE", besideThisProgram("KV12/KV12"));
        if (std::filesystem::exists(built + ".FRM")) return built;
        fixtureDir = std::make_unique<e2e::TempDir>();
        return e2e::fixture::writeCourse(fixtureDir->path());
    }();
    return base;
}

void runWhole(benchmark::State& state, const std::string& script, bool dumpScreens) {
    e2e::RunOptions options;
    options.player = fromEnvironment("KV_PLAYER", besideThisProgram("kvplay"));
    options.base = courseBase();
    options.dumpScreens = dumpScreens;
    options.timeLimit = std::chrono::milliseconds(120000);
    options.peakAtExit = true;
    e2e::TempDir work;
    double cpuSeconds = 0;
    long peakKiB = 0;
    for (auto _ : state) {
        const e2e::RunResult run = e2e::runPlayer(options, script, work.path());
        if (run.status != e2e::kStatusMenuEnd) {
            state.SkipWithError(("the run did not end at the main menu: " + run.err).c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        cpuSeconds += run.cpuSeconds;
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
    state.SetLabel(courseBase());
}

void BM_Walkthrough(benchmark::State& state) { runWhole(state, e2e::walkthroughScript(), false); }
void BM_WalkthroughWithScreenDumps(benchmark::State& state) { runWhole(state, e2e::walkthroughScript(), true); }
void BM_FirstMenuOnly(benchmark::State& state) { runWhole(state, e2e::firstMenuScript(), false); }

// A long run of random keys with a fixed seed: the course's own keys (letters,
// digits 1 to 9, the space bar, ENTER, T), none that ends the run, the clock a
// second on with every key. The peak memory after a million keys must be the
// peak after the first hundred thousand: nothing grows with the keys.
std::string randomKeys(std::size_t count) {
    static const char kKeys[] = "ABCDEabcde123456789 \r\r\r\rT";
    std::string keys;
    keys.reserve(count);
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1664525u + 1013904223u;
        keys += kKeys[(x >> 16) % (sizeof kKeys - 1)];
    }
    return keys;
}

void BM_RandomKeys(benchmark::State& state) {
    e2e::RunOptions options;
    options.player = fromEnvironment("KV_PLAYER", besideThisProgram("kvplay"));
    options.base = courseBase();
    options.dumpScreens = false;
    options.keySeconds = 1;
    options.timeLimit = std::chrono::milliseconds(600000);
    options.peakAtExit = true;
    const std::string keys = randomKeys(static_cast<std::size_t>(state.range(0)));
    e2e::TempDir work;
    long peakKiB = 0;
    for (auto _ : state) {
        const e2e::RunResult run = e2e::runPlayer(options, keys, work.path());
        if (run.status != 3) {  // the keys run out while the course waits
            state.SkipWithError(("the run did not end with its input: " + run.err).c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(peakKiB);
    state.counters["keys"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_Walkthrough)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomKeys)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WalkthroughWithScreenDumps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstMenuOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
