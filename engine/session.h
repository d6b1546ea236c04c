// The course being run: where its files are, its print target, and how a
// run ends. Start-up fills it in; the commands below start-up read it.
#pragma once

#include <cstddef>

namespace kv {

constexpr int kCourseNameLimit = 10;  // <name>.<ext> fits 15 bytes
constexpr int kExitOpenFailed = 2;    // apart from 1 (normal end) and 0 (F10)

// Takes the command line's base name apart into directory and course name.
// Returns false (and keeps neither) when the name is longer than
// kCourseNameLimit or the directory too long for a path.
bool setCourseBaseName(const char* baseName);

// The course's directory ("" for the current one, else ending in '/') and name.
const char* courseDirectory();
const char* courseName();

// The host path of a course file the course names: a drive prefix such as "B:"
// is dropped and the name is looked up in the course's directory. Returns false
// when the result does not fit `size`.
bool courseFilePath(const char* name, char* path, std::size_t size);

// The PrintStream's target, from the SettingsRecord's printTarget: "LPT" is
// the printer device, anything else the file <course>.<printTarget> beside the
// course. The course writes nothing to the stream (it prints through the
// print-screen service), so nothing is opened or created for it. A target that
// could harm the course is still a fault of the settings, said with one line
// on standard error: an extension that is not one a file name may have
// (blanks, control bytes, path separators ...), the extension of a file kind
// the course reads, a file the run has read, a symbolic link, a file that is
// not a regular file or that has other names. Returns false for such a target.
bool checkPrintTarget();

// What ends a run: start-up names the routine that puts the machine back
// (text mode, files closed); a command that finds the run cannot go on (no key
// will ever come) ends it through endRun.
using RunEnding = void (*)();
void setRunEnding(RunEnding ending);
[[noreturn]] void endRun(int status);

}  // namespace kv
