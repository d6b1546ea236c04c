/*
 * Changes the colour-select value in theVideoState; each call leaves the part that the other one
 * sets.
 */
#include "platform/video_state.h"

namespace pc {

void selectPalette(int palette) {
    theVideoState.colourSelect = (theVideoState.colourSelect & ~kPaletteBit) | (palette & 1 ? kPaletteBit : 0);
}

void setBackgroundColour(int colour) {
    theVideoState.colourSelect = (theVideoState.colourSelect & kPaletteBit) | (colour & 0x1F);
}

}  // namespace pc
