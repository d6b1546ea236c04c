// The answer sheet's mark: its radius-14 circle in the 640 x 200 mode, the FILL
// of it and the CLRFIL that takes it back. Each iteration first puts back the screen
// it starts from (a 16 KiB copy); BM_RestoreScreen times that copy alone.
// Each also reports the heap allocations it made per iteration, which must be none.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/primitives.h"
#include "platform/video.h"
#include "screen/screen_state.h"

namespace {

constexpr const char* kAnswerCircle = "100,320,14,1";
constexpr const char* kFillMark = "100,320,7";
constexpr const char* kClearMark = "100,320,0";
constexpr int kHighMode = 6;

using Screen = std::uint8_t[pc::kCgaMemoryBytes];
Screen outlineScreen, filledScreen;

void keep(Screen& screen) { std::memcpy(screen, pc::cgaMemory(), pc::kCgaMemoryBytes); }

void restore(const Screen& screen) { std::memcpy(pc::cgaMemory(), screen, pc::kCgaMemoryBytes); }

// The outline alone and the filled disc, in mode H with its aspect.
void drawAnswerCircle() {
    pc::setVideoMode(kHighMode);
    kv::ModeLetter = 'H';
    kv::CircleAspect[0] = 2;
    kv::CircleAspect[1] = 5;
    kv::CIRCLE(kAnswerCircle);
    keep(outlineScreen);
    kv::FILL(kFillMark);
    keep(filledScreen);
}

void BM_RestoreScreen(benchmark::State& state) {
    drawAnswerCircle();
    for (auto _ : state) {
        restore(outlineScreen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreScreen);

void BM_DrawAnswerCircle(benchmark::State& state) {
    drawAnswerCircle();
    Screen blank{};
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        restore(blank);
        kv::CIRCLE(kAnswerCircle);
        benchmark::ClobberMemory();
    }
    benchutil::reportAllocations(state, before);
    if (std::memcmp(pc::cgaMemory(), outlineScreen, pc::kCgaMemoryBytes) != 0)
        state.SkipWithError("the circle differs from the first one");
}
BENCHMARK(BM_DrawAnswerCircle);

void BM_FillAnswerCircle(benchmark::State& state) {
    drawAnswerCircle();
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        restore(outlineScreen);
        kv::FILL(kFillMark);
        benchmark::ClobberMemory();
    }
    benchutil::reportAllocations(state, before);
    if (std::memcmp(pc::cgaMemory(), filledScreen, pc::kCgaMemoryBytes) != 0)
        state.SkipWithError("the fill differs from the first one");
}
BENCHMARK(BM_FillAnswerCircle);

void BM_ClearFillAnswerCircle(benchmark::State& state) {
    drawAnswerCircle();
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        restore(filledScreen);
        kv::CLRFIL(kClearMark);
        benchmark::ClobberMemory();
    }
    benchutil::reportAllocations(state, before);
    if (pc::readDot(100, 320) != 0) state.SkipWithError("the disc was not cleared");
}
BENCHMARK(BM_ClearFillAnswerCircle);

}  // namespace
