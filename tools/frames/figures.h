// The figures the course draws over quantitative explanations, and the text
// cells they need left blank. The frame text is shown first and the figure
// drawn over it, so a character in a cell the figure draws on would collide
// with its lines. The cells come from running the figure's own statements on
// the emulated screen (mode 4: 40 columns of 8 x 8-dot cells) and noting
// every cell that gets a dot; a figure from a picture file covers the cells
// its question declares ("picture: rows a-b, columns c-d").
#pragma once

#include <array>
#include <vector>

#include "tools/source/course_source.h"

namespace kvframes {

constexpr int kFigureRows = 25;
constexpr int kFigureColumns = 40;

struct KeepClear {
    std::array<std::array<bool, kFigureColumns>, kFigureRows> cells{};
    bool blocked(int row, int column) const;
    bool any() const;
    void add(int row, int column);
};

// One statement of a figure: a drawing command and its operand string, as
// the course runs them.
struct FigureStatement {
    const char* command;
    const char* operands;
};

// The statements drawn over frame `part` (0 the first frame, 1 the second) of
// a quantitative question; empty for frames without a drawn figure.
std::vector<FigureStatement> figureStatements(int section, int question, int part);

// Runs one statement on the emulated screen; false for a command it does not draw.
bool drawFigureStatement(const FigureStatement& statement);

// The cells the figure of that frame draws on, the declared picture cells of
// `question` (when given) included. Draws on the emulated screen, which it
// leaves in mode 4.
KeepClear figureCells(int section, int question, int part, const course::Question* source);

}  // namespace kvframes
