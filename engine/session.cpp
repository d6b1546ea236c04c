#include "engine/session.h"

#include <cstdio>
#include <cstring>

#include "engine/settings.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kv {
namespace {

constexpr std::size_t kPathSize = 4096;

char directory[kPathSize];
char name[kCourseNameLimit + 1];
int printHandle = -1;
bool nameFits = false;
RunEnding runEnding = nullptr;

[[noreturn]] void failOpen(const char* baseName, const char* extension) {
    pc::writeStandardOutput("\nUnable to open ");
    pc::writeStandardOutput(baseName);
    pc::writeStandardOutput(extension);
    pc::endProgram(kExitOpenFailed);
}

// The PrintStream: named at start-up, opened on its first write.
enum class PrintState { Off, Named, Open };
PrintState printState = PrintState::Off;
bool printToPrinter = false;
char printPath[kPathSize + 16];

// A character DOS allows in a file name: letters, digits and a few marks; no
// blank, no control byte, no separator of paths or of name and extension, no
// wildcard. Bytes above 127 are refused too: the host's names are UTF-8, where
// a lone such byte is no character.
bool fileNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The kinds of file a course reads: the three that start-up opens and the
// picture files (screen images .PIC, compressed pictures .CMP). A print file
// never takes one of these extensions, whatever the case of its letters, so
// that no print empties a course file, whether or not the run has read it yet
// and whatever the file system makes of the case of names.
constexpr const char* kCourseExtensions[] = {"CFG", "FRM", "IND", "PIC", "CMP"};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool courseExtension(const char* extension) {
    for (const char* course : kCourseExtensions) {
        int k = 0;
        while (k < 3 && upperCase(extension[k]) == course[k]) ++k;
        if (k == 3) return true;
    }
    return false;
}

bool usableExtension(const char* extension) {
    for (const char* c = extension; *c != '\0'; ++c)
        if (!fileNameCharacter(*c)) return false;
    return std::strlen(extension) == 3;
}

void refusePrinting(const char* path, const char* why) {
    pc::warnAboutFile("printing is off:", path, why);
    printState = PrintState::Off;
}

}  // namespace

bool setCourseBaseName(const char* baseName) {
    const char* slash = std::strrchr(baseName, '/');
    const char* course = slash != nullptr ? slash + 1 : baseName;
    const std::size_t directoryLength = static_cast<std::size_t>(course - baseName);
    directory[0] = name[0] = '\0';
    nameFits = std::strlen(course) <= kCourseNameLimit && directoryLength < kPathSize;
    if (!nameFits) return false;
    std::memcpy(directory, baseName, directoryLength);
    directory[directoryLength] = '\0';
    std::strcpy(name, course);
    return true;
}

int openCourseFile(const char* baseName, const char* extension) {
    char path[kPathSize + 16];
    int handle = -1;
    if (nameFits) {
        std::snprintf(path, sizeof path, "%s%s%s", directory, name, extension);
        handle = pc::openFile(path);
    }
    if (handle < 0) failOpen(baseName, extension);
    return handle;
}

const char* courseDirectory() { return directory; }
const char* courseName() { return name; }

bool courseFilePath(const char* fileName, char* path, std::size_t size) {
    const char* colon = std::strchr(fileName, ':');
    if (colon != nullptr) fileName = colon + 1;
    const int written = std::snprintf(path, size, "%s%s", directory, fileName);
    return written >= 0 && static_cast<std::size_t>(written) < size;
}

void openPrintStream() {
    printHandle = -1;
    printState = PrintState::Off;
    printToPrinter = printsToPrinter();
    if (printToPrinter) {
        printState = PrintState::Named;
        return;
    }
    const char* extension = settings.printTarget;
    std::snprintf(printPath, sizeof printPath, "%s%s.%s", directory, name, extension);
    // The three bytes as they stand, a NUL among them too (which would
    // shorten the name).
    const unsigned char* bytes = settings.raw + 7;
    if (std::memchr(bytes, '\0', 3) != nullptr || !usableExtension(extension)) {
        char why[96];
        std::snprintf(why, sizeof why, "the print target (bytes %02X %02X %02X) is not a file name extension", bytes[0],
                      bytes[1], bytes[2]);
        refusePrinting(printPath, why);
        return;
    }
    if (courseExtension(extension)) {
        refusePrinting(printPath, "the extension of a file the course reads");
        return;
    }
    const pc::OutputRefusal refusal = pc::checkPrintFile(printPath);
    if (refusal != pc::OutputRefusal::None) {
        refusePrinting(printPath, pc::refusalText(refusal));
        return;
    }
    printState = PrintState::Named;
}

bool writePrintStream(const char* bytes, std::size_t count) {
    if (printState == PrintState::Named) {
        pc::OutputRefusal refusal = pc::OutputRefusal::None;
        printHandle = pc::openOutputStream(printToPrinter ? "PRN" : printPath, &refusal);
        printState = printHandle >= 0 ? PrintState::Open : PrintState::Off;
        // A stream that cannot be opened (no printer, no room) is no refusal:
        // the run goes on without it, as it always has.
        if (printHandle < 0 && refusal != pc::OutputRefusal::CannotOpen)
            refusePrinting(printToPrinter ? pc::printerPath() : printPath, pc::refusalText(refusal));
    }
    if (printState != PrintState::Open) return false;
    return pc::writeOutputStream(printHandle, bytes, count);
}

void closePrintStream() {
    if (printHandle >= 0) pc::closeOutputStream(printHandle);
    printHandle = -1;
    printState = PrintState::Off;
}

int printStream() { return printHandle; }

bool printStreamNamed() { return printState != PrintState::Off; }

void setRunEnding(RunEnding ending) { runEnding = ending; }

void endRun(int status) {
    if (runEnding != nullptr) runEnding();
    pc::endProgram(status);
}

}  // namespace kv
