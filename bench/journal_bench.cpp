// The journal's costs: a key read with its record written and synced to the
// disk (write, then fdatasync), a clock reading's record (written, not
// synced), and the replay of the whole walkthrough's journal, in the process,
// as --resume does it before the first screen is shown, and the clock kept
// every 10 s while the course waits. Each key and reading
// is timed alone: the counters give the median and the worst of them.
//
// The journal file goes into KV_JOURNAL_DIR, or else the directory this
// program is in (the build directory, on the disk the player's data directory
// usually shares; /tmp may be a memory file system where a sync costs
// nothing). The walkthrough plays the built ../KV12/KV12 (KV_COURSE names
// another), or the fixture course of the end-to-end tests.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/version.h"
#include "course/course.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/journal.h"
#include "platform/journal_file.h"
#include "platform/keyboard.h"
#include "platform/status.h"
#include "runtime/startup.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/e2e_flows.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Ended {
    int status;
};

// No screen, no waits; the end of the program comes back as an exception.
class BenchHost final : public pc::Host {
  public:
    void writeOutput(const char*, std::size_t) override {}
    void present() override {}
    void sleep(int) override {}
    bool waitForKey() override { return false; }
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int status) override { throw Ended{status}; }
};

BenchHost theHost;
const pc::DateTime kStart{2026, 1, 5, 9, 0, 0, 0};

std::string besideThisProgram(const std::string& relative) {
    std::error_code error;
    return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / relative).string();
}

std::string journalDirectory() {
    const char* named = std::getenv("KV_JOURNAL_DIR");
    if (named != nullptr && *named != '\0') return named;
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

const std::string& courseBase() {
    static std::unique_ptr<e2e::TempDir> fixtureDir;
    static const std::string base = [] {
        const char* named = std::getenv("KV_COURSE");
        const std::string built = named != nullptr && *named != '\0' ? named : besideThisProgram("KV12/KV12");
        if (std::filesystem::exists(built + ".FRM")) return built;
        fixtureDir = std::make_unique<e2e::TempDir>();
        return e2e::fixture::writeCourse(fixtureDir->path());
    }();
    return base;
}

pc::JournalIdentity identity() {
    pc::JournalIdentity id;
    std::string error;
    if (!pc::courseIdentity(courseBase(), kvplay::kVersion, id, error)) throw std::runtime_error(error);
    return id;
}

// Median and worst of the times each step took, as counters in microseconds.
void report(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
    state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
    state.counters["worst_us"] = seconds.back() * 1e6;
}

// Times `measured` alone at each iteration (after `before`, untimed) and
// reports the spread.
template <typename Before, typename Measured>
void timeEach(benchmark::State& state, Before before, Measured measured) {
    std::vector<double> seconds;
    for (auto _ : state) {
        before();
        const auto start = Clock::now();
        measured();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    report(state, seconds);
}

// A journal file of its own in the journal directory, opened as the player
// opens one.
class JournalFileAt {
  public:
    JournalFileAt() : path_(journalDirectory() + "/journal-bench-" + std::to_string(::getpid()) + ".journal") {
        std::filesystem::remove(path_);
        pc::setHost(theHost);
        pc::useVirtualClock(kStart);
        pc::JournalFileRequest request;
        request.path = path_;
        request.named = true;
        std::string message;
        if (pc::openJournalFile(request, identity(), message) != pc::JournalFileResult::Opened ||
            !pc::beginJournalFile(kStart, message))
            throw std::runtime_error(message);
    }
    ~JournalFileAt() {
        pc::closeJournal();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void BM_KeyReadWithItsRecordSynced(benchmark::State& state) {
    const JournalFileAt file;
    timeEach(
        state, [] { pc::pushKey('A'); }, [] { benchmark::DoNotOptimize(pc::readKey()); });
    state.SetLabel(file.path());
}

void BM_KeyReadWithoutAJournal(benchmark::State& state) {
    pc::closeJournal();
    pc::setHost(theHost);
    timeEach(
        state, [] { pc::pushKey('A'); }, [] { benchmark::DoNotOptimize(pc::readKey()); });
}

void BM_ClockReadingWithItsRecord(benchmark::State& state) {
    const JournalFileAt file;
    timeEach(
        state, [] {}, [] { benchmark::DoNotOptimize(pc::getDateTime()); });
}

// The host's call about once a second while the course waits: with no
// journal it does nothing; with one, every tenth call (10 s of the clock)
// writes the clock's record, unsynced. The counters give the cost of a call
// and the journal's growth for an hour of waiting.
void BM_WaitWithoutAJournal(benchmark::State& state) {
    pc::closeJournal();
    pc::setHost(theHost);
    pc::useVirtualClock(kStart);
    timeEach(
        state, [] { pc::advanceVirtualClock(100); }, [] { pc::whileWaiting(); });
}

void BM_WaitWithTheClockKept(benchmark::State& state) {
    const JournalFileAt file;
    timeEach(
        state, [] { pc::advanceVirtualClock(100); }, [] { pc::whileWaiting(); });
    const auto before = std::filesystem::file_size(file.path());
    for (int second = 0; second < 3600; ++second) {
        pc::advanceVirtualClock(100);
        pc::whileWaiting();
    }
    state.counters["bytes_per_hour"] = static_cast<double>(std::filesystem::file_size(file.path()) - before);
    state.SetLabel(file.path());
}

bool keepInMemory(void* bytes, const std::uint8_t* data, std::size_t count, bool) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(bytes);
    out.insert(out.end(), data, data + count);
    return true;
}
bool dropAll(void*, const std::uint8_t*, std::size_t, bool) { return true; }

// The walkthrough's journal, recorded in the process without its end record:
// a session interrupted just before its last statement, ENDRUN.
const std::vector<std::uint8_t>& walkthroughJournal(int& keys) {
    static int recordedKeys = 0;
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> journal;
        pc::setHost(theHost);
        pc::useVirtualClock(kStart);
        pc::clearKeys();
        for (char key : e2e::walkthroughScript()) pc::pushKey(static_cast<std::uint8_t>(key));
        pc::startJournal(identity(), kStart, pc::JournalSink{keepInMemory, nullptr, &journal});
        try {
            kv::startUp(courseBase().c_str(), course::courseMain);
        } catch (const Ended&) {
        }
        pc::closeJournal();
        const std::size_t endRecord = 2 + 1 + 4;
        journal.resize(journal.size() - endRecord);
        recordedKeys = pc::checkJournal(journal.data(), journal.size(), identity()).keys;
        return journal;
    }();
    keys = recordedKeys;
    return bytes;
}

void BM_ReplayOfTheWholeWalkthrough(benchmark::State& state) {
    int keys = 0;
    const std::vector<std::uint8_t>& journal = walkthroughJournal(keys);
    const pc::JournalIdentity id = identity();
    std::vector<double> seconds;
    for (auto _ : state) {
        pc::setHost(theHost);
        pc::useVirtualClock(kStart);
        pc::clearKeys();
        const auto start = Clock::now();
        std::string problem;
        if (!pc::resumeJournal(journal.data(), journal.size(), id, pc::JournalSink{dropAll, nullptr, nullptr},
                               problem)) {
            state.SkipWithError(problem.c_str());
            break;
        }
        int status = -1;
        try {
            kv::startUp(courseBase().c_str(), course::courseMain);
        } catch (const Ended& ended) {
            status = ended.status;
        }
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 1) {
            state.SkipWithError("the replay did not reach the end of the walkthrough");
            break;
        }
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    report(state, seconds);
    state.counters["keys"] = keys;
    state.counters["journal_bytes"] = static_cast<double>(journal.size());
    state.SetLabel(courseBase());
}

BENCHMARK(BM_KeyReadWithItsRecordSynced)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_KeyReadWithoutAJournal)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockReadingWithItsRecord)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_WaitWithoutAJournal)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_WaitWithTheClockKept)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_ReplayOfTheWholeWalkthrough)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
