/*
 * Builds a drawing as SVG markup, element by element. Each drawing call appends its element to one
 * string, so later marks paint over earlier ones, and passes corner points to include, which grows
 * a shared bounding box. Once the marks are in, finish turns that box into the viewBox and wraps
 * the string in the svg element. Coordinates pass through number, so they carry at most two
 * decimals.
 */
#include "tools/booklet/svg.h"

#include <algorithm>
#include <cstdio>

#include "tools/booklet/text.h"

namespace booklet {
namespace {

constexpr double kAscent = 0.72, kDescent = 0.25;  // of the type size, for the box of a text
constexpr const char* kDash = "4 3";

// Family names are in single quotes because the list goes inside a double-quoted attribute.
const char* family(Face face) {
    return face == Face::Mono ? "'Liberation Mono','Courier New',Courier,monospace"
                              : "'Liberation Serif','Times New Roman',Times,'Nimbus Roman',serif";
}

}  // namespace

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // Stops once the point is gone, so "100.00" becomes "100" and not "1"; "12.50" becomes "12.5".
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
        const bool dot = s.back() == '.';
        s.pop_back();
        if (dot) break;
    }
    // A tiny negative such as -0.001 rounds to "-0.00" and is trimmed to "-0".
    return s == "-0" ? "0" : s;
}

void Svg::include(Point p) {
    // The first point replaces the initial zeros; otherwise the origin would be part of every box.
    if (!any_) {
        left_ = right_ = p.x;
        top_ = bottom_ = p.y;
        any_ = true;
        return;
    }
    left_ = std::min(left_, p.x);
    right_ = std::max(right_, p.x);
    top_ = std::min(top_, p.y);
    bottom_ = std::max(bottom_, p.y);
}

void Svg::line(Point a, Point b, double width, bool dashed, const char* colour) {
    body_ += "<line x1=\"" + number(a.x) + "\" y1=\"" + number(a.y) + "\" x2=\"" + number(b.x) + "\" y2=\"" +
             number(b.y) + "\" stroke=\"" + colour + "\" stroke-width=\"" + number(width) + "\"" +
             (dashed ? std::string(" stroke-dasharray=\"") + kDash + "\"" : "") + "/>";
    // Only the end points count: half the stroke width lies outside the box, and finish's padding
    // has to make room for it.
    include(a);
    include(b);
}

void Svg::polyline(const std::vector<Point>& points, bool closed, bool dashed, double width) {
    std::string list;
    for (const Point& p : points) {
        if (!list.empty()) list += ' ';
        list += number(p.x) + "," + number(p.y);
        include(p);
    }
    body_ += std::string(closed ? "<polygon" : "<polyline") + " points=\"" + list +
             "\" fill=\"none\" stroke=\"#000\" stroke-width=\"" + number(width) + "\" stroke-linejoin=\"round\"" +
             (dashed ? std::string(" stroke-dasharray=\"") + kDash + "\"" : "") + "/>";
}

void Svg::rect(double x, double y, double w, double h, const char* fill, double strokeWidth) {
    body_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) + "\" height=\"" + number(h) +
             "\" fill=\"" + fill + "\"" +
             (strokeWidth > 0 ? " stroke=\"#000\" stroke-width=\"" + number(strokeWidth) + "\"" : "") + "/>";
    include({x, y});
    include({x + w, y + h});
}

void Svg::circle(Point c, double r, const char* fill, bool dashed, double strokeWidth) {
    body_ += "<circle cx=\"" + number(c.x) + "\" cy=\"" + number(c.y) + "\" r=\"" + number(r) + "\" fill=\"" + fill +
             "\" stroke=\"#000\" stroke-width=\"" + number(strokeWidth) + "\"" +
             (dashed ? std::string(" stroke-dasharray=\"") + kDash + "\"" : "") + "/>";
    include({c.x - r, c.y - r});
    include({c.x + r, c.y + r});
}

// The path data is not parsed, so a and b must be opposite corners that enclose the whole curve,
// bulges included.
void Svg::path(const std::string& d, Point a, Point b, const char* fill, const char* dash) {
    body_ += "<path d=\"" + d + "\" fill=\"" + fill + "\" stroke=\"#000\" stroke-width=\"0.75\"" +
             (*dash != 0 ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + "/>";
    include(a);
    include(b);
}

void Svg::text(Point at, std::string_view source, Font font, Anchor anchor, bool rotated) {
    // Measured after typeset, since a dash is wider than two hyphens (1000 units against 666), and
    // before escape, so that "&" counts as one character and not as "&amp;".
    const std::string words = typeset(source);
    const double w = textWidth(words, font);
    const char* anchorName = anchor == Anchor::Start ? "start" : anchor == Anchor::Middle ? "middle" : "end";
    body_ += "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" font-family=\"" + family(font.face) +
             "\" font-size=\"" + number(font.size) + "\" text-anchor=\"" + anchorName + "\"";
    if (font.face == Face::SerifBold) body_ += " font-weight=\"bold\"";
    if (font.face == Face::SerifItalic) body_ += " font-style=\"italic\"";
    if (rotated) body_ += " transform=\"rotate(-90 " + number(at.x) + " " + number(at.y) + ")\"";
    // Appended piece by piece: GCC 12 misreads "literal" + a temporary string as an overlapping copy.
    body_ += '>';
    body_ += escape(words);
    body_ += "</text>";
    const double start = anchor == Anchor::Start ? 0 : anchor == Anchor::Middle ? -w / 2 : -w;
    // A quarter turn anticlockwise makes the text run upwards, with its ascent to the left.
    // Middle-anchored text 40 wide in size 10 at (100, 50) has start -20 and covers x 92.8 to
    // 102.5, y 30 to 70.
    if (rotated) {
        include({at.x - font.size * kAscent, at.y - start - w});
        include({at.x + font.size * kDescent, at.y - start});
    } else {
        include({at.x + start, at.y - font.size * kAscent});
        include({at.x + start + w, at.y + font.size * kDescent});
    }
}

std::string Svg::finish(double padding, double maxWidth, double& printedWidth, double& printedHeight) const {
    const double w = width() + 2 * padding, h = height() + 2 * padding;
    // Only the printed size shrinks; the viewBox keeps the drawing's own units, so the browser
    // scales strokes and type along. A padded box of 210 by 100 with maxWidth 105 prints at 105 by
    // 50.
    const double scale = w > maxWidth ? maxWidth / w : 1;
    printedWidth = w * scale;
    printedHeight = h * scale;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(printedWidth) + "pt\" height=\"" +
           number(printedHeight) + "pt\" viewBox=\"" + number(left_ - padding) + " " + number(top_ - padding) + " " +
           number(w) + " " + number(h) + "\">" + body_ + "</svg>";
}

}  // namespace booklet
