// kvframes: compiles the course's sources into its files.
//   kvframes <content directory> <course directory>
// reads settings.txt, course-frames.txt, conversion.txt and the six section
// files, and writes KV12.CFG, KV12.FRM and KV12.IND. Every fault is reported
// as "file:line: error: reason"; then nothing is written and the exit status
// is 1.
#include <cstdio>
#include <string>

#include "tools/frames/files.h"

namespace {

constexpr int kFailed = 1;

int fail(const course::Diagnostics& diagnostics, const std::string& courseDirectory) {
    std::fputs(diagnostics.text().c_str(), stderr);
    std::fprintf(stderr, "kvframes: %zu error(s); no course files written\n", diagnostics.count());
    kvframes::removeCourseFiles(courseDirectory, kvframes::kCourseBase);
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kvframes <content directory> <course directory>\n", stderr);
        return kFailed;
    }
    const std::string content = std::string(argv[1]) + "/", output = argv[2];
    course::Diagnostics diagnostics;
    course::CourseSettings settings;
    const std::string settingsPath = content + course::kSettingsFile;
    if (const auto bytes = course::readWholeFile(settingsPath))
        course::parseSettings(settingsPath, *bytes, settings, diagnostics);
    else
        diagnostics.error({settingsPath, 0}, "cannot read this source file");
    const course::Course sources = course::loadCourse(content, diagnostics);
    if (!diagnostics.empty()) return fail(diagnostics, output);
    kvframes::CompiledCourse compiled;
    if (!kvframes::compileCourse(sources, settings, compiled, diagnostics)) return fail(diagnostics, output);
    std::string error;
    if (!kvframes::writeCourseFiles(output, kvframes::kCourseBase, compiled, error)) {
        diagnostics.error({output, 0}, error);
        return fail(diagnostics, output);
    }
    return 0;
}
