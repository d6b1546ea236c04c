// From the command line to the course's first statement, and back out: the
// course files, the SettingsRecord, the print target and the initial state of
// every command group.
#pragma once

#include "engine/session.h"

namespace kv {

// The course's main procedure; it ends the run through ENDRUN.
using CourseProgram = void (*)();

// The first part of start-up: takes `baseName` (a course name of at most 10
// characters, optionally after a directory) and opens <base>.CFG, <base>.FRM
// and <base>.IND, in that order. A file that cannot be opened prints
// "\nUnable to open <name>" on standard output and returns false, with
// `failedExtension` (when given) set to that file's extension; the files
// opened before it are closed again and nothing else has changed, so a
// program can report the failure before any screen is shown.
bool openCourse(const char* baseName, const char** failedExtension = nullptr);

// The rest of start-up over the files openCourse opened (the screen cleared,
// every command group reset, the SettingsRecord read, its print target checked),
// then the course. Returns only when the course program returns (or there is
// none), after the same shutdown as ENDRUN but without ending the process.
void runCourse(CourseProgram course);

// Both parts in one: a course file that cannot be opened ends the program
// with kExitOpenFailed after its message.
void startUp(const char* baseName, CourseProgram course);

// Ends the run: text mode, normal cursor, files closed, exit with token 0.
[[noreturn]] void ENDRUN(const char* operands);

// The shutdown of ENDRUN without the exit.
void shutDown();

}  // namespace kv
