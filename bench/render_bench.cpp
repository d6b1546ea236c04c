// What a host pays per frame: a full screen rendered to RGB and to text in each
// kind of mode, the text as UTF-8, and a PNG of the screen. Each reports the
// heap allocations it made per iteration, which must be none.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/png.h"
#include "platform/render.h"
#include "platform/video.h"

namespace {

pc::RgbImage theImage;
pc::ScreenText theText;
char theUtf8[pc::kScreenTextUtf8Size];

// A screen with every cell in use: characters in every colour in text mode,
// characters in the graphics modes, with a band of scattered dots that no
// character matches (the Braille path) in the lower half.
void fillScreen(int mode) {
    pc::setVideoMode(mode);
    const pc::VideoState& v = pc::videoState();
    for (int row = 0; row < pc::kTextRows; ++row) {
        for (int column = 0; column < v.columns; ++column) {
            pc::setCursorPosition(row, column);
            const int code = (row * v.columns + column) % 224 + 32;
            const int attribute = v.kind == pc::VideoKind::Text ? code : (code % 3) | 1;  // odd: lit in mode 6 too
            pc::writeCharacter(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(attribute), 1);
        }
    }
    if (v.kind == pc::VideoKind::Text) return;
    for (int y = v.dotRows / 2; y < v.dotRows; ++y) {
        for (int x = y % 7; x < v.dotColumns; x += 7) pc::writeDot(y, x, 0x80 | 3);
    }
}

void BM_RenderRgb(benchmark::State& state) {
    fillScreen(static_cast<int>(state.range(0)));
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        pc::renderRgb(theImage);
        benchmark::DoNotOptimize(theImage.pixels[0]);
    }
    benchutil::reportAllocations(state, before);
}
BENCHMARK(BM_RenderRgb)->ArgName("mode")->Arg(3)->Arg(1)->Arg(4)->Arg(6)->Arg(0x10);

void BM_RenderText(benchmark::State& state) {
    fillScreen(static_cast<int>(state.range(0)));
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        pc::renderText(theText);
        benchmark::DoNotOptimize(theText.cells[0][0]);
    }
    benchutil::reportAllocations(state, before);
}
BENCHMARK(BM_RenderText)->ArgName("mode")->Arg(3)->Arg(4)->Arg(6)->Arg(0x10);

void BM_ScreenTextUtf8(benchmark::State& state) {
    fillScreen(6);
    pc::renderText(theText);
    const long before = benchutil::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(pc::screenTextUtf8(theText, theUtf8, sizeof theUtf8));
    benchutil::reportAllocations(state, before);
}
BENCHMARK(BM_ScreenTextUtf8);

void BM_WritePng(benchmark::State& state) {
    if (!pc::pngSupported()) {
        state.SkipWithError("built without libpng");
        return;
    }
    fillScreen(4);
    pc::renderRgb(theImage);
    const int sink = ::open("/dev/null", O_WRONLY);
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        if (!pc::writePng(theImage, sink)) state.SkipWithError("writePng failed");
    }
    benchutil::reportAllocations(state, before);
    ::close(sink);
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

}  // namespace
