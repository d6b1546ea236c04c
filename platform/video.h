// The emulated PC's video adapter: its memory in the PC's own layout and the
// video services the run-time calls. Text cells live at B800h as a character
// byte then an attribute byte, row after row; every host renders from this same
// memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

constexpr unsigned kCgaSegment = 0xB800;
constexpr std::size_t kCgaMemoryBytes = 0x4000;  // 16 KiB at B800:0000
constexpr int kTextRows = 25;
constexpr int kBytesPerCell = 2;                 // character, then attribute
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kNormalAttribute = 0x07;  // light grey on black

// A cursor shape whose first line has this bit is not shown.
constexpr int kCursorHidden = 0x20;

struct VideoState {
    int mode;          // the number last given to setVideoMode
    int columns;       // text columns of the mode: 40 or 80
    int cursorRow;     // cursor of display page 0
    int cursorColumn;
    int cursorFirst;   // cursor shape: first and last scan line
    int cursorLast;
};

// B800:0000 onwards.
std::uint8_t* cgaMemory();
const VideoState& videoState();

// True in the text modes (0 to 3 and 7).
bool isTextMode(int mode);

// Byte offset of a text cell in the CGA memory.
constexpr std::size_t textCellOffset(int row, int column, int columns) {
    return static_cast<std::size_t>((row * columns + column) * kBytesPerCell);
}

// BIOS video services.
void setVideoMode(int mode);                        // 00h: the mode is set and the screen cleared
int getVideoMode();                                 // 0Fh
void setCursorShape(int first, int last);           // 01h
void setCursorPosition(int row, int column);        // 02h, page 0
// 06h/07h with a line count of 0: every cell of the rectangle, corners included,
// becomes a blank with the attribute. Parts off the screen are clipped.
void blankRectangle(int top, int left, int bottom, int right, int attribute);

}  // namespace pc
