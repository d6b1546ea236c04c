#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/io.h"

namespace pc {
namespace {

constexpr std::size_t kPathSize = 4096;
constexpr int kStandardError = 2;
char thePrinterPath[kPathSize];

bool validHandle(int handle) { return handle >= 0; }

// ---- the files the run has read ----

// Every file opened for reading, by its identity and the name it was opened
// by. A course reads a handful of files (its three and its pictures); the
// table is a ring, so a process that runs many courses (the tests) only
// forgets the oldest.
constexpr int kFilesRemembered = 32;
struct FileRead {
    dev_t device;
    ino_t inode;
    char path[kPathSize];
};
FileRead theFilesRead[kFilesRemembered];
int filesReadCount = 0;
int filesReadNext = 0;

bool sameFile(const struct stat& a, dev_t device, ino_t inode) { return a.st_dev == device && a.st_ino == inode; }

void rememberFileRead(const char* path, const struct stat& info) {
    for (int i = 0; i < filesReadCount; ++i)
        if (sameFile(info, theFilesRead[i].device, theFilesRead[i].inode) &&
            std::strcmp(theFilesRead[i].path, path) == 0)
            return;
    if (std::strlen(path) >= kPathSize) return;  // openFile's callers build shorter paths
    FileRead& entry = theFilesRead[filesReadNext];
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
    std::strcpy(entry.path, path);
    filesReadNext = (filesReadNext + 1) % kFilesRemembered;
    if (filesReadCount < kFilesRemembered) ++filesReadCount;
}

// True when `info` is a file the run has read. The identity catches every
// other name of the file (another case of its letters on a file system that
// ignores case, a hard link); the name it was read by must still lead to it, so
// that an identity the system has since given to a new file does not count.
bool readThisRun(const struct stat& info) {
    for (int i = 0; i < filesReadCount; ++i) {
        const FileRead& entry = theFilesRead[i];
        if (!sameFile(info, entry.device, entry.inode)) continue;
        struct stat now;
        if (::stat(entry.path, &now) == 0 && sameFile(now, entry.device, entry.inode)) return true;
    }
    return false;
}

void dropNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// ---- output streams ----

OutputRefusal refuse(OutputRefusal why, OutputRefusal* refusal) {
    if (refusal != nullptr) *refusal = why;
    return why;
}

// What an existing print file's own status says against replacing it.
OutputRefusal judgePrintFile(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return OutputRefusal::SymbolicLink;
    if (!S_ISREG(info.st_mode)) return OutputRefusal::NotRegular;
    if (readThisRun(info)) return OutputRefusal::ReadThisRun;
    if (info.st_nlink > 1) return OutputRefusal::OtherNames;
    return OutputRefusal::None;
}

int openPrinter(OutputRefusal* refusal) {
    if (thePrinterPath[0] == '\0') {
        refuse(OutputRefusal::CannotOpen, refusal);
        return -1;
    }
    // The printer may be any file the host names, a link to a device too, but
    // never a file the course reads.
    struct stat info;
    if (::stat(thePrinterPath, &info) == 0 && readThisRun(info)) {
        refuse(OutputRefusal::ReadThisRun, refusal);
        return -1;
    }
    // O_NONBLOCK so that a pipe without a reader fails instead of hanging.
    const int fd = ::open(thePrinterPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        refuse(OutputRefusal::CannotOpen, refusal);
        return -1;
    }
    if (::fstat(fd, &info) == 0 && readThisRun(info)) {  // it changed since the look
        ::close(fd);
        refuse(OutputRefusal::ReadThisRun, refusal);
        return -1;
    }
    dropNonBlocking(fd);
    return fd;
}

int openPrintFile(const char* path, OutputRefusal* refusal) {
    // Look before opening: opening a device or a pipe for writing can act on
    // it even when nothing is written.
    struct stat info;
    if (::lstat(path, &info) == 0) {
        const OutputRefusal why = judgePrintFile(info);
        if (why != OutputRefusal::None) {
            refuse(why, refusal);
            return -1;
        }
    }
    // Opened without O_TRUNC: the file is emptied only once the file actually
    // opened has passed the checks.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        refuse(errno == ELOOP ? OutputRefusal::SymbolicLink : OutputRefusal::CannotOpen, refusal);
        return -1;
    }
    OutputRefusal why = OutputRefusal::CannotOpen;
    if (::fstat(fd, &info) == 0) why = judgePrintFile(info);
    if (why == OutputRefusal::None && info.st_size > 0 && ::ftruncate(fd, 0) != 0) why = OutputRefusal::CannotOpen;
    if (why != OutputRefusal::None) {
        ::close(fd);
        refuse(why, refusal);
        return -1;
    }
    dropNonBlocking(fd);
    return fd;
}

// Appends `byte` as \xNN.
std::size_t escapeByte(unsigned char byte, char* out) {
    static const char hex[] = "0123456789ABCDEF";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = hex[byte >> 4];
    out[3] = hex[byte & 15];
    return 4;
}

// The length of the UTF-8 sequence at `s` that encodes a printable character
// (not a C0 or C1 control, not DEL), or 0.
std::size_t printableSequence(const unsigned char* s) {
    if (s[0] >= 0x20 && s[0] < 0x7F) return 1;
    int length = 0;
    std::uint32_t code = 0;
    if ((s[0] & 0xE0) == 0xC0)
        length = 2, code = s[0] & 0x1F;
    else if ((s[0] & 0xF0) == 0xE0)
        length = 3, code = s[0] & 0x0F;
    else if ((s[0] & 0xF8) == 0xF0)
        length = 4, code = s[0] & 0x07;
    else
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        code = code << 6 | (s[k] & 0x3F);
    }
    static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code <= 0x9F) return 0;  // C1 controls
    return static_cast<std::size_t>(length);
}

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
    dropNonBlocking(fd);
    rememberFileRead(path, info);
    return fd;
}

std::size_t readFile(int handle, void* buffer, std::size_t count) {
    if (!validHandle(handle)) return 0;
    const ssize_t got = readAll(handle, buffer, count);
    const std::size_t total = got < 0 ? 0 : static_cast<std::size_t>(got);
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
    if (path == nullptr || std::strlen(path) >= kPathSize) {
        thePrinterPath[0] = '\0';
        return;
    }
    std::strcpy(thePrinterPath, path);
}

const char* printerPath() { return thePrinterPath; }

const char* refusalText(OutputRefusal refusal) {
    switch (refusal) {
        case OutputRefusal::None: return "no refusal";
        case OutputRefusal::CannotOpen: return "it cannot be opened";
        case OutputRefusal::ReadThisRun: return "a file the course reads";
        case OutputRefusal::SymbolicLink: return "a symbolic link";
        case OutputRefusal::NotRegular: return "not a regular file";
        case OutputRefusal::OtherNames: return "a file with other names (hard links)";
    }
    return "refused";
}

int openOutputStream(const char* name, OutputRefusal* refusal) {
    refuse(OutputRefusal::None, refusal);
    if (std::strcmp(name, "PRN") == 0) return openPrinter(refusal);
    return openPrintFile(name, refusal);
}

OutputRefusal checkPrintFile(const char* path) {
    struct stat info;
    if (::lstat(path, &info) != 0) return OutputRefusal::None;  // free, or left for the open to judge
    return judgePrintFile(info);
}

bool writeOutputStream(int handle, const char* bytes, std::size_t count) {
    return validHandle(handle) && writeAll(handle, bytes, count);
}

void closeOutputStream(int handle) {
    if (validHandle(handle)) ::close(handle);
}

void warnAboutFile(const char* what, const char* path, const char* why) {
    // Each byte of the path takes at most four; a path beyond the buffer is cut.
    char line[kPathSize * 4 + 256];
    std::size_t length = static_cast<std::size_t>(std::snprintf(line, 128, "kvplay: %.100s ", what));
    const auto* p = reinterpret_cast<const unsigned char*>(path);
    while (*p != '\0' && length < kPathSize * 4) {
        const std::size_t sequence = printableSequence(p);
        if (sequence == 0) {
            length += escapeByte(*p++, line + length);
            continue;
        }
        std::memcpy(line + length, p, sequence);
        length += sequence;
        p += sequence;
    }
    const int tail = std::snprintf(line + length, sizeof line - length, ": %.100s\n", why);
    if (tail > 0) length += static_cast<std::size_t>(tail);
    const ssize_t ignored = ::write(kStandardError, line, length);
    (void)ignored;  // nowhere left to report to
}

}  // namespace pc
