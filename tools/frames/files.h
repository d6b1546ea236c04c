// The course files the player opens: <base>.FRM (frame texts, each ended by
// the frameTerminator), <base>.IND (one 9-byte entry per frame number from 0
// to the highest: the text's offset in 7 right-aligned digits, or "     -1"
// for a number without a frame, then CR LF) and <base>.CFG (the 51-byte
// SettingsRecord).
#pragma once

#include <map>
#include <string>

#include "tools/frames/compile.h"

namespace kvframes {

constexpr const char* kCourseBase = "KV12";
constexpr int kIndexEntryBytes = 9;
constexpr int kIndexDigits = 7;

struct FrameFiles {
    std::string text;   // .FRM
    std::string index;  // .IND
};

FrameFiles buildFrameFiles(const std::map<int, std::string>& frames, unsigned char terminator);

// Writes <dir>/<base>.CFG, .FRM and .IND, each first under a temporary name
// and then moved into place, so a failed run leaves no half-written file.
bool writeCourseFiles(const std::string& directory, const std::string& base, const CompiledCourse& course,
                      std::string& error);

// Removes the three files (after a failed compile, so that no stale course
// stays behind looking current).
void removeCourseFiles(const std::string& directory, const std::string& base);

}  // namespace kvframes
