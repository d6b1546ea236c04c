#include "platform/video_state.h"

namespace pc {
namespace {

// Where dot (y, x) lives: its byte, the shift of its bits and their mask.
struct DotPlace {
    std::uint8_t* byte;
    int shift;
    int mask;
};

inline bool placeDot(int y, int x, DotPlace& place) {
    const VideoState& v = theVideoState;
    if (v.kind == VideoKind::Text || y < 0 || x < 0 || y >= v.dotRows || x >= v.dotColumns) return false;
    switch (v.kind) {
        case VideoKind::Cga4: place = {theCgaMemory + cgaRowOffset(y, x >> 2), (3 - (x & 3)) * 2, 0x03}; return true;
        case VideoKind::Cga2: place = {theCgaMemory + cgaRowOffset(y, x >> 3), 7 - (x & 7), 0x01}; return true;
        default:
            place = {theEgaMemory + static_cast<std::size_t>(y) * kBytesPerDotRow + (x >> 3), 7 - (x & 7), 0x01};
            return true;
    }
}

}  // namespace

void writeDot(int y, int x, int colour) {
    DotPlace place;
    if (!placeDot(y, x, place)) return;
    const int bits = (colour & place.mask) << place.shift;
    if (colour & kXorBit)
        *place.byte = static_cast<std::uint8_t>(*place.byte ^ bits);
    else
        *place.byte = static_cast<std::uint8_t>((*place.byte & ~(place.mask << place.shift)) | bits);
}

int readDot(int y, int x) {
    DotPlace place;
    if (!placeDot(y, x, place)) return 0;
    return (*place.byte >> place.shift) & place.mask;
}

}  // namespace pc
