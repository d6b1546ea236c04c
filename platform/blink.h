// What every host adds to the shared renderer's picture: the text cursor, and
// the blink phases of the cursor and of blinking text at the adapter's own
// rates.
#pragma once

#include <cstdint>

#include "platform/render.h"
#include "platform/scale.h"
#include "platform/video.h"

namespace pc {

// The attribute bit of a blinking character.
constexpr int kBlinkBit = 0x80;
// How long blinking text stays shown, and then hidden: 16 of the adapter's
// frames at its 59.92 frames a second.
constexpr int kTextBlinkMilliseconds = 267;

struct BlinkPhase {
    bool textVisible;    // blinking characters shown
    bool cursorVisible;  // the cursor shown
    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The phases `milliseconds` after the window opened. The adapter blinks the
// cursor every 8 frames and blinking text every 16, both starting visible.
BlinkPhase blinkPhaseAt(std::uint64_t milliseconds);

// Milliseconds from `milliseconds` until either phase next changes (at least 1).
std::uint32_t millisecondsToNextBlink(std::uint64_t milliseconds);

// Whether the adapter shows a cursor: only in the text modes (the graphics
// modes have none), not hidden by its shape, and on the screen.
bool cursorShown(const VideoState& state);

// The dots of the cell the cursor stands in: all that a blink of the cursor
// changes. Empty when no cursor is shown.
Span cursorDots(const VideoState& state);

// Whether anything on the screen changes with the blink phases: a shown
// cursor, or a text cell with the blink bit.
bool screenBlinks(const VideoState& state, const std::uint8_t* textMemory);

// Whether a text cell with the blink bit is on the screen (only the text modes
// have them).
bool textBlinks(const VideoState& state, const std::uint8_t* textMemory);

// Draws the cursor on `image` when it is shown: scan lines first..last of its
// 8-line cell (wrapping past the last line when first > last, as the adapter
// does), in the foreground colour of the cell under it.
void drawCursor(RgbImage& image, const VideoState& state, const std::uint8_t* textMemory);

}  // namespace pc
