// kvbooklet CONTENT_DIR OUTPUT.html: prints the test booklet from the course
// sources. Fails (status 1, nothing written) when a source is malformed or a
// section does not fit its pages; figures it cannot draw are warnings.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/booklet/booklet.h"
#include "tools/source/course_source.h"

namespace {

constexpr int kFailure = 1;

bool writeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code e;
    std::filesystem::rename(temporary, path, e);
    return !e;
}

int fail(const std::string& output) {
    std::error_code e;
    std::filesystem::remove(output, e);  // so that the next build tries again
    return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const bool plan = argc == 4 && std::string(argv[1]) == "--plan";
    if (argc != 3 && !plan) {
        std::cerr << "usage: kvbooklet [--plan] CONTENT_DIR OUTPUT.html\n"
                     "  --plan  also print which questions go on which page, and how full each column is\n";
        return kFailure;
    }
    if (plan) ++argv;
    const std::string output = argv[2];
    course::Diagnostics diagnostics;
    const course::Course sources = course::loadCourse(argv[1], diagnostics);
    if (!diagnostics.empty()) {
        std::cerr << diagnostics.text() << "kvbooklet: the sources have errors; no booklet written\n";
        return fail(output);
    }
    booklet::Booklet book;
    std::vector<std::string> errors;
    booklet::Warnings warnings;
    const bool ok = booklet::makeBooklet(sources, book, errors, warnings);
    if (plan) std::cout << booklet::pagePlan(book);
    for (const std::string& w : warnings) std::cerr << w << "\n";
    if (!ok) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        std::cerr << "kvbooklet: no booklet written\n";
        return fail(output);
    }
    if (!writeFile(output, book.html)) {
        std::cerr << "kvbooklet: cannot write " << output << "\n";
        return fail(output);
    }
    return 0;
}
