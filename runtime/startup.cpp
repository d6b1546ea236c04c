/*
 * Carries a run from opening the course files to shutting down. openCourse leaves three handles in
 * file-level variables and runCourse uses them up: the frame and index handles go to
 * attachFrameFiles, and the settings handle is closed once its record is read. Each runCourse
 * therefore needs a successful openCourse before it. A course that returns reaches shutDown in
 * runCourse, while ENDRUN shuts down and exits the process itself.
 */
#include "runtime/startup.h"

#include <cstdio>
#include <initializer_list>

#include "engine/settings.h"
#include "engine/tokens.h"
#include "frames/frames.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/video.h"
#include "runtime/reset.h"

namespace kv {
namespace {

constexpr std::size_t kPathSize = 4096 + 16;  // the course's directory and <name>.<ext>

// The three files openCourse opened, until runCourse takes them.
int settingsFile = -1, frameFile = -1, indexFile = -1;

// Opens one course file; a file that cannot be opened (or a name too long
// for the run-time's buffers) prints the run-time's message for it.
int openOne(const char* baseName, const char* extension, bool nameFits) {
    char path[kPathSize];
    int handle = -1;
    const int written = std::snprintf(path, sizeof path, "%s%s%s", courseDirectory(), courseName(), extension);
    // snprintf returns the length the whole path needs, so a result of sizeof path or more means
    // the path was cut, and it is not opened.
    if (nameFits && written >= 0 && static_cast<std::size_t>(written) < sizeof path) handle = pc::openFile(path);
    if (handle < 0) {
        pc::writeStandardOutput("\nUnable to open ");
        pc::writeStandardOutput(baseName);
        pc::writeStandardOutput(extension);
    }
    return handle;
}

void closeOpened() {
    for (int* handle : {&settingsFile, &frameFile, &indexFile}) {
        if (*handle >= 0) pc::closeFile(*handle);
        *handle = -1;
    }
}

}  // namespace

bool openCourse(const char* baseName, const char** failedExtension) {
    // Handles left by an earlier openCourse that no runCourse took are closed here, before they
    // are overwritten.
    closeOpened();
    const bool nameFits = setCourseBaseName(baseName);
    struct {
        int* handle;
        const char* extension;
    } const files[] = {{&settingsFile, ".CFG"}, {&frameFile, ".FRM"}, {&indexFile, ".IND"}};
    for (const auto& file : files) {
        *file.handle = openOne(baseName, file.extension, nameFits);
        if (*file.handle < 0) {
            // If .FRM fails, indexFile is still -1 from the first closeOpened, so only the .CFG
            // handle is closed.
            closeOpened();
            if (failedExtension != nullptr) *failedExtension = file.extension;
            return false;
        }
    }
    return true;
}

void runCourse(CourseProgram course) {
    resetRunTime();
    attachFrameFiles(frameFile, indexFile);
    frameFile = indexFile = -1;  // the frame Part owns them now, until ENDRUN
    setRunEnding(shutDown);

    pc::setCursorShape(pc::kCursorHidden, 13);
    pc::setCursorPosition(0, 0);
    pc::blankRectangle(0, 0, pc::kTextRows - 1, 79, pc::kNormalAttribute);

    unsigned char record[kSettingsRecordSize];
    const int count = static_cast<int>(pc::readFile(settingsFile, record, sizeof record));
    pc::closeFile(settingsFile);
    settingsFile = -1;
    // The record starts uninitialised, so the number of bytes read goes along with it.
    takeSettings(record, count);
    checkPrintTarget();

    if (course != nullptr) course();
    shutDown();
}

void startUp(const char* baseName, CourseProgram course) {
    if (!openCourse(baseName)) pc::endProgram(kExitOpenFailed);
    runCourse(course);
}

void shutDown() {
    pc::setVideoMode(3);
    pc::setCursorShape(7, 7);
    closeFrameFiles();
}

void ENDRUN(const char* operands) {
    shutDown();
    setOperands(operands);
    pc::endProgram(static_cast<int>(tokenValue(0)));
}

}  // namespace kv
