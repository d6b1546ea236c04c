#include "platform/video_state.h"

namespace pc {

void selectPalette(int palette) { theVideoState.palette = palette & 1; }

void setBackgroundColour(int colour) { theVideoState.background = colour & 0x1F; }

}  // namespace pc
