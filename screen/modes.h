// Screen modes, clearing and windows: SCREEN switches between text and the two
// graphics modes, BKGRND picks the four-colour palette, CLRSCR and WINDOW blank
// the screen or a rectangle (WINDOW with a border and an opening from the
// middle on request), PRTSCR prints the screen.
#pragma once

#include <cstdint>

namespace kv {

void SCREEN(const char* operands);
void BKGRND(const char* operands);
void CLRSCR(const char* operands);
void WINDOW(const char* operands);
void PRTSCR(const char* operands);

void drawBorder(int top, int left, int bottom, int right, std::uint8_t attribute);

}  // namespace kv
