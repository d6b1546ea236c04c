/*
 * Works out when the cursor and blinking text are visible, whether a screen has anything that
 * blinks, and which dots the cursor covers. The timing functions depend only on the elapsed
 * milliseconds passed in, and the others only on the video state and text memory, so nothing is
 * remembered between calls. cursorShown is the common gate: cursorDots, screenBlinks and
 * drawCursor all ask it first. drawCursor takes no blink phase, so a caller has to consult
 * blinkPhaseAt itself.
 */
#include "platform/blink.h"

namespace pc {
namespace {

constexpr std::uint64_t kFrameMicroseconds = 16'688;  // the colour adapter's 59.92 frames a second
constexpr std::uint64_t kCursorHalfMicroseconds = 8 * kFrameMicroseconds;
constexpr std::uint64_t kTextHalfMicroseconds = 16 * kFrameMicroseconds;
constexpr std::uint64_t kMicrosecondsPerMillisecond = 1000;

constexpr int kCursorLineMask = 0x1F;  // the shape's line numbers, without the hide bit
constexpr int kForegroundMask = 0x0F;

}  // namespace

// Even-numbered half periods are the visible ones. At 300 ms, 300000 / 267008 gives 1, so text is
// hidden, while 300000 / 133504 gives 2, so the cursor is shown.
BlinkPhase blinkPhaseAt(std::uint64_t milliseconds) {
    const std::uint64_t micro = milliseconds * kMicrosecondsPerMillisecond;
    return {(micro / kTextHalfMicroseconds) % 2 == 0, (micro / kCursorHalfMicroseconds) % 2 == 0};
}

// The text's half period is two of the cursor's, so every change of either
// falls on a change of the cursor's phase.
std::uint32_t millisecondsToNextBlink(std::uint64_t milliseconds) {
    const std::uint64_t micro = milliseconds * kMicrosecondsPerMillisecond;
    const std::uint64_t next = (micro / kCursorHalfMicroseconds + 1) * kCursorHalfMicroseconds;
    // Rounded up so that a sleeper wakes on or after the change, not just before it: at 0 ms the
    // change is 133504 microseconds away and the wait is 134 ms.
    const std::uint64_t wait = (next - micro + kMicrosecondsPerMillisecond - 1) / kMicrosecondsPerMillisecond;
    return static_cast<std::uint32_t>(wait > 0 ? wait : 1);
}

// A true result also means columns is at least 1, since the column must be non-negative and below
// it.
bool cursorShown(const VideoState& state) {
    return state.kind == VideoKind::Text && (state.cursorFirst & kCursorHidden) == 0 && state.cursorRow >= 0 &&
           state.cursorRow < kTextRows && state.cursorColumn >= 0 && state.cursorColumn < state.columns &&
           state.columns <= kMaxTextColumns;
}

Span cursorDots(const VideoState& state) {
    if (!cursorShown(state) || state.columns <= 0) return {};
    const int cellWidth = RgbImage::kWidth / state.columns;
    const int x = state.cursorColumn * cellWidth, y = state.cursorRow * kCellDots;
    // The last two values are one past the cell's right and bottom dots.
    return {x, y, x + cellWidth, y + kCellDots};
}

bool screenBlinks(const VideoState& state, const std::uint8_t* textMemory) {
    return cursorShown(state) || textBlinks(state, textMemory);
}

bool textBlinks(const VideoState& state, const std::uint8_t* textMemory) {
    if (state.kind != VideoKind::Text) return false;
    // Capping the columns bounds the scan of textMemory; a count of zero or less scans nothing and
    // gives false.
    const int cells = kTextRows * (state.columns <= kMaxTextColumns ? state.columns : kMaxTextColumns);
    for (int cell = 0; cell < cells; ++cell)
        if (textMemory[cell * kBytesPerCell + 1] & kBlinkBit) return true;
    return false;
}

void drawCursor(RgbImage& image, const VideoState& state, const std::uint8_t* textMemory) {
    if (!cursorShown(state) || state.columns <= 0) return;
    const int first = state.cursorFirst & kCursorLineMask, last = state.cursorLast & kCursorLineMask;
    const int cellWidth = RgbImage::kWidth / state.columns;
    const int attribute = textMemory[textCellOffset(state.cursorRow, state.cursorColumn, state.columns) + 1];
    const std::uint32_t colour = cgaColour(attribute & kForegroundMask);
    const std::uint8_t rgb[RgbImage::kChannels] = {static_cast<std::uint8_t>(colour >> 16),
                                                   static_cast<std::uint8_t>(colour >> 8),
                                                   static_cast<std::uint8_t>(colour)};
    for (int line = 0; line < kCellDots; ++line) {
        const bool on = first <= last ? line >= first && line <= last : line >= first || line <= last;
        if (!on) continue;
        const int y = state.cursorRow * kCellDots + line;
        std::uint8_t* out =
            image.pixels +
            (static_cast<std::size_t>(y) * RgbImage::kWidth + state.cursorColumn * cellWidth) * RgbImage::kChannels;
        for (int x = 0; x < cellWidth; ++x)
            for (int c = 0; c < RgbImage::kChannels; ++c) *out++ = rgb[c];
    }
}

}  // namespace pc
