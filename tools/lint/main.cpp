// kvlint: checks a built course against its sources.
//   kvlint [--sections LIST] <content directory> <course directory>
// Prints every fault as "file:line: error: reason" (the course files without
// a line) and exits 1 when there is any. --sections II,III,V,VI reports the
// rules on the answers (see lint.h) for those sections only, while another
// section's keys are being set.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "tools/lint/lint.h"

namespace {

// "II,III,V,VI" as section numbers; false for a name that is no section.
bool sectionList(std::string_view list, std::set<int>& sections) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        bool known = false;
        for (int s = 1; s <= course::kSections; ++s)
            if (name == course::romanNumeral(s)) {
                sections.insert(s);
                known = true;
            }
        if (!known) return false;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return !sections.empty();
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int kFaults = 1;
    std::set<int> sections;
    int first = 1;
    if (argc == 5 && std::string_view(argv[1]) == "--sections") {
        if (!sectionList(argv[2], sections)) {
            std::fprintf(stderr, "kvlint: --sections takes section numerals such as II,V: %s\n", argv[2]);
            return kFaults;
        }
        first = 3;
    }
    if (argc - first != 2) {
        std::fputs("usage: kvlint [--sections LIST] <content directory> <course directory>\n", stderr);
        return kFaults;
    }
    const char* content = argv[first];
    const char* built = argv[first + 1];
    course::Diagnostics diagnostics;
    const course::Course sources = course::loadCourse(content, diagnostics);
    const kvlint::CourseFiles files = kvlint::readCourseFiles(built, "KV12", diagnostics);
    kvlint::lintCourse(sources, files, diagnostics);
    kvlint::lintEditorial(content, sources, diagnostics);
    kvlint::lintKeys(sources, sections.empty() ? nullptr : &sections, diagnostics);
    kvlint::lintPictures(built, diagnostics);
    if (diagnostics.empty()) return 0;
    std::fputs(diagnostics.text().c_str(), stderr);
    std::fprintf(stderr, "kvlint: %zu fault(s)\n", diagnostics.count());
    return kFaults;
}
