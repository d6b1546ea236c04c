#include <cstring>

#include "platform/video_state.h"

namespace pc {
namespace {

int columnsOfMode(int mode) { return mode == 0 || mode == 1 ? 40 : 80; }

void clearTextMemory() {
    std::uint8_t* memory = cgaMemory();
    for (std::size_t offset = 0; offset + 1 < kCgaMemoryBytes; offset += kBytesPerCell) {
        memory[offset] = kBlank;
        memory[offset + 1] = kNormalAttribute;
    }
}

}  // namespace

void setVideoMode(int mode) {
    theVideoState.mode = mode;
    theVideoState.columns = columnsOfMode(mode);
    theVideoState.cursorRow = 0;
    theVideoState.cursorColumn = 0;
    if (isTextMode(mode))
        clearTextMemory();
    else
        std::memset(cgaMemory(), 0, kCgaMemoryBytes);
}

int getVideoMode() { return theVideoState.mode; }

}  // namespace pc
