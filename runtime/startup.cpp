#include "runtime/startup.h"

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

void startUp(const char* baseName, CourseProgram course) {
    setCourseBaseName(baseName);
    const int settingsFile = openCourseFile(baseName, ".CFG");
    const int frameFile = openCourseFile(baseName, ".FRM");
    const int indexFile = openCourseFile(baseName, ".IND");
    attachFrameFiles(frameFile, indexFile);
    setRunEnding(shutDown);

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

    if (course != nullptr) course();
    shutDown();
}

void shutDown() {
    pc::setVideoMode(3);
    pc::setCursorShape(7, 7);
    closeFrameFiles();
    closePrintStream();
}

void ENDRUN(const char* operands) {
    shutDown();
    setOperands(operands);
    pc::endProgram(static_cast<int>(tokenValue(0)));
}

}  // namespace kv
