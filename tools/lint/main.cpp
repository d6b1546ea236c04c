// kvlint: checks a built course against its sources.
//   kvlint <content directory> <course directory>
// Prints every fault as "file:line: error: reason" (the course files without
// a line) and exits 1 when there is any.
#include <cstdio>
#include <string>

#include "tools/lint/lint.h"

int main(int argc, char** argv) {
    constexpr int kFaults = 1;
    if (argc != 3) {
        std::fputs("usage: kvlint <content directory> <course directory>\n", stderr);
        return kFaults;
    }
    course::Diagnostics diagnostics;
    const course::Course sources = course::loadCourse(argv[1], diagnostics);
    const kvlint::CourseFiles files = kvlint::readCourseFiles(argv[2], "KV12", diagnostics);
    kvlint::lintCourse(sources, files, diagnostics);
    kvlint::lintEditorial(argv[1], sources, diagnostics);
    kvlint::lintPictures(argv[2], diagnostics);
    if (diagnostics.empty()) return 0;
    std::fputs(diagnostics.text().c_str(), stderr);
    std::fprintf(stderr, "kvlint: %zu fault(s)\n", diagnostics.count());
    return kFaults;
}
