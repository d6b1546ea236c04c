// The figures beside questions, passages and sets, drawn as inline SVG from
// the booklet's figure notation (content/KV12/README.md, "Booklet notation"):
// one drawing statement a line, in the author's own units.
#pragma once

#include <string>
#include <vector>

#include "tools/booklet/text.h"
#include "tools/source/course_source.h"

namespace booklet {

// "file:line: warning: ..." lines for figures the generator could not draw.
using Warnings = std::vector<std::string>;

// A figure at most `width` wide, centred, its captions under it. Text not
// written in the notation prints as its words in a box, with a warning.
Rendered drawFigure(const course::Text& figure, double width, Warnings& warnings);

// Whether the figure's first statement is one of the notation's.
bool isFigureNotation(const course::Text& figure);

}  // namespace booklet
