/*
 * Sets up the same starting point for each input: one stateless host, a fixed clock, an empty key
 * queue and the same settings record. Call freshRunTime before declareCourseVariables, because it
 * resets the run-time.
 */
#include "fuzz_host.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "engine/settings.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/reset.h"
#include "tests/support/course_variables.h"

namespace kvfuzz {
namespace {
FuzzHost theHost;
}

void freshRunTime() {
    pc::setHost(theHost);
    pc::useVirtualClock(pc::DateTime{2026, 1, 5, 9, 0, 0, 0});
    pc::clearKeys();
    pc::setVideoMode(3);
    kv::resetRunTime();
    static const char record[] = "C      LPT000013032\x1eN 000   000201205187186200188Y\x1a";
    // 51 counts the record up to and including \x1a, without the literal's closing null.
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record), 51);
}

void declareCourseVariables() { kvtest::declareCourseVariables(); }

const std::string& scratchDirectory() {
    static const std::string directory = [] {
        // Under TMPDIR, which tests/fuzz/run.sh points at a folder it removes.
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        std::string pattern = base + "/kvfuzz-XXXXXX";
        // mkdtemp fills in the X's in place; if it fails, the base directory itself is used.
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : base;
    }();
    return directory;
}

// A size of 0 still creates or empties the file, and data is then not read.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace kvfuzz
