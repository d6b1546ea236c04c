#include <cstring>

#include "platform/video_state.h"

namespace pc {
namespace {

// Moves the text of the screen up one row and blanks the bottom row in the
// attribute of the last cell, as the console does when output reaches the end.
void scrollTextUp() {
    const VideoState& v = theVideoState;
    std::uint8_t* memory = cgaMemory();
    const std::size_t rowBytes = static_cast<std::size_t>(v.columns * kBytesPerCell);
    std::memmove(memory, memory + rowBytes, rowBytes * (kTextRows - 1));
    const std::uint8_t attribute = memory[rowBytes * kTextRows - 1];
    blankRectangle(kTextRows - 1, 0, kTextRows - 1, v.columns - 1, attribute);
}

}  // namespace

void writeTeletype(const char* bytes, std::size_t count) {
    VideoState& v = theVideoState;
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        if (c == '\r') {
            v.cursorColumn = 0;
        } else if (c == '\n') {
            ++v.cursorRow;
        } else if (c == '\b') {
            if (v.cursorColumn > 0) --v.cursorColumn;
        } else if (c == 7) {
            // the bell: the speaker is the host's
        } else {
            if (v.cursorColumn >= v.columns) {
                v.cursorColumn = 0;
                ++v.cursorRow;
            }
            if (v.cursorRow >= kTextRows) {
                if (v.kind == VideoKind::Text) scrollTextUp();
                v.cursorRow = kTextRows - 1;
            }
            // The console keeps the attribute the cell has; in the graphics
            // modes the character goes in the foreground colour.
            const std::uint8_t attribute = v.kind == VideoKind::Text
                                               ? cgaMemory()[textCellOffset(v.cursorRow, v.cursorColumn, v.columns) + 1]
                                               : static_cast<std::uint8_t>(v.kind == VideoKind::Cga4 ? 3 : 1);
            writeCharacter(c, attribute, 1);
            ++v.cursorColumn;
        }
        if (v.cursorRow >= kTextRows) {
            if (v.kind == VideoKind::Text) scrollTextUp();
            v.cursorRow = kTextRows - 1;
        }
    }
}

}  // namespace pc
