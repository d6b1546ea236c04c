#include "fuzz_host.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "engine/settings.h"
#include "frames/frames.h"
#include "graphics/pictures.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/screen_state.h"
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
    kv::closeFrameFiles();
    kv::resetSymbols();
    kv::resetScreenState();
    kv::resetPictures();
    static const char record[] = "C      LPT000013032\x1eN 000   000201205187186200188Y\x1a";
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record), 51);
}

void declareCourseVariables() { kvtest::declareCourseVariables(); }

const std::string& scratchDirectory() {
    static const std::string directory = [] {
        // Under TMPDIR, which tests/fuzz/run.sh points at a folder it removes.
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kvfuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        return made != nullptr ? pattern : std::string(base != nullptr && *base != '\0' ? base : "/tmp");
    }();
    return directory;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace kvfuzz
