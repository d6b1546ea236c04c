// From the command line to the course's first statement, and back out: the
// course files, the SettingsRecord, the PrintStream and the initial state.
#pragma once

#include <cstddef>

namespace kv {

// The course's main procedure; it ends the run through ENDRUN.
using CourseProgram = void (*)();

constexpr int kCourseNameLimit = 10;  // <name>.<ext> fits 15 bytes
constexpr int kExitOpenFailed = 2;    // apart from 1 (normal end) and 0 (F10)

// Runs start-up for `baseName` (a course name of at most 10 characters,
// optionally after a directory), then the course. A course file that cannot be
// opened prints "\nUnable to open <name>" and ends the program with
// kExitOpenFailed. Returns only when the course program returns (or there is
// none), after the same shutdown as ENDRUN but without ending the process.
void startUp(const char* baseName, CourseProgram course);

// Ends the run: text mode, normal cursor, files closed, exit with token 0.
[[noreturn]] void ENDRUN(const char* operands);

// The shutdown of ENDRUN without the exit.
void shutDown();

// The course's directory ("" for the current one, else ending in '/') and name.
const char* courseDirectory();
const char* courseName();

// The host path of a course file the course names: a drive prefix such as "B:"
// is dropped and the name is looked up in the course's directory. Returns false
// when the result does not fit `size`.
bool courseFilePath(const char* name, char* path, std::size_t size);

// The PrintStream's handle, or -1 when there is none.
int printStream();

}  // namespace kv
