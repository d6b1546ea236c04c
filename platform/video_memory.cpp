#include "platform/video.h"

namespace pc {
namespace {

std::uint8_t theCgaMemory[kCgaMemoryBytes];

}  // namespace

// The state at power-on: 80-column colour text, cursor at the top left as two
// underline scan lines.
VideoState theVideoState{3, 80, 0, 0, 6, 7};

std::uint8_t* cgaMemory() { return theCgaMemory; }
const VideoState& videoState() { return theVideoState; }

bool isTextMode(int mode) { return (mode >= 0 && mode <= 3) || mode == 7; }

}  // namespace pc
