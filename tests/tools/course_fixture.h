// Small courses for the tools tests: a content directory with the real
// settings, course frames and conversion tables, and sections written by the
// test (or generated whole, so that a section can be marked complete).
#pragma once

#include <array>
#include <string>

#include "support/test_support.h"
#include "tools/frames/compile.h"
#include "tools/source/course_source.h"
#include "tools/source/settings_source.h"

namespace kvtest {

inline std::string realContent(const std::string& name) {
    return readFileText(std::string(KV_CONTENT_DIR) + "/" + name);
}

inline std::string sectionHeader(int section, bool complete) {
    return std::string("section: ") + course::romanNumeral(section) + "\ncomplete: " + (complete ? "yes" : "no") + "\n";
}

// One question of any kind, with every field and frame it needs.
inline std::string generatedQuestion(int section, int n, char key) {
    const course::QuestionType type = course::typeOfQuestion(section, n);
    std::string q = "[question " + std::to_string(n) + "]\ntype: " + course::typeName(type) + "\nkey: " + key + "\n";
    if (type == course::QuestionType::QuantitativeComparison) {
        q += "column A: x\ncolumn B: y\n";
    } else {
        q += "stem: The stem of question " + std::to_string(n) + ".\n";
        for (char c = 'A'; c <= 'E'; ++c) q += std::string(1, c) + ": choice " + c + "\n";
    }
    switch (course::kindOfSection(section)) {
        case course::Kind::Verbal:
            for (char c = 'A'; c <= 'E'; ++c) q += std::string("explain ") + c + ": Why " + c + ".\n";
            break;
        case course::Kind::Analytical:
            q += "explanation: Worked out.\n";
            if (course::hasChoiceFrames(section, n))
                for (char c = 'A'; c <= 'E'; ++c)
                    if (c != key) q += std::string("explain ") + c + ": Why " + c + ".\n";
            break;
        case course::Kind::Quantitative:
            q += "explanation: Worked.\n";
            if (course::hasSecondFrame(section, n)) q += "explanation 2: More.\n";
            if (course::hasPictureFigure(section, n)) q += "picture: rows 10-18, columns 20-39\n";
            break;
    }
    return q;
}

// A whole section, marked complete, every key `key`.
inline std::string generatedSection(int section, char key = 'B') {
    std::string s = sectionHeader(section, true);
    for (int n = 1; n <= course::questionsInSection(section); ++n) s += generatedQuestion(section, n, key);
    switch (course::kindOfSection(section)) {
        case course::Kind::Verbal: s += "[passage 17-27]\ntext: | A passage.\n"; break;
        case course::Kind::Analytical: s += "[set 1-25]\ntext: Conditions.\n"; break;
        case course::Kind::Quantitative:
            s += "[display 21-25]\ntext: A table.\n[frame " + std::to_string(section == 3 ? 274 : 562) +
                 "]\ntext: About the data.\n";
            break;
    }
    return s;
}

// A content directory: the real course-wide sources, and for each section
// either the text given or an empty, incomplete section.
inline std::string contentDirectory(const std::array<std::string, 6>& sections = {}) {
    const std::string dir = makeTempDirectory();
    for (const char* name : {course::kSettingsFile, course::kCourseFramesFile, course::kConversionFile})
        writeFile(dir + "/" + name, realContent(name));
    for (int s = 1; s <= course::kSections; ++s) {
        const std::string& text = sections[static_cast<std::size_t>(s - 1)];
        writeFile(dir + "/" + course::sectionFileName(s), text.empty() ? sectionHeader(s, false) : text);
    }
    return dir;
}

struct Compiled {
    course::Course sources;
    kvframes::CompiledCourse course;
    course::Diagnostics diagnostics;
    bool ok = false;
};

// Reads and compiles a content directory.
inline Compiled compileDirectory(const std::string& dir) {
    Compiled c;
    course::CourseSettings settings;
    course::parseSettings(dir + "/settings.txt", readFileText(dir + "/settings.txt"), settings, c.diagnostics);
    c.sources = course::loadCourse(dir, c.diagnostics);
    c.ok = c.diagnostics.empty() && kvframes::compileCourse(c.sources, settings, c.course, c.diagnostics);
    return c;
}

}  // namespace kvtest
