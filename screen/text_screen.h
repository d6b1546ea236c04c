// The text-screen operations the display, window and input commands share, on
// display page 0 of the emulated PC.
#pragma once

#include <cstdint>

namespace kv {

void setCursor(int row, int column);
// `count` cells from the cursor get the character and attribute; the cursor
// stays. A count below 1 writes nothing.
void writeCells(std::uint8_t character, std::uint8_t attribute, int count);
void clearRectangle(int top, int left, int bottom, int right, std::uint8_t attribute);
void setCursorShape(int first, int last);
void hideCursor();

}  // namespace kv
