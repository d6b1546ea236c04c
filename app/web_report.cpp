// The score report for the web page: a program of its own, loaded only when
// the student asks for results, so that the program that plays the course
// carries none of it. The replay runs the course with the run-time's global
// state, as kvplay --report does in each of its child processes; here the
// page's one call runs the journals it was given one after the other. The
// program has no main: the page loads it and calls kv_report_index.
//
// The page puts the course files into the program's file system (as for the
// player), the course's base name in /journals/course, each journal as
// /journals/0, /journals/1 ... and their names, one a line, in
// /journals/names; kv_report_index then gives index.html's text.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/report.h"
#include "app/version.h"
#include "course/course.h"

// The call is the page's; a native build compiles it too, with nothing calling it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define KV_REPORT_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define KV_REPORT_EXPORT
#endif

namespace {

constexpr const char* kJournalFolder = "/journals/";

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::uint8_t chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

std::vector<std::string> lines(const char* name) {
    std::vector<std::uint8_t> text;
    std::vector<std::string> names;
    if (!readFile(std::string(kJournalFolder) + name, text)) return names;
    std::string line;
    for (const std::uint8_t c : text) {
        if (c == '\n') {
            names.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) names.push_back(line);
    return names;
}

std::string theIndex;

}  // namespace

// index.html of the journals the page put in /journals/; a journal that
// cannot be read is named in the page with its reason, as the command line's
// report names it.
extern "C" KV_REPORT_EXPORT const char* kv_report_index() {
    const std::vector<std::string> course = lines("course");
    const std::string base = course.empty() ? std::string("KV12") : course.front();
    std::vector<kvplay::report::NamedBytes> journals;
    const std::vector<std::string> names = lines("names");
    for (std::size_t i = 0; i < names.size(); ++i) {
        kvplay::report::NamedBytes journal{names[i], {}};
        readFile(kJournalFolder + std::to_string(i), journal.bytes);
        journals.push_back(std::move(journal));
    }
    const kvplay::report::Course played{base, kvplay::kVersion, course::courseMain};
    theIndex = kvplay::report::reportFromJournals(journals, played, kvplay::report::Audience::Student).index;
    return theIndex.c_str();
}
