// Random keys into the whole course, headless, on the virtual clock: the course
// files come from KV_FUZZ_COURSE (a base name) or the built course.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "course/course.h"
#include "runtime/startup.h"
#include "fuzz_host.h"
#include "platform/keyboard.h"

namespace {
constexpr std::size_t kKeysPerRun = 3000;  // keeps every run short
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* base = std::getenv("KV_FUZZ_COURSE");
    static const std::string course = base != nullptr ? base : KV_FUZZ_COURSE_DEFAULT;
    kvfuzz::freshRunTime();
    for (std::size_t i = 0; i < size && i < kKeysPerRun; ++i) pc::pushKey(data[i]);
    try {
        kv::startUp(course.c_str(), course::courseMain);
    } catch (const kvfuzz::ProgramEnded&) {
    }
    return 0;
}
