// The one reset of the run-time: every command group's tables as a process
// that has just started has them. Start-up runs it before the course's first
// statement, and so do the tests and the fuzz harnesses before each run, so
// that a second run in one process behaves exactly as the first.
#pragma once

namespace kv {

// Empties the symbol table and the string pool, the tokens, the Long Stack,
// the clock reading, the frame buffer (closing the frame files), the input
// buffer, the screen state (text mode letter, no key bound, Position Stack
// empty), the picture buffer and the SettingsRecord, and forgets how the run
// ends. The course's name and directory are the run's input: openCourse sets
// them, and they are kept. The emulated PC (video memory, key queue, clock) is
// the platform's, set up by whoever starts the run.
void resetRunTime();

}  // namespace kv
