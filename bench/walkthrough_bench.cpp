// Whole runs of the player, headless on the virtual clock: the walkthrough of
// the entire course (the timed test with all six sections answered, the
// scores, the strengths, the review of all six sections, the practice of one
// section of each kind) and a run that ends at the first menu. The time is the
// child's wall time; the counters give its CPU time (user and system) and its
// peak resident memory, from the child's own resource usage.
//
// The player is ../kvplay beside this program's directory and the course the
// built ../KV12/KV12; KV_PLAYER and KV_COURSE in the environment name others.
// Without a built course the fixture course of the end-to-end tests is used.
// bench/walkthrough.sh builds and runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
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

BENCHMARK(BM_Walkthrough)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkthroughWithScreenDumps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstMenuOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
