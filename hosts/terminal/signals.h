// The signals a terminal program must answer for itself: giving the terminal
// back when a signal ends the process (interrupt, termination, hang-up, and the
// crashes), and noticing that the terminal has been resized.
#pragma once

#include <termios.h>
#include <cstddef>

namespace kvplay {

// Installs the handlers. Called before curses starts, so that curses leaves
// these signals to us. Until armRestore, the handlers only end the process.
void installSignalHandlers();

// What a handler does to the terminal before the process ends: write `bytes`
// to `fd` (attributes, cursor, keypad and the alternate screen undone) and set
// `modes` on it (the line discipline as it was), when `haveModes`.
void armRestore(int fd, const termios& modes, bool haveModes, const char* bytes, std::size_t count);

// The terminal has been given back the ordinary way: handlers touch it no more.
void disarmRestore();

// Readable once the terminal has been resized (a byte for each resize);
// drainResizes empties it and tells whether anything was there.
int resizeDescriptor();
bool drainResizes();

}  // namespace kvplay
