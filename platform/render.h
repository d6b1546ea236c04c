// The one renderer every host shares: the emulated adapter's memory turned
// into a picture (640 x 200 RGB, the CGA's own dot grid) or into text (one
// Unicode character a cell). Both work on fixed buffers the caller owns, so a
// host can call them every frame without allocating.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/video.h"

namespace pc {

struct RgbImage {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 200;
    static constexpr int kChannels = 3;
    std::uint8_t pixels[kWidth * kHeight * kChannels];  // row after row, R G B a dot
};

// The screen as it stands, in the current mode. `blinkVisible` is the phase of
// blinking text (attribute bit 7): true shows its characters, false shows the
// cells in their background colour only; a still picture uses true. The cursor
// is not drawn: hosts draw it from videoState().
void renderRgb(RgbImage& image, bool blinkVisible = true);

// The 16 colours of the adapter as 0xRRGGBB.
std::uint32_t cgaColour(int colour);

constexpr int kMaxTextColumns = 80;
constexpr char32_t kBrailleBlank = 0x2800;

struct ScreenText {
    int columns;  // 40 or 80: the cells used in each row
    char32_t cells[kTextRows][kMaxTextColumns];
};

// The screen as 25 rows of `columns` cells. Text modes give each cell's
// character through the PC character set. In the graphics modes a cell of 8 x 8
// dots that is exactly one character of the font in a single colour on
// background dots gives that character, an all-background cell a space, and any
// other cell a Braille pattern with one dot for each 4-wide, 2-tall block that
// holds a non-background dot.
void renderText(ScreenText& text);

// Room for the longest text screenTextUtf8 writes, its terminating NUL included:
// every character of the PC set and every Braille pattern takes at most 3 bytes.
constexpr std::size_t kMaxUtf8PerCell = 3;
constexpr std::size_t kScreenTextUtf8Size = kTextRows * (kMaxTextColumns * kMaxUtf8PerCell + 1) + 1;

// The text as UTF-8: 25 lines of exactly `columns` cells, each ended by "\n".
// Writes whole characters only, and always a terminating NUL when `size` > 0.
// Returns the length of the whole text (without the NUL), like snprintf: a
// result of `size` or more means it was cut short.
std::size_t screenTextUtf8(const ScreenText& text, char* out, std::size_t size);

}  // namespace pc
