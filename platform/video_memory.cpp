#include "platform/video_state.h"

namespace pc {

std::uint8_t theCgaMemory[kCgaMemoryBytes];
std::uint8_t theEgaMemory[kEgaMemoryBytes];

namespace {

// At power-on the text screen is blanks in the normal attribute, so whatever
// is written before the first clear can be read.
const bool powerOnScreen = [] {
    for (std::size_t offset = 0; offset + 1 < kCgaMemoryBytes; offset += kBytesPerCell) {
        theCgaMemory[offset] = kBlank;
        theCgaMemory[offset + 1] = kNormalAttribute;
    }
    return true;
}();

}  // namespace

// The state at power-on: 80-column colour text, cursor at the top left as two
// underline scan lines.
VideoState theVideoState{3, VideoKind::Text, 80, 0, 0, 0, 0, 6, 7, 0};

std::uint8_t* cgaMemory() { return theCgaMemory; }
std::uint8_t* egaMemory() { return theEgaMemory; }
const VideoState& videoState() { return theVideoState; }

VideoKind kindOfMode(int mode) {
    mode &= 0xFF;
    if (mode <= 3) return VideoKind::Text;
    if (mode == 6) return VideoKind::Cga2;
    if (mode <= 5) return VideoKind::Cga4;
    return VideoKind::Ega;
}

bool isTextMode(int mode) { return kindOfMode(mode) == VideoKind::Text; }

}  // namespace pc
