// A small SVG writer for the booklet's drawings: it keeps the box its marks
// cover, so a drawing is exactly as big as what it draws (labels included).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/booklet/measure.h"

namespace booklet {

struct Point {
    double x = 0, y = 0;  // SVG units (points), y down
};

enum class Anchor { Start, Middle, End };

class Svg {
  public:
    void line(Point a, Point b, double width = 1, bool dashed = false, const char* colour = "#000");
    void polyline(const std::vector<Point>& points, bool closed, bool dashed, double width = 1);
    void rect(double x, double y, double w, double h, const char* fill, double strokeWidth = 0.75);
    void circle(Point centre, double r, const char* fill, bool dashed = false, double strokeWidth = 1);
    // A path; a and b: corners of its box; dash: an SVG dash pattern or "".
    void path(const std::string& d, Point a, Point b, const char* fill = "none", const char* dash = "");
    // Text with its baseline at `at.y`.
    void text(Point at, std::string_view source, Font font, Anchor anchor = Anchor::Start, bool rotated = false);
    void include(Point p);  // widens the box without drawing

    bool empty() const { return !any_; }
    double width() const { return any_ ? right_ - left_ : 0; }
    double height() const { return any_ ? bottom_ - top_ : 0; }
    // The drawing, `padding` around its box, at most `maxWidth` wide (scaled down if wider).
    std::string finish(double padding, double maxWidth, double& printedWidth, double& printedHeight) const;

  private:
    std::string body_;
    bool any_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

std::string number(double value);  // a coordinate for SVG: "12.5"

}  // namespace booklet
