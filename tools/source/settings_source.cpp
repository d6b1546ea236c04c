/*
 * Turns a settings source into a fixed 51-byte record in which each setting owns the bytes a table
 * gives it. The record starts as blanks; then the table is walked, each entry is looked up by name
 * in the parsed header, and its text is written straight into place according to its form.
 * Problems go to the caller's diagnostics, and the result is true only if their count did not
 * change. The rules between settings run last, once each one has been stored.
 */
#include "tools/source/settings_source.h"

#include <cstdio>

#include "tools/source/fields.h"

namespace course {
namespace {

enum class Form { Character, Text3, Number };

struct Setting {
    const char* name;
    Form form;
    int offset;
};

// Offsets count from 0, and Text3 and Number fill three bytes from theirs, so demoDelay at 10 ends
// just before enterKey at 13. Bytes no entry covers (1 to 6, 21, 25 to 27) stay blank.
constexpr Setting kSettings[] = {
    {"displayType", Form::Character, 0},
    {"printTarget", Form::Text3, 7},
    {"demoDelay", Form::Number, 10},
    {"enterKey", Form::Number, 13},
    {"altKey", Form::Number, 16},
    {"highlightMark", Form::Character, 19},
    {"keyMode", Form::Character, 20},
    {"scanCodeTwelve", Form::Number, 22},
    {"scanCodeEleven", Form::Number, 28},
    {"borderTopLeft", Form::Number, 31},
    {"borderHorizontal", Form::Number, 34},
    {"borderTopRight", Form::Number, 37},
    {"borderVertical", Form::Number, 40},
    {"borderBottomLeft", Form::Number, 43},
    {"borderBottomRight", Form::Number, 46},
    {"flushKeys", Form::Character, 49},
    {"frameTerminator", Form::Character, 50},
};

constexpr int kNumberWidth = 3;
constexpr int kLowestNumber = -99, kHighestNumber = 999;
constexpr int kHighestCode = 255;
// These repeat the offsets of highlightMark and frameTerminator in kSettings and must move with
// them.
constexpr int kHighlightOffset = 19, kTerminatorOffset = 50;
constexpr unsigned char kFrameBytes[] = {'\r', '\n', '@', '\0'};

// A lone character stands for itself, so '7' stores byte 55 while 'code 7' stores byte 7; a blank
// has to be written 'code 32'. On failure out is left alone.
bool characterValue(const std::string& value, unsigned char& out) {
    if (value.size() == 1 && value[0] > ' ' && value[0] < 127) {
        out = static_cast<unsigned char>(value[0]);
        return true;
    }
    int code = 0;
    if (value.compare(0, 5, "code ") == 0 && reader::parseNumber(value.substr(5), code) && code >= 0 &&
        code <= kHighestCode) {
        out = static_cast<unsigned char>(code);
        return true;
    }
    return false;
}

bool store(const Setting& s, const fields::Field& f, CourseSettings& settings, Diagnostics& diagnostics) {
    std::string value;
    if (!fields::scalar(f, value, diagnostics)) return false;
    unsigned char* at = settings.record.data() + s.offset;
    switch (s.form) {
        case Form::Character:
            if (!characterValue(value, *at)) {
                diagnostics.error(f.where, std::string(s.name) + " takes one character, or 'code N' with N 0 to 255");
                return false;
            }
            return true;
        case Form::Text3:
            if (value.size() != kNumberWidth) {
                diagnostics.error(f.where, std::string(s.name) + " takes exactly three characters");
                return false;
            }
            for (int i = 0; i < kNumberWidth; ++i)
                at[i] = static_cast<unsigned char>(value[static_cast<std::size_t>(i)]);
            return true;
        case Form::Number: {
            int n = 0;
            // The limits are what fits three columns with the sign counted: -100 or 1000 would
            // need four, and the copy below would drop the last digit.
            if (!reader::parseNumber(value, n) || n < kLowestNumber || n > kHighestNumber) {
                diagnostics.error(f.where, std::string(s.name) + " takes a whole number from -99 to 999");
                return false;
            }
            char text[8];
            std::snprintf(text, sizeof text, "%03d", n);  // -5 gives -05
            for (int i = 0; i < kNumberWidth; ++i) at[i] = static_cast<unsigned char>(text[i]);
            return true;
        }
    }
    return false;
}

void checkMarks(const CourseSettings& settings, const Location& where, Diagnostics& diagnostics) {
    if (settings.highlightMark == settings.frameTerminator)
        diagnostics.error(where, "highlightMark and frameTerminator must be different characters");
    for (unsigned char c : kFrameBytes) {
        if (settings.highlightMark == c || settings.frameTerminator == c)
            diagnostics.error(where,
                              "highlightMark and frameTerminator may not be CR, LF, @ or NUL: frames are made of them");
    }
}

}  // namespace

bool parseSettings(const std::string& path, const std::string& bytes, CourseSettings& settings,
                   Diagnostics& diagnostics) {
    const std::size_t before = diagnostics.count();
    // Blanks go in first, so the bytes outside kSettings are defined whatever the caller's record
    // held.
    settings.record.fill(' ');
    const reader::SourceFile file = reader::readSource(path, bytes, diagnostics);
    if (!file.records.empty()) diagnostics.error(file.records[0].where, "settings.txt holds settings only, no records");
    std::vector<std::string> names;
    for (const auto& s : kSettings) names.push_back(s.name);
    fields::checkNames(file.header, names, {}, "the settings", diagnostics);
    for (const auto& s : kSettings) {
        const fields::Field* f = fields::find(file.header, s.name);
        if (f == nullptr)
            diagnostics.error({path, 0}, std::string("the setting ") + s.name + " is missing");
        else
            store(s, *f, settings, diagnostics);
    }
    settings.highlightMark = settings.record[kHighlightOffset];
    settings.frameTerminator = settings.record[kTerminatorOffset];
    // Only when nothing failed: with both marks missing, both bytes would still hold the blank
    // fill and be reported as equal.
    if (diagnostics.count() == before) checkMarks(settings, {path, 0}, diagnostics);
    return diagnostics.count() == before;
}

}  // namespace course
