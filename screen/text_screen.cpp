/*
 * Passes the screen commands' calls on to the platform's video functions, narrowing only the
 * cursor position and the cell count on the way.
 */
#include "screen/text_screen.h"

#include "platform/video.h"

namespace kv {

// The cursor registers hold a byte each, as the BIOS keeps them.
void setCursor(int row, int column) { pc::setCursorPosition(row & 0xFF, column & 0xFF); }

void writeCells(std::uint8_t character, std::uint8_t attribute, int count) {
    // The test has to come before the mask: a count of -4 would otherwise become 65532 cells.
    if (count >= 1) pc::writeCharacter(character, attribute, count & 0xFFFF);
}

void writeRun(int row, int column, const std::uint8_t* characters, int count, std::uint8_t attribute) {
    pc::writeCharacters(row, column, characters, count, attribute);
}

void clearRectangle(int top, int left, int bottom, int right, std::uint8_t attribute) {
    pc::blankRectangle(top, left, bottom, right, attribute);
}

void setCursorShape(int first, int last) { pc::setCursorShape(first, last); }

void hideCursor() { pc::setCursorShape(pc::kCursorHidden, 13); }

}  // namespace kv
