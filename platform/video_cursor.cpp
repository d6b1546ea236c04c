#include "platform/video_state.h"

namespace pc {

void setCursorShape(int first, int last) {
    theVideoState.cursorFirst = first & 0xFF;
    theVideoState.cursorLast = last & 0xFF;
}

// The BIOS keeps whatever row and column it is given; writes clip to the screen.
void setCursorPosition(int row, int column) {
    theVideoState.cursorRow = row & 0xFF;
    theVideoState.cursorColumn = column & 0xFF;
}

}  // namespace pc
