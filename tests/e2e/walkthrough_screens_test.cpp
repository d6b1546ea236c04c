// Every screen the walkthrough waits on, against a reference kept in
// tests/fixtures/e2e/: one line a screen (its text and its dots, each as a
// hash), then the exit status and what went to standard output and standard
// error. Whatever is done to make the player faster, the student must see the
// same screens in the same order; this is what says so.
//
// The walkthrough is played twice: on the fixture course of the end-to-end
// tests and on the course data the build makes (skipped while it is not
// built). When the course itself changes (its program or its content), the
// references are written anew from the player as it is with
//
//     KV_E2E_UPDATE=1 build/tests/e2e_tests --gtest_filter='WalkthroughScreens.*'
//
// and the change of the reference files reviewed with the change that caused it.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_png.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

// FNV-1a, 64 bits: stable from one machine and one build to the next.
std::uint64_t hashBytes(const void* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

std::string hashText(const std::string& bytes) {
    char text[40];
    std::snprintf(text, sizeof text, "%016" PRIx64 " %zu", hashBytes(bytes.data(), bytes.size()), bytes.size());
    return text;
}

// The run as the reference keeps it. The screens are those the headless host
// writes at each wait where the screen changed, so a screen that appears
// more or fewer times, in another place, or differs by one dot, changes it.
std::string describe(const Played& run) {
    std::ostringstream lines;
    lines << "# screen: text hash and length, dots hash and size\n";
    for (std::size_t i = 0; i < run.screens.size(); ++i) {
        Dots dots;
        if (!readPng(run.pngPath(i), dots)) throw std::runtime_error("cannot read " + run.pngPath(i));
        char line[96];
        std::snprintf(line, sizeof line, "%05zu %s %016" PRIx64 " %dx%d\n", i + 1, hashText(run.screens[i]).c_str(),
                      hashBytes(dots.rgb.data(), dots.rgb.size()), dots.width, dots.height);
        lines << line;
    }
    lines << "status " << run.status << "\n";
    lines << "stdout " << hashText(run.out) << "\n";
    lines << "stderr " << hashText(run.err) << "\n";
    return lines.str();
}

void expectSameAsReference(const std::string& base, const std::string& name) {
    if (!pngReadable()) GTEST_SKIP() << "the player was built without PNG dumps";
    const Played run = play(walkthroughScript(), 0, base);
    ASSERT_EQ(run.status, kStatusMenuEnd) << run.err;
    ASSERT_FALSE(run.screens.empty());
    const std::string described = describe(run);
    const std::string path = std::string(KV_FIXTURES) + "/e2e/" + name + ".txt";
    const char* update = std::getenv("KV_E2E_UPDATE");
    if (update != nullptr && std::string(update) == "1") {
        writeWholeFile(path, described);
        return;
    }
    const std::string reference = readWholeFile(path);
    ASSERT_FALSE(reference.empty()) << "no reference " << path << "; KV_E2E_UPDATE=1 writes it";
    // Compared line by line, so that a failure names the first screen that differs.
    std::istringstream want(reference), got(described);
    std::string wantLine, gotLine;
    for (int line = 1; std::getline(want, wantLine); ++line) {
        if (!std::getline(got, gotLine)) gotLine = "(the run has no more screens)";
        ASSERT_EQ(gotLine, wantLine) << name << ", line " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << name << ": the run has more lines than the reference: " << gotLine;
}

TEST(WalkthroughScreens, FixtureCourseShowsTheReferenceScreens) {
    expectSameAsReference(fixtureBase(), "walkthrough_screens_fixture");
}

TEST(WalkthroughScreens, BuiltCourseShowsTheReferenceScreens) {
    const std::string base = KV_COURSE_BUILT;
    for (const char* ext : {".CFG", ".FRM", ".IND"})
        if (!std::filesystem::exists(base + ext)) GTEST_SKIP() << "the course data is not built: " << base;
    expectSameAsReference(base, "walkthrough_screens_built");
}

}  // namespace
}  // namespace e2e
