/*
 * Wraps write and read in loops that retry on EINTR; writeAll and readAll also carry on after a
 * short transfer, readAll by way of readSome.
 */
#include "platform/io.h"

#include <unistd.h>
#include <cerrno>

namespace pc {

bool writeAll(int fd, const void* bytes, std::size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(fd, at, count);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;  // a write that takes nothing will take nothing more
        if (written <= 0) return false;
        // If 4 of 10 bytes are taken, the next round offers the remaining 6.
        at += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

ssize_t readSome(int fd, void* bytes, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd, bytes, count);
        // errno means something only after a failure, so `got` is tested first.
        if (got >= 0 || errno != EINTR) return got;
    }
}

ssize_t readAll(int fd, void* bytes, std::size_t count) {
    char* at = static_cast<char*>(bytes);
    std::size_t have = 0;
    while (have < count) {
        const ssize_t got = readSome(fd, at + have, count - have);
        // An error after some bytes looks like an early end: a short count, not -1.
        if (got < 0) return have > 0 ? static_cast<ssize_t>(have) : -1;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(have);
}

}  // namespace pc
