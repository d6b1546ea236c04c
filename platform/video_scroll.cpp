#include <algorithm>

#include "platform/video_state.h"

namespace pc {

void blankRectangle(int top, int left, int bottom, int right, int attribute) {
    const int columns = theVideoState.columns;
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, kTextRows - 1);
    right = std::min(right, columns - 1);
    if (top > bottom || left > right) return;
    std::uint8_t* memory = cgaMemory();
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            std::size_t offset = textCellOffset(row, column, columns);
            memory[offset] = kBlank;
            memory[offset + 1] = static_cast<std::uint8_t>(attribute);
        }
    }
}

}  // namespace pc
