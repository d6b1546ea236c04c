// kvplay --report=DIR [JOURNAL...]: the score report of journals, written as
// DIR/index.html, DIR/answers.csv and DIR/items.csv.
#pragma once

#include "app/report.h"

namespace kvplay {

// The command line asks for a report (--report before any "--").
bool reportRequested(int argc, const char* const* argv);

// The whole command: its own options, the journals (with none, every finished
// journal of the course in the data folder), the replays on every core, the
// files. Returns the exit status: 0, or 2 when no journal could be read, the
// command line is wrong or DIR cannot be written.
int runReport(int argc, const char* const* argv, report::CourseProgram program);

}  // namespace kvplay
