// The text-screen operations the display, window and input commands share, on
// display page 0 of the emulated PC.
#pragma once

#include <cstdint>

namespace kv {

void setCursor(int row, int column);
// `count` cells from the cursor get the character and attribute; the cursor
// stays. A count below 1 writes nothing.
void writeCells(std::uint8_t character, std::uint8_t attribute, int count);
// `count` characters along the row from (row, column), one cell each: the same
// as setCursor and writeCells(character, attribute, 1) for each in turn, the
// cursor left at the last.
void writeRun(int row, int column, const std::uint8_t* characters, int count, std::uint8_t attribute);
void clearRectangle(int top, int left, int bottom, int right, std::uint8_t attribute);
void setCursorShape(int first, int last);
void hideCursor();

}  // namespace kv
