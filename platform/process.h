// Standard output and the end of the program, as the emulated PC offers them.
#pragma once

#include <cstddef>

namespace pc {

// Write bytes to the program's standard output (through the host).
void writeStandardOutput(const char* bytes, std::size_t count);
void writeStandardOutput(const char* text);

// End the program with `status`; the host restores its terminal or window first.
// Only the low 8 bits reach the parent, as on the original machine.
[[noreturn]] void endProgram(int status);

}  // namespace pc
