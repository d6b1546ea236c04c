// DISPLY of a full frame: 24 lines of 79 characters with highlighted words,
// read through the frame index and laid out on the text screen.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/settings.h"
#include "platform/files.h"
#include "runtime/commands.h"

namespace {

// Each line is held at 79 characters, carets included, and the last has no line break, so the
// frame is 24 * 79 + 23 * 2 = 1942 bytes.
std::string fullFrame() {
    std::string text;
    for (int line = 0; line < 24; ++line) {
        std::string row = "A line of explanation with ^highlighted^ words, as the review frames have them.";
        row.resize(79, '.');
        text += row;
        if (line < 23) text += "\r\n";
    }
    return text;
}

void BM_DisplayFullFrame(benchmark::State& state) {
    // A writable array, because mkdtemp fills in the X's in place.
    char directory[] = "/tmp/kvbench-XXXXXX";
    if (::mkdtemp(directory) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string base = std::string(directory) + "/BENCH";
    const std::string text = fullFrame() + '\x1a';
    if (FILE* frm = std::fopen((base + ".FRM").c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), frm);
        std::fclose(frm);
    }
    if (FILE* ind = std::fopen((base + ".IND").c_str(), "wb")) {
        std::fputs("      0\r\n", ind);
        std::fclose(ind);
    }
    const std::string record = "C      PRT050013032^N 073   081218196191179192217Y\x1a";
    // 51 is the full length of the record, its final 0x1A included; changing the record means
    // changing this count.
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record.data()), 51);
    // The files are opened once, before the loop, so opening them is not part of the measured
    // time.
    kv::attachFrameFiles(pc::openFile((base + ".FRM").c_str()), pc::openFile((base + ".IND").c_str()));
    for (auto _ : state) kv::DISPLY("0,0,7,0,H,14,0");
    // The frame files are closed before they are deleted, and both must be gone before rmdir,
    // which removes only an empty directory.
    kv::closeFrameFiles();
    std::remove((base + ".FRM").c_str());
    std::remove((base + ".IND").c_str());
    ::rmdir(directory);
}
BENCHMARK(BM_DisplayFullFrame);

}  // namespace
