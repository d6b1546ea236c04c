// From the command line to the course's first statement, and back out: the
// course files, the SettingsRecord, the PrintStream and the initial state of
// every command group.
#pragma once

#include "engine/session.h"

namespace kv {

// The course's main procedure; it ends the run through ENDRUN.
using CourseProgram = void (*)();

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

}  // namespace kv
