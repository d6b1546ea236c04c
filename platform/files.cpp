#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {
namespace {

constexpr std::size_t kPrinterPathSize = 4096;
char thePrinterPath[kPrinterPathSize];

bool validHandle(int handle) { return handle >= 0; }

}  // namespace

int openFile(const char* path) {
    // O_NONBLOCK so that a pipe or device of that name cannot hang the open.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::size_t readFile(int handle, void* buffer, std::size_t count) {
    if (!validHandle(handle)) return 0;
    auto* bytes = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        ssize_t got = ::read(handle, bytes + total, count - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

bool seekFile(int handle, std::int64_t offset) {
    if (!validHandle(handle) || offset < 0) return false;
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::int64_t fileLength(int handle) {
    if (!validHandle(handle)) return -1;
    struct stat info;
    if (::fstat(handle, &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

void closeFile(int handle) {
    if (validHandle(handle)) ::close(handle);
}

void setPrinterPath(const char* path) {
    if (path == nullptr || std::strlen(path) >= kPrinterPathSize) {
        thePrinterPath[0] = '\0';
        return;
    }
    std::strcpy(thePrinterPath, path);
}

const char* printerPath() { return thePrinterPath; }

int openOutputStream(const char* name) {
    const char* path = name;
    int mode = O_TRUNC;
    if (std::strcmp(name, "PRN") == 0) {
        if (thePrinterPath[0] == '\0') return -1;
        path = thePrinterPath;
        mode = O_APPEND;
    }
    // O_NONBLOCK so that a pipe of that name without a reader fails instead of
    // hanging the start of the run.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | mode, 0666);
    if (fd < 0) return -1;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool writeOutputStream(int handle, const char* bytes, std::size_t count) {
    if (!validHandle(handle)) return false;
    while (count > 0) {
        ssize_t written = ::write(handle, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

void closeOutputStream(int handle) {
    if (validHandle(handle)) ::close(handle);
}

}  // namespace pc
