/*
 * Replays a frame's text byte by byte into cells, carrying row, offset and highlight state along,
 * so that lint.cpp can test each cell against its window and figure.
 */
#include "tools/lint/display.h"

#include <cstring>

namespace kvlint {

std::vector<ShownCell> showFrame(const std::string& text, int row, int column, unsigned char mark) {
    std::vector<ShownCell> cells;
    int lineRow = row, offset = 0;
    bool highlighted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            ++lineRow;
            offset = 0;
        } else if (c == '\n') {
            continue;
        } else if (c == mark) {
            if (!highlighted) {
                cells.push_back({lineRow, column + offset++, ' ', false});
                highlighted = true;
            } else {
                highlighted = false;
                const char next = i + 1 < text.size() ? text[i + 1] : '\0';
                // NUL is tested first because strchr also finds the string's own terminator, and a
                // closing mark at the end of the text must still write its blank.
                if (next == '\0' || std::strchr(")*+,-.:;<=>?", next) == nullptr)
                    cells.push_back({lineRow, column + offset++, ' ', false});
            }
        } else {
            cells.push_back({lineRow, column + offset++, c, highlighted});
        }
    }
    return cells;
}

}  // namespace kvlint
