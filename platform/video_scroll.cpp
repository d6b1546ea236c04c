/*
 * Blanks a rectangle of character cells straight in the video memory, in text and graphics modes
 * alike. blankRectangle clips the corners first, and the code that fills the memory relies on that
 * for its columns. The cursor is neither read nor moved.
 */
#include <algorithm>
#include <cstring>

#include "platform/video_state.h"

namespace pc {
namespace {

// A byte of dots all in `colour` for the mode.
std::uint8_t solidByte(VideoKind kind, int colour) {
    // Multiplying by 0x55 repeats the two colour bits in all four dots: colour 2 gives 0xAA.
    if (kind == VideoKind::Cga4) return static_cast<std::uint8_t>((colour & 3) * 0x55);
    return colour & 1 ? 0xFF : 0x00;
}

void blankGraphicsCells(int top, int left, int bottom, int right, int colour) {
    const VideoState& v = theVideoState;
    const int bytesPerCell = v.kind == VideoKind::Cga4 ? 2 : 1;
    const std::uint8_t fill = solidByte(v.kind, colour);
    const std::size_t width = static_cast<std::size_t>((right - left + 1) * bytesPerCell);
    // 40 cells of 2 bytes or 80 of 1. After the clipping this width means left is 0, so the fills
    // can start at byte column 0.
    if (width == kBytesPerDotRow) {
        // Whole dot rows: each bank's part of the rectangle is one stretch.
        const int first = top * kCellDots;
        const int end = std::min((bottom + 1) * kCellDots, v.dotRows);
        if (end <= first) return;
        const auto lines = static_cast<std::size_t>(end - first);
        if (v.kind == VideoKind::Ega) {
            std::memset(theEgaMemory + static_cast<std::size_t>(first) * kBytesPerDotRow, fill,
                        lines * kBytesPerDotRow);
            return;
        }
        std::memset(theCgaMemory + cgaRowOffset(first, 0), fill, (lines + 1) / 2 * kBytesPerDotRow);
        std::memset(theCgaMemory + cgaRowOffset(first + 1, 0), fill, lines / 2 * kBytesPerDotRow);
        return;
    }
    for (int row = top; row <= bottom; ++row) {
        for (int line = 0; line < kCellDots; ++line) {
            const int y = row * kCellDots + line;
            if (y >= v.dotRows) return;
            std::uint8_t* at = v.kind == VideoKind::Ega
                                   ? theEgaMemory + static_cast<std::size_t>(y) * kBytesPerDotRow + left
                                   : theCgaMemory + cgaRowOffset(y, left * bytesPerCell);
            std::memset(at, fill, width);
        }
    }
}

}  // namespace

void blankRectangle(int top, int left, int bottom, int right, int attribute) {
    const VideoState& v = theVideoState;
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, kTextRows - 1);
    right = std::min(right, v.columns - 1);
    // An empty rectangle must stop here: left 50 on 40 columns would give a negative width, which
    // becomes a huge size for memset.
    if (top > bottom || left > right) return;
    if (v.kind != VideoKind::Text) {
        blankGraphicsCells(top, left, bottom, right, attribute);
        return;
    }
    // A cell as the two bytes it is in memory, stored a row at a time.
    const std::uint8_t cell[kBytesPerCell] = {kBlank, static_cast<std::uint8_t>(attribute)};
    // Copied as bytes, so the character comes first in memory whatever the machine's byte order.
    std::uint16_t both;
    std::memcpy(&both, cell, sizeof both);
    const int cells = right - left + 1;
    for (int row = top; row <= bottom; ++row) {
        std::uint8_t* at = theCgaMemory + textCellOffset(row, left, v.columns);
        for (int i = 0; i < cells; ++i) std::memcpy(at + i * kBytesPerCell, &both, sizeof both);
    }
}

}  // namespace pc
