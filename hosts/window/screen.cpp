/*
 * Derives the blink phases from a clock reading alone, tells whether a text screen holds anything
 * that blinks, and paints the cursor into an image already rendered. No state is kept between
 * calls, so the same time and video state give the same answer. The cursor code rests on one
 * visibility test, which also bounds row and column before they become dot or memory offsets.
 */
#include "hosts/window/screen.h"

namespace kvplay {
namespace {

constexpr std::uint64_t kFrameMicroseconds = 16'688;  // the colour adapter's 59.92 frames a second
constexpr std::uint64_t kCursorHalfMicroseconds = 8 * kFrameMicroseconds;
constexpr std::uint64_t kTextHalfMicroseconds = 16 * kFrameMicroseconds;
constexpr std::uint64_t kMicrosecondsPerMillisecond = 1000;

constexpr int kCursorLineMask = 0x1F;  // the shape's line numbers, without the hide bit
constexpr int kForegroundMask = 0x0F;
constexpr int kBlinkBit = 0x80;

}  // namespace

// Both phases start visible at time zero. At 300 ms, 300000 / 267008 is 1, odd, so blinking text
// is hidden, while 300000 / 133504 is 2, even, so the cursor shows.
BlinkPhase blinkPhaseAt(std::uint64_t milliseconds) {
    const std::uint64_t micro = milliseconds * kMicrosecondsPerMillisecond;
    return {(micro / kTextHalfMicroseconds) % 2 == 0, (micro / kCursorHalfMicroseconds) % 2 == 0};
}

// The text's half period is two of the cursor's, so every change of either
// falls on a change of the cursor's phase.
std::uint32_t millisecondsToNextBlink(std::uint64_t milliseconds) {
    const std::uint64_t micro = milliseconds * kMicrosecondsPerMillisecond;
    const std::uint64_t next = (micro / kCursorHalfMicroseconds + 1) * kCursorHalfMicroseconds;
    // Rounded up so that the caller wakes on or after the change: from 0 ms the change is 133504
    // microseconds away, which gives 134 ms; after 133 ms the old phase would still hold.
    const std::uint64_t wait = (next - micro + kMicrosecondsPerMillisecond - 1) / kMicrosecondsPerMillisecond;
    return static_cast<std::uint32_t>(wait > 0 ? wait : 1);
}

bool cursorShown(const pc::VideoState& state) {
    return state.kind == pc::VideoKind::Text && (state.cursorFirst & pc::kCursorHidden) == 0 && state.cursorRow >= 0 &&
           state.cursorRow < pc::kTextRows && state.cursorColumn >= 0 && state.cursorColumn < state.columns &&
           state.columns <= pc::kMaxTextColumns;
}

pc::Span cursorDots(const pc::VideoState& state) {
    if (!cursorShown(state) || state.columns <= 0) return {};
    const int cellWidth = pc::RgbImage::kWidth / state.columns;
    const int x = state.cursorColumn * cellWidth, y = state.cursorRow * pc::kCellDots;
    return {x, y, x + cellWidth, y + pc::kCellDots};
}

bool screenBlinks(const pc::VideoState& state, const std::uint8_t* textMemory) {
    return cursorShown(state) || textBlinks(state, textMemory);
}

bool textBlinks(const pc::VideoState& state, const std::uint8_t* textMemory) {
    if (state.kind != pc::VideoKind::Text) return false;
    // The cap on columns bounds the scan of text memory whatever width the state reports.
    const int cells = pc::kTextRows * (state.columns <= pc::kMaxTextColumns ? state.columns : pc::kMaxTextColumns);
    for (int cell = 0; cell < cells; ++cell)
        if (textMemory[cell * pc::kBytesPerCell + 1] & kBlinkBit) return true;
    return false;
}

void drawCursor(pc::RgbImage& image, const pc::VideoState& state, const std::uint8_t* textMemory) {
    if (!cursorShown(state) || state.columns <= 0) return;
    const int first = state.cursorFirst & kCursorLineMask, last = state.cursorLast & kCursorLineMask;
    const int cellWidth = pc::RgbImage::kWidth / state.columns;
    // The attribute is the byte after the character, so the cursor takes the foreground colour of
    // the cell it stands on.
    const int attribute = textMemory[pc::textCellOffset(state.cursorRow, state.cursorColumn, state.columns) + 1];
    const std::uint32_t colour = pc::cgaColour(attribute & kForegroundMask);
    const std::uint8_t rgb[pc::RgbImage::kChannels] = {static_cast<std::uint8_t>(colour >> 16),
                                                       static_cast<std::uint8_t>(colour >> 8),
                                                       static_cast<std::uint8_t>(colour)};
    for (int line = 0; line < pc::kCellDots; ++line) {
        const bool on = first <= last ? line >= first && line <= last : line >= first || line <= last;
        if (!on) continue;
        const int y = state.cursorRow * pc::kCellDots + line;
        std::uint8_t* out =
            image.pixels + (static_cast<std::size_t>(y) * pc::RgbImage::kWidth + state.cursorColumn * cellWidth) *
                               pc::RgbImage::kChannels;
        for (int x = 0; x < cellWidth; ++x)
            for (int c = 0; c < pc::RgbImage::kChannels; ++c) *out++ = rgb[c];
    }
}

}  // namespace kvplay
