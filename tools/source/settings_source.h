// settings.txt: the course's SettingsRecord written by name, one setting a
// line, and the 51-byte record (KV12.CFG) the player reads from it.
#pragma once

#include <array>
#include <string>

#include "tools/source/course_source.h"

namespace course {

constexpr int kSettingsRecordBytes = 51;

struct CourseSettings {
    std::array<unsigned char, kSettingsRecordBytes> record{};
    unsigned char highlightMark = 0;    // record byte 19
    unsigned char frameTerminator = 0;  // record byte 50
};

// Every setting must be given exactly once:
//   character settings  displayType, highlightMark, keyMode, flushKeys,
//                       frameTerminator: one character, or "code N" (0-255)
//   text                printTarget: three characters ("LPT" is the printer)
//   numbers             demoDelay, enterKey, altKey, scanCodeTwelve,
//                       scanCodeEleven, borderTopLeft, borderHorizontal,
//                       borderTopRight, borderVertical, borderBottomLeft,
//                       borderBottomRight: -99 to 999
// The reserved bytes are blanks. The highlight mark and the terminator must
// differ from each other and from the characters frames are made of (CR, LF,
// the at sign, NUL).
bool parseSettings(const std::string& path, const std::string& bytes, CourseSettings& settings,
                   Diagnostics& diagnostics);

}  // namespace course
