// What DISPLY writes for a frame laid out along the row, cell by cell: a
// carriage return starts the next row under the first column, a line feed
// moves nothing, an opening highlight mark writes a blank, a closing one a
// blank unless one of ) * + , - . : ; < = > ? follows. The lint's own model,
// kept apart from the compiler's layout on purpose.
#pragma once

#include <string>
#include <vector>

namespace kvlint {

struct ShownCell {
    int row = 0, column = 0;
    unsigned char character = ' ';
    bool highlighted = false;
};

std::vector<ShownCell> showFrame(const std::string& text, int row, int column, unsigned char highlightMark);

}  // namespace kvlint
