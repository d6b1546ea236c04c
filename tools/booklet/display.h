// The data displays of the quantitative sections, drawn as inline SVG from the
// booklet's display notation (content/KV12/README.md, "Booklet notation"):
// tables, bar graphs, line graphs and circle graphs, side by side across the
// page where they fit.
#pragma once

#include "tools/booklet/figures.h"
#include "tools/source/course_source.h"

namespace booklet {

// The display's text, notes and figures at `width`, without its heading.
Rendered drawDisplay(const course::Group& display, double width, Warnings& warnings);

}  // namespace booklet
