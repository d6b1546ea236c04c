// What the display reader hands to the drawers of its tables and graphs: the
// items of a display as read, and a drawn item with its printed size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/booklet/svg.h"

namespace booklet::displays {

constexpr Font kCell{Face::Serif, 9};
constexpr Font kCellBold{Face::SerifBold, 9};
constexpr Font kTitle{Face::SerifBold, 9.5};
constexpr double kTitleLine = 12;
constexpr double kCellPadding = 6;
constexpr double kRowHeight = 14;
constexpr double kCellBaseline = 10;  // from a row's top
constexpr int kMostSteps = 10;

enum class ItemKind { Table, Bar, Line, Circle, Words };

// A table, a graph or lines of words, as the display's text gives it.
struct Item {
    ItemKind kind = ItemKind::Words;
    int line = 0;  // where it starts, for warnings
    std::string title;
    std::vector<std::vector<std::string>> rows;
    std::optional<double> low, high, step;
    std::string axis;
    std::vector<std::string> series;
    std::vector<std::string> wordLines;  // a Words item: its lines as written
    bool verbatim = false;
    std::vector<std::string> notes;  // 'note:' lines written inside it: printed under it
};

// A drawn item and its printed size.
struct Piece {
    std::string html;
    double width = 0, height = 0;
};

// The SVG of a drawing, at most `maxWidth` wide.
Piece finished(const Svg& svg, double maxWidth);
// Title lines centred over `centre`, from `top`; returns the height they take.
double title(Svg& svg, const std::string& words, double centre, double top, double width);

// Bar and line graphs, one list of values per category (one value per series).
Piece drawGraph(const Item& item, const std::vector<std::vector<double>>& values, double maxWidth);
// A circle graph, one value per slice.
Piece drawCircleGraph(const Item& item, const std::vector<double>& values, double maxWidth);

}  // namespace booklet::displays
