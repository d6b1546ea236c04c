#include <cstring>

#include "platform/video_state.h"

namespace pc {
namespace {

void clearTextMemory() {
    std::uint8_t* memory = cgaMemory();
    for (std::size_t offset = 0; offset + 1 < kCgaMemoryBytes; offset += kBytesPerCell) {
        memory[offset] = kBlank;
        memory[offset + 1] = kNormalAttribute;
    }
}

}  // namespace

void setVideoMode(int mode) {
    mode &= 0xFF;
    VideoState& v = theVideoState;
    v.mode = mode;
    v.kind = kindOfMode(mode);
    v.columns = mode <= 1 || mode == 4 || mode == 5 || mode == 0x0D ? 40 : 80;
    v.cursorRow = v.cursorColumn = 0;
    switch (v.kind) {
        case VideoKind::Text:
            v.dotColumns = 0;
            v.dotRows = 0;
            break;
        case VideoKind::Cga4:
            v.dotColumns = 320;
            v.dotRows = kCgaDotRows;
            break;
        case VideoKind::Cga2:
            v.dotColumns = 640;
            v.dotRows = kCgaDotRows;
            break;
        // One plane of 640 dots a row; the high-resolution modes have 350 rows.
        case VideoKind::Ega:
            v.dotColumns = 640;
            v.dotRows = mode == 0x0F || mode == 0x10 ? 350 : kCgaDotRows;
            break;
    }
    // As the BIOS leaves the colour-select register: the four-colour modes on
    // palette 1 in high intensity over black, mode 6 with white dots.
    v.colourSelect = v.kind == VideoKind::Cga4 ? kPaletteBit | kIntensityBit : v.kind == VideoKind::Cga2 ? 0x3F : 0;
    // Only the memory the new mode shows is cleared, as the BIOS does; the
    // other adapter's memory is not seen until a mode of its own clears it.
    if (v.kind == VideoKind::Text) {
        clearTextMemory();
    } else if (v.kind == VideoKind::Ega) {
        std::memset(egaMemory(), 0, kEgaMemoryBytes);
    } else {
        std::memset(cgaMemory(), 0, kCgaMemoryBytes);
    }
}

int getVideoMode() { return theVideoState.mode; }

}  // namespace pc
