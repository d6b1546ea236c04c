/*
 * Runs a course from start to finish: it opens the course's files, prepares the screen, takes the
 * settings, opens the print stream, resets the run's state, calls the course and shuts down. The
 * settings must be taken before the print stream opens, because they name its target. Directory,
 * name and print handle are shared state that the path helpers read. ENDRUN goes through the same
 * shutdown, then ends the program with a status.
 */
#include "engine/startup.h"

#include <cstdio>
#include <cstring>

#include "engine/settings.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "frames/frames.h"
#include "graphics/pictures.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/video.h"
#include "screen/screen_state.h"

namespace kv {
namespace {

constexpr std::size_t kPathSize = 4096;

char directory[kPathSize];
char name[kCourseNameLimit + 1];
int printHandle = -1;

// Splits after the last slash: "demo/LESSON" gives "demo/" and "LESSON". Both lengths are checked
// before copying, and a misfit leaves both texts empty.
void splitBaseName(const char* baseName, bool& fits) {
    const char* slash = std::strrchr(baseName, '/');
    const char* course = slash != nullptr ? slash + 1 : baseName;
    const std::size_t directoryLength = static_cast<std::size_t>(course - baseName);
    fits = std::strlen(course) <= kCourseNameLimit && directoryLength < kPathSize;
    directory[0] = name[0] = '\0';
    if (!fits) return;
    std::memcpy(directory, baseName, directoryLength);
    directory[directoryLength] = '\0';
    std::strcpy(name, course);
}

[[noreturn]] void failOpen(const char* baseName, const char* extension) {
    pc::writeStandardOutput("\nUnable to open ");
    pc::writeStandardOutput(baseName);
    pc::writeStandardOutput(extension);
    pc::endProgram(kExitOpenFailed);
}

// Opens <base><extension>, or ends the program.
int openCourseFile(const char* baseName, bool fits, const char* extension) {
    // The longest parts need 4095 + 10 + 4 characters and a NUL, 4110 bytes in all, within these
    // 4112.
    char path[kPathSize + 16];
    int handle = -1;
    if (fits) {
        std::snprintf(path, sizeof path, "%s%s%s", directory, name, extension);
        handle = pc::openFile(path);
    }
    // A name that did not fit arrives here with -1 too, so the message uses baseName, the
    // directory and name being empty.
    if (handle < 0) failOpen(baseName, extension);
    return handle;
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

}  // namespace

const char* courseDirectory() { return directory; }
const char* courseName() { return name; }
int printStream() { return printHandle; }

bool courseFilePath(const char* fileName, char* path, std::size_t size) {
    const char* colon = std::strchr(fileName, ':');
    // In directory "demo/", "B:MAP.PIC" becomes "demo/MAP.PIC".
    if (colon != nullptr) fileName = colon + 1;
    const int written = std::snprintf(path, size, "%s%s", directory, fileName);
    // snprintf returns the full length wanted, so a value equal to size already means a cut path.
    return written >= 0 && static_cast<std::size_t>(written) < size;
}

void startUp(const char* baseName, CourseProgram course) {
    bool fits = false;
    splitBaseName(baseName, fits);
    // The files open before the screen is touched, since a failure ends the program without
    // shutDown.
    const int settingsFile = openCourseFile(baseName, fits, ".CFG");
    const int frameFile = openCourseFile(baseName, fits, ".FRM");
    const int indexFile = openCourseFile(baseName, fits, ".IND");
    attachFrameFiles(frameFile, indexFile);

    resetScreenState();
    pc::setCursorShape(pc::kCursorHidden, 13);
    pc::setCursorPosition(0, 0);
    pc::blankRectangle(0, 0, pc::kTextRows - 1, 79, pc::kNormalAttribute);

    unsigned char record[kSettingsRecordSize];
    const int count = static_cast<int>(pc::readFile(settingsFile, record, sizeof record));
    pc::closeFile(settingsFile);
    takeSettings(record, count);
    openPrintStream();

    resetSymbols();
    resetPictures();
    ModeLetter = 'T';
    positionStackDepth = 0;

    // A null course still gets the whole start-up and shutdown.
    if (course != nullptr) course();
    shutDown();
}

void shutDown() {
    pc::setVideoMode(3);
    pc::setCursorShape(7, 7);
    closeFrameFiles();
    if (printHandle >= 0) pc::closeOutputStream(printHandle);
    // Back to -1, so a repeated call does not close the stream twice.
    printHandle = -1;
}

void ENDRUN(const char* operands) {
    shutDown();
    setOperands(operands);
    pc::endProgram(static_cast<int>(tokenValue(0)));
}

}  // namespace kv
