/*
 * Finds the text cells that a quantitative explanation must leave blank by drawing its figure and
 * reading the dots back. A fixed table gives the statements for a section, question and part; each
 * statement is matched by name to a kv drawing routine, which gets its operand string unparsed.
 * The dots left on the emulated screen are then reduced to character cells in a KeepClear, and the
 * rectangles declared for pictures are added to the same grid. The screen is shared state: it is
 * switched to mode 4 and drawn on only when the table has statements for the frame.
 */
#include "tools/frames/figures.h"

#include <cstring>
#include <map>
#include <tuple>

#include "graphics/glyph.h"
#include "graphics/primitives.h"
#include "platform/video.h"
#include "screen/display.h"
#include "screen/modes.h"

namespace kvframes {
namespace {

using Statements = std::vector<FigureStatement>;

// With 8-dot cells these give 200 / 8 = 25 rows and 320 / 8 = 40 columns, the size of KeepClear's
// grid. The two must change together, because add() drops cells beyond the grid without a word.
constexpr int kDotRows = 200, kDotColumns = 320;

// The two circles with inscribed four-sided figures that both frames of
// question 11 of Section VI draw.
const Statements kTwoCircles = {
    {"CIRCLE", "47,60,40,1"},      {"CIRCLE", "47,200,40,1"},     {"LINE", "47,20,47,100,1,1"},
    {"LINE", "29,169,29,231,1,1"}, {"LINE", "15,60,78,60,1,1"},   {"LINE", "15,200,78,200,1,"},
    {"LINE", "15,60,47,20,1,0"},   {"LINE", "15,60,47,100,1,0"},  {"LINE", "78,60,47,20,1,0"},
    {"LINE", "78,60,47,100,1,0"},  {"LINE", "15,200,29,169,1,0"}, {"LINE", "15,200,29,231,1,0"},
    {"LINE", "78,200,29,169,1,0"}, {"LINE", "78,200,29,231,1,0"},
};

// Takes its first list by value, so appending here leaves the shared kTwoCircles as it was.
Statements joined(Statements a, const Statements& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Key = std::tuple<int, int, int>;  // section, question, part

const std::map<Key, Statements>& figureTable() {
    // Built at the first call and kept. Entries copy kTwoCircles, so that call must come after
    // this file's globals are initialized.
    static const std::map<Key, Statements> table = {
        {{3, 4, 0}, {{"UNDLIN", "9,17,9,3"}, {"UNDLIN", "13,17,9,3"}}},
        {{3, 13, 0},
         {{"CIRCLE", "35,150,40,1"},
          {"CIRCLE", "35,150,2,1"},
          {"TRIANG", "35,112,66,150,35,188,1,0"},
          {"LINE", "61,150,64,153,1,0"},
          {"LINE", "61,150,64,149,1,0"}}},
        {{3, 15, 0},
         {{"LINE", "15,145,70,115,1,0"},
          {"LINE", "70,115,70,175,1,0"},
          {"LINE", "70,175,15,205,1,0"},
          {"LINE", "15,205,15,145,1,0"},
          {"LINE", "15,145,70,145,1,1"},
          {"LINE", "70,141,66,141,1,0"},
          {"LINE", "66,141,66,145,1,0"},
          {"GLYPH", "11,15,11,U,3"}}},
        {{6, 11, 0},
         joined(kTwoCircles, {{"TRIANG", "151,46,144,50,151,54,3,0"}, {"TRIANG", "151,140,144,144,151,148,3,0"}})},
        {{6, 11, 1}, joined(kTwoCircles, {{"GLYPH", "10,17,6,U,3"}, {"GLYPH", "10,17,18,U,3"}})},
        {{6, 3, 0},
         {{"LINE", "26,100,26,210,1,0"},
          {"LINE", "52,100,52,210,1,0"},
          {"LINE", "66,100,13,190,1,0"},
          {"LINE", "88,230,96,230,3,0"},
          {"LINE", "88,233,96,233,3,0"}}},
        {{6, 16, 0}, {{"RADICL", "1,6,17,3"}, {"RADICL", "3,15,8,3"}, {"RADICL", "5,15,2,3"}, {"RADICL", "5,21,2,3"}}},
        {{6, 19, 0},
         {{"LINE", "15,75,15,205,1,0"},
          {"LINE", "8,80,50,140,1,0"},
          {"LINE", "50,140,5,200,1,0"},
          {"GLYPH", "11,10,21,U,3"},
          {"GLYPH", "11,12,6,U,3"},
          {"GLYPH", "11,13,6,U,3"},
          {"GLYPH", "10,14,32,U,3"},
          {"DISPLY", "0,11,3,0,H,1,\"B\""},
          {"DISPLY", "0,22,3,0,H,1,\"C\""}}},
        {{6, 26, 0},
         {{"RECTNG", "15,80,87,224,1,0"},
          {"RECTNG", "31,104,71,200,1,0"},
          {"GLYPH", "\"1\",2,20,D,3"},
          {"GLYPH", "\"1\",9,20,D,3"},
          {"DISPLY", "0,19,3,0,H,1,\"9\""}}},
        {{6, 18, 0},
         {{"GLYPH", "18,84,142,X,3"},
          {"GLYPH", "18,124,52,X,3"},
          {"GLYPH", "19,124,151,X,3"},
          {"GLYPH", "19,84,160,X,3"}}},
        {{6, 30, 0}, {{"GLYPH", "18,92,116,X,3"}, {"GLYPH", "19,92,140,X,3"}}},
    };
    return table;
}

struct Command {
    const char* name;
    void (*run)(const char*);
};
// Every command named in figureTable() needs a row here: figureCells ignores a false result from
// drawFigureStatement, so the cells of an unlisted command would stay unmarked.
constexpr Command kCommands[] = {
    {"LINE", kv::LINE},     {"RECTNG", kv::RECTNG}, {"TRIANG", kv::TRIANG}, {"CIRCLE", kv::CIRCLE},
    {"RADICL", kv::RADICL}, {"UNDLIN", kv::UNDLIN}, {"GLYPH", kv::GLYPH},   {"DISPLY", kv::DISPLY},
};

}  // namespace

bool KeepClear::blocked(int row, int column) const {
    // A cell outside the grid counts as free, so column 40 or beyond never blocks text.
    if (row < 0 || row >= kFigureRows || column < 0 || column >= kFigureColumns) return false;
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool KeepClear::any() const {
    for (const auto& row : cells)
        for (bool c : row)
            if (c) return true;
    return false;
}

void KeepClear::add(int row, int column) {
    // Cells off the grid are skipped, which clips a rectangle that runs past the edge.
    if (row < 0 || row >= kFigureRows || column < 0 || column >= kFigureColumns) return;
    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
}

std::vector<FigureStatement> figureStatements(int section, int question, int part) {
    const auto& table = figureTable();
    const auto at = table.find({section, question, part});
    // The list is a copy, but its pointers lead to string literals and stay valid.
    return at == table.end() ? Statements{} : at->second;
}

bool drawFigureStatement(const FigureStatement& statement) {
    for (const auto& c : kCommands) {
        if (std::strcmp(c.name, statement.command) == 0) {
            c.run(statement.operands);
            return true;
        }
    }
    return false;
}

KeepClear figureCells(int section, int question, int part, const course::Question* source) {
    KeepClear clear;
    const Statements statements = figureStatements(section, question, part);
    if (!statements.empty()) {
        kv::SCREEN("4");
        for (const auto& s : statements) drawFigureStatement(s);
        // A single lit dot claims its whole cell: one at y 47, x 100 marks row 47 / 8 = 5, column
        // 100 / 8 = 12.
        for (int y = 0; y < kDotRows; ++y)
            for (int x = 0; x < kDotColumns; ++x)
                if (pc::readDot(y, x) != 0) clear.add(y / pc::kCellDots, x / pc::kCellDots);
    }
    // Declared pictures count for the first frame only. Both bounds are inclusive, so rows 3-5 and
    // columns 10-12 mark nine cells.
    if (source != nullptr && part == 0) {
        for (const auto& r : source->pictures)
            for (int row = r.top; row <= r.bottom; ++row)
                for (int column = r.left; column <= r.right; ++column) clear.add(row, column);
    }
    return clear;
}

}  // namespace kvframes
