// The adapter's registers, shared by the files of the video services only.
#pragma once

#include "platform/video.h"

namespace pc {
extern VideoState theVideoState;
// The memory itself, for the services that write it dot by dot or cell by
// cell (cgaMemory() and egaMemory() give the same to everyone else).
extern std::uint8_t theCgaMemory[kCgaMemoryBytes];
extern std::uint8_t theEgaMemory[kEgaMemoryBytes];
}  // namespace pc
