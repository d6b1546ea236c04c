// PICTUR on a full-screen run-length picture: an answer-sheet page of the
// 640 x 200 mode (heading, rules, 40 numbered rows of five answer bubbles, some
// filled), decoded from its value/count pairs and shown, replacing the screen
// or merged onto it. Each reports the heap allocations per load, which must be
// none.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "graphics/pictures.h"
#include "platform/video.h"
#include "runtime/startup.h"
#include "screen/screen_state.h"

namespace {

constexpr int kMaxRun = 127;
constexpr int kQuestionColumns = 4;
constexpr int kQuestionRows = 10;
constexpr int kChoices = 5;

// The cursor is set before each character, so placement never relies on writeCharacter moving it.
// Nothing wraps or clips here: the caller must keep the string within the row.
void text(int row, int column, const char* characters) {
    for (; *characters != '\0'; ++characters, ++column) {
        pc::setCursorPosition(row, column);
        pc::writeCharacter(static_cast<std::uint8_t>(*characters), 1, 1);
    }
}

void horizontal(int y, int x1, int x2) {
    for (int x = x1; x <= x2; ++x) pc::writeDot(y, x, 1);
}

void vertical(int x, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) pc::writeDot(y, x, 1);
}

// An answer bubble, wider than high as the tall dots of this mode want it.
void bubble(int cy, int cx, bool filled) {
    // The ellipse test is scaled by rx² * ry² to stay in integers, so the edge is 441. An outline
    // keeps only dots with d above 441 - 126 = 315: on the middle line dx = 6 (324) and 7 (441)
    // are drawn, while 5 (225) is left open.
    constexpr int rx = 7, ry = 3;
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            const int d = dx * dx * ry * ry + dy * dy * rx * rx;
            const int edge = rx * rx * ry * ry;
            if (filled ? d <= edge : (d <= edge && d > edge - 2 * rx * ry * ry)) pc::writeDot(cy + dy, cx + dx, 1);
        }
    }
}

void drawAnswerSheet() {
    pc::setVideoMode(6);
    horizontal(0, 0, 639);
    horizontal(199, 0, 639);
    vertical(0, 0, 199);
    vertical(639, 0, 199);
    text(1, 2, "SECTION I -- VERBAL               ANSWER SHEET              TIME LEFT: 30");
    horizontal(20, 0, 639);
    for (int c = 0; c < kQuestionColumns; ++c) {
        // Blocks start at x 8, 168, 328 and 488, all multiples of 8, so x0 / 8 below is an exact
        // text column (1, 21, 41, 61).
        const int x0 = 8 + c * 160;
        // The first block needs no divider, since the frame's left edge is already there.
        if (c > 0) vertical(x0 - 8, 20, 180);
        for (int r = 0; r < kQuestionRows; ++r) {
            // Numbers run down each block before moving right: c = 2, r = 4 is question 25.
            const int question = c * kQuestionRows + r + 1;
            const int row = 4 + r * 2;
            char number[8];
            std::snprintf(number, sizeof number, "%2d.", question);
            text(row, x0 / 8, number);
            for (int choice = 0; choice < kChoices; ++choice) {
                const int cx = x0 + 44 + choice * 22;
                // The centre at row * 8 + 3 keeps the bubble, three dots either way, inside its
                // 8-dot text row. Every third question gets one filled bubble: question 12 fills
                // choice 2, the third.
                bubble(row * 8 + 3, cx, question % 3 == 0 && choice == question % kChoices);
            }
        }
    }
    horizontal(180, 0, 639);
    text(23, 2, "Type the letter of your answer, ENTER for the next question, T for a number.");
}

std::vector<std::uint8_t> runLengthPairs(const std::uint8_t* image, std::size_t size) {
    std::vector<std::uint8_t> pairs;
    for (std::size_t i = 0; i < size;) {
        // A run counts its own first byte, so i always advances. Runs stop at kMaxRun: 300 equal
        // bytes become pairs with counts 127, 127 and 46. Without repeats the output is twice the
        // input.
        std::size_t run = 1;
        while (i + run < size && run < kMaxRun && image[i + run] == image[i]) ++run;
        pairs.push_back(image[i]);
        pairs.push_back(static_cast<std::uint8_t>(run));
        i += run;
    }
    return pairs;
}

void writeBytes(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// A course directory holding the page, set as the course's by start-up.
struct Course {
    std::string directory;
    std::vector<std::uint8_t> page;  // the screen image
    std::size_t compressedBytes = 0;

    // The page is drawn and copied before start-up, because start-up and its shutdown may change
    // the screen. The mode is then set again for the benchmarks.
    Course() {
        const char* tmp = std::getenv("TMPDIR");
        directory = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvbench-XXXXXX";
        // mkdtemp replaces the X's inside the string's own buffer; the length stays the same.
        if (::mkdtemp(directory.data()) == nullptr) std::abort();
        const std::string base = directory + "/COURSE";
        const char settings[] = "C      PRT050013032^N 073   081218196191179192217Y\x1a";
        // The size less one leaves out the literal's terminating null, so the file ends with the
        // 0x1A byte.
        writeBytes(base + ".CFG", settings, sizeof settings - 1);
        writeBytes(base + ".FRM", "x\x1a", 2);
        writeBytes(base + ".IND", "      0\r\n", 9);

        drawAnswerSheet();
        page.assign(pc::cgaMemory(), pc::cgaMemory() + pc::kCgaMemoryBytes);
        const auto pairs = runLengthPairs(page.data(), page.size());
        compressedBytes = pairs.size();
        writeBytes(directory + "/PAGE1.CMP", pairs.data(), pairs.size());

        kv::startUp(base.c_str(), nullptr);  // returns after its shutdown; the directory stays set
        pc::setVideoMode(6);
        // Set by hand to agree with video mode 6, which was selected directly through the platform
        // layer.
        kv::ModeLetter = 'H';
    }
    ~Course() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

// Built on the first call and removed at program exit. Building it allocates and changes the
// screen, so a benchmark must call this before it reads the allocation count.
Course& course() {
    static Course theCourse;
    return theCourse;
}

void report(benchmark::State& state, long before) {
    benchutil::reportAllocations(state, before);
    state.counters["file bytes"] = static_cast<double>(course().compressedBytes);
    // Throughput is counted in decoded picture bytes, not in the smaller number read from the
    // file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kv::kPictureBufferSize);
}

void BM_PicturCompressedPageCopied(benchmark::State& state) {
    Course& page = course();
    const long before = benchutil::allocationCount();
    for (auto _ : state) {
        kv::PICTUR("\"B:PAGE1.CMP\",C,F");
        benchmark::ClobberMemory();
    }
    report(state, before);
    // Compares the whole of CGA memory with the copy taken when the page was drawn, so a decoding
    // error in any byte fails the run.
    if (std::memcmp(pc::cgaMemory(), page.page.data(), page.page.size()) != 0) state.SkipWithError("wrong screen");
}
BENCHMARK(BM_PicturCompressedPageCopied);

void BM_PicturCompressedPageMerged(benchmark::State& state) {
    // Called only for its side effects: the page file and the course directory must exist before
    // PICTUR runs.
    course();
    pc::setVideoMode(6);
    const long before = benchutil::allocationCount();
    // The screen is not cleared between iterations, so from the second one on the page is merged
    // onto the result of the one before.
    for (auto _ : state) {
        kv::PICTUR("\"B:PAGE1.CMP\",C");
        benchmark::ClobberMemory();
    }
    report(state, before);
}
BENCHMARK(BM_PicturCompressedPageMerged);

}  // namespace
