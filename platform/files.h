// Host files as the emulated PC's disk: opened read-only as raw bytes (no
// translation of line ends), read at random positions, closed. Output streams
// (the printer or a file) are text streams opened for writing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Open a regular file for reading. Returns a handle, or -1 when the file is
// missing, unreadable or not a regular file (a directory or a pipe would make a
// later read fail or block).
int openFile(const char* path);

// Read up to `count` bytes at the current position. Returns the number read:
// 0 at the end of the file, and 0 on a read error.
std::size_t readFile(int handle, void* buffer, std::size_t count);

// Move to `offset` bytes from the start. Returns false for a negative offset or
// a bad handle; an offset beyond the end is allowed (reads there return 0).
bool seekFile(int handle, std::int64_t offset);

// Length of the file in bytes, or -1 for a bad handle. The position is kept.
std::int64_t fileLength(int handle);

void closeFile(int handle);

// The printer device. Where its output goes is the host's to say; with no
// printer file set, opening the device fails.
void setPrinterPath(const char* path);
const char* printerPath();

// A text output stream: the name "PRN" is the printer device (opened to append,
// as a device keeps what was printed before); any other name is a file, replaced
// by an empty one. Returns a handle or -1.
int openOutputStream(const char* name);
bool writeOutputStream(int handle, const char* bytes, std::size_t count);
void closeOutputStream(int handle);

}  // namespace pc
