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

// A printTarget that could lead the file name out of the course's directory,
// or hold a byte no file name should, names no file.
bool safeExtension(const char* extension) {
    for (const char* c = extension; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 32 || byte == 127 || *c == '/' || *c == '\\') return false;
    }
    return true;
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
    if (printsToPrinter()) {
        printHandle = pc::openOutputStream("PRN");
        return;
    }
    if (!safeExtension(settings.printTarget)) return;
    char path[kPathSize + 16];
    std::snprintf(path, sizeof path, "%s%s.%s", directory, name, settings.printTarget);
    printHandle = pc::openOutputStream(path);
}

void closePrintStream() {
    if (printHandle >= 0) pc::closeOutputStream(printHandle);
    printHandle = -1;
}

int printStream() { return printHandle; }

void setRunEnding(RunEnding ending) { runEnding = ending; }

void endRun(int status) {
    if (runEnding != nullptr) runEnding();
    pc::endProgram(status);
}

}  // namespace kv
