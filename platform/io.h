// Reading and writing a file descriptor whole, through interruptions: a
// signal (a resize, a child's end) that lands in the middle of a read or a
// write is no reason to lose bytes.
#pragma once

#include <sys/types.h>
#include <cstddef>

namespace pc {

// Writes all `count` bytes; false when the descriptor takes no more (closed,
// full, gone), with errno saying why (EIO for a write that took nothing).
// Async-signal-safe: signal handlers use it.
bool writeAll(int fd, const void* bytes, std::size_t count);

// One read of up to `count` bytes, tried again while a signal interrupts it:
// what read gives otherwise (0 at the end, -1 with errno set).
ssize_t readSome(int fd, void* bytes, std::size_t count);

// Reads until `count` bytes are in or the input ends; how many came, or -1
// on an error before any came.
ssize_t readAll(int fd, void* bytes, std::size_t count);

}  // namespace pc
