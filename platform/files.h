// Host files as the emulated PC's disk: opened read-only as raw bytes (no
// translation of line ends), read at random positions, closed. Output streams
// (the printer or a file) are text streams opened for writing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Open a regular file for reading. Returns a handle, or -1 when the file is
// missing, unreadable or not a regular file (a directory or a pipe would make a
// later read fail or block). Every file opened is remembered for the rest of
// the run, so that no output stream is ever opened on it.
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

// Why an output stream was not opened.
enum class OutputRefusal {
    None,
    CannotOpen,    // the system's own failure (no such directory, no room, ...)
    ReadThisRun,   // the file is one the run has opened for reading
    SymbolicLink,  // a print file's name is a symbolic link, which is not followed
    NotRegular,    // a print file's name is a directory, a pipe, a device ...
    OtherNames,    // a print file has other names (hard links) that emptying it would empty too
};

// What a refusal means, as the end of a warning line ("a symbolic link").
const char* refusalText(OutputRefusal refusal);

// A text output stream: the name "PRN" is the printer device (opened to append,
// as a device keeps what was printed before; it may be any kind of file the
// host names, a device or a pipe too); any other name is a print file, created
// or replaced by an empty one. Neither is ever a file the run has opened for
// reading. A print file is replaced only when it is a regular file of that one
// name: its name is never followed as a symbolic link, and nothing is emptied
// before it has passed those checks. Returns a handle, or -1 with the reason in
// `refusal` when one is given.
int openOutputStream(const char* name, OutputRefusal* refusal = nullptr);

// The checks of a print file without opening or creating anything: None when
// `path` is free or names a file that openOutputStream would replace.
OutputRefusal checkPrintFile(const char* path);

bool writeOutputStream(int handle, const char* bytes, std::size_t count);
void closeOutputStream(int handle);

// One line on standard error: "kvplay: <what> <path>: <why>\n". Control bytes
// of the path (and bytes that are not UTF-8) are shown as \xNN, so that a name
// taken from outside never sends a raw control byte to a terminal.
void warnAboutFile(const char* what, const char* path, const char* why);

}  // namespace pc
