// Random keys into the whole course, headless, on the virtual clock: the course
// files come from KV_FUZZ_COURSE (a base name) or the built course. Screens
// printed from the score and strengths screens go to a printer file of the
// harness's own, emptied for every input; the course's files must come out of
// every run as they went in.
#include <sys/stat.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "course/course.h"
#include "fuzz_host.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "runtime/startup.h"

namespace {

constexpr std::size_t kKeysPerRun = 3000;  // keeps every run short

// What says a file was written: its size and the time of its last change.
struct Stamp {
    long long size = -1, seconds = 0, nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return {};
    return {static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec)};
}

void removePrinted(const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        if (entry.path().filename().string().rfind("printer", 0) == 0) std::filesystem::remove(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* base = std::getenv("KV_FUZZ_COURSE");
    static const std::string course = base != nullptr ? base : KV_FUZZ_COURSE_DEFAULT;
    static const std::string printer = kvfuzz::scratchDirectory() + "/printer.txt";
    static const char* const kCourseFiles[] = {".CFG", ".FRM", ".IND"};
    Stamp before[3];
    for (int k = 0; k < 3; ++k) before[k] = stampOf(course + kCourseFiles[k]);

    kvfuzz::freshRunTime();
    pc::setPrinterPath(printer.c_str());
    for (std::size_t i = 0; i < size && i < kKeysPerRun; ++i) pc::pushKey(data[i]);
    try {
        kv::startUp(course.c_str(), course::courseMain);
    } catch (const kvfuzz::ProgramEnded&) {
    }
    for (int k = 0; k < 3; ++k) {
        if (!(stampOf(course + kCourseFiles[k]) == before[k])) {
            std::fprintf(stderr, "%s%s was changed by the run\n", course.c_str(), kCourseFiles[k]);
            __builtin_trap();
        }
    }
    removePrinted(kvfuzz::scratchDirectory());
    return 0;
}
