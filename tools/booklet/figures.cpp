/*
 * Draws figures written as short statements, one to a line, as inline SVG. drawFigure passes the
 * lines to a Parser, which turns them into shapes in the author's units; extentOf finds their box,
 * and drawn picks a scale that fits it and has a Drawer put each shape on the page. The first
 * statement that cannot be read, or a figure without size, makes the whole figure print as boxed
 * words with a warning. Named points live in the Parser, so a point must be named before a later
 * line uses it.
 */
#include "tools/booklet/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include "tools/booklet/style.h"
#include "tools/booklet/svg.h"

namespace booklet {
namespace {

namespace st = style;

constexpr Font kLabelFont{Face::Serif, 9.5};
constexpr double kLabelOffset = 4;  // from its point to a label
constexpr double kDotRadius = 2;
constexpr double kRightMark = 7;  // side of a right-angle mark
constexpr double kAngleArc = 12;  // radius of an angle mark
// A narrow angle's mark would be a speck: its arc is made at least this long,
// up to kWidestArc in radius.
constexpr double kShortestArc = 16;
constexpr double kWidestArc = 24;
constexpr double kTick = 3;
constexpr double kArrow = 5;
constexpr double kMargin = 4;      // around a drawing
constexpr int kMostTicks = 20;     // more whole numbers than this: a tick every few
constexpr double kBoxPadding = 4;  // the box of a figure printed as words

// isFigureNotation knows a drawing by these words, and Parser::statement handles the same ones. A
// statement added there but not here could not begin a figure.
const char* const kStatements[] = {"point", "dot",   "line",  "polygon", "rect",       "circle",
                                   "right", "angle", "label", "axes",    "numberline", "caption"};

struct UserPoint {
    double x = 0, y = 0;  // the author's units, y up
};

// One record serves all kinds of shape, and kind decides which fields count. A number line uses
// only low and high; axes use these for x and low2 and high2 for y.
struct Shape {
    std::string kind;
    std::vector<UserPoint> points;
    double radius = 0;
    double low = 0, high = 0, low2 = 0, high2 = 0;  // axes and number lines
    bool dashed = false;
    std::string side, text;
};

struct Figure {
    std::vector<Shape> shapes;
    std::vector<std::string> captions;
};

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a finite number: "3x" and "inf" are refused. On false v may have been
// overwritten, so callers must not use it then.
bool parseNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

bool isSide(const std::string& s) {
    for (const char* side : {"n", "s", "e", "w", "ne", "nw", "se", "sw"})
        if (s == side) return true;
    return false;
}

// The rest of a line after its first `skip` words, as written.
std::string restOf(const std::string& line, std::size_t skip) {
    // Works on the line itself rather than on split words, so runs of blanks inside a label or
    // caption are kept.
    std::size_t i = 0;
    for (std::size_t w = 0; w < skip; ++w) {
        while (i < line.size() && line[i] == ' ') ++i;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    return line.substr(i);
}

// Holds what carries over from line to line. fault is set by the first statement that fails, and
// the caller stops there.
struct Parser {
    std::map<std::string, UserPoint> names;
    Figure figure;
    std::string fault;

    // A word with a comma is read as coordinates, "3,4" as x 3 and y 4; other words are looked up
    // as names. A name containing a comma could therefore never be found.
    std::optional<UserPoint> point(const std::string& word) {
        const std::size_t comma = word.find(',');
        if (comma != std::string::npos) {
            double x = 0, y = 0;
            if (parseNumber(word.substr(0, comma), x) && parseNumber(word.substr(comma + 1), y)) return UserPoint{x, y};
            fault = "'" + word + "' is not a point (write x,y without blanks)";
            return std::nullopt;
        }
        const auto found = names.find(word);
        if (found != names.end()) return found->second;
        fault = "'" + word + "' names no point (name it first with 'point " + word + " x,y')";
        return std::nullopt;
    }

    bool points(const std::vector<std::string>& words, std::size_t from, std::size_t to, Shape& shape) {
        for (std::size_t i = from; i < to; ++i) {
            const auto p = point(words[i]);
            if (!p) return false;
            shape.points.push_back(*p);
        }
        return true;
    }

    // Keeps a fault that is already set, so a more exact message is not replaced by the general
    // form.
    bool needs(bool ok, const std::string& form) {
        if (!ok && fault.empty()) fault = "write it as '" + form + "'";
        return ok;
    }

    // The line must hold at least one word, because w[0] is read at once; linesOf leaves blank
    // lines out.
    bool statement(const std::string& line) {
        std::vector<std::string> w = split(line);
        Shape s;
        s.kind = w[0];
        if (s.kind == "caption") {
            figure.captions.push_back(restOf(line, 1));
            return true;
        }
        // The word is taken off before the words are counted, so 'line A B dashed' is checked as
        // three words. Labels are not among these kinds, so their text may end in "dashed".
        const bool takesDash = s.kind == "line" || s.kind == "polygon" || s.kind == "rect" || s.kind == "circle";
        if (takesDash && w.size() > 1 && w.back() == "dashed") {
            s.dashed = true;
            w.pop_back();
        }
        const std::size_t n = w.size();
        if (s.kind == "point") {
            if (!needs(n >= 3 && n <= 4 && (n == 3 || isSide(w[3])), "point NAME x,y [side]")) return false;
            const auto p = point(w[2]);
            if (!p) return false;
            // Shapes store coordinates, not names, so giving a name again moves it only for later
            // lines. The statement itself draws no dot: it becomes a label showing the name, to
            // the upper right unless a side is given.
            names[w[1]] = *p;
            s.kind = "label";
            s.points.push_back(*p);
            s.side = n == 4 ? w[3] : "ne";
            s.text = w[1];
        } else if (s.kind == "dot") {
            // Here and below the count is tested before the points are read, so that points() does
            // not index past the last word.
            if (!needs(n == 2, "dot P") || !points(w, 1, 2, s)) return false;
        } else if (s.kind == "line") {
            if (!needs(n >= 3, "line P Q ... [dashed]") || !points(w, 1, n, s)) return false;
        } else if (s.kind == "polygon") {
            if (!needs(n >= 4, "polygon P Q R ... [dashed]") || !points(w, 1, n, s)) return false;
        } else if (s.kind == "rect") {
            if (!needs(n == 3, "rect P Q [dashed]") || !points(w, 1, 3, s)) return false;
        } else if (s.kind == "circle") {
            if (!needs(n == 3 && parseNumber(w[2], s.radius) && s.radius > 0, "circle P r [dashed]") ||
                !points(w, 1, 2, s))
                return false;
        } else if (s.kind == "right" || s.kind == "angle") {
            if (!needs(n == 4, s.kind + " P Q R") || !points(w, 1, 4, s)) return false;
        } else if (s.kind == "label") {
            if (!needs(n >= 3, "label P [side] text") || !points(w, 1, 2, s)) return false;
            // A side counts only if text follows it: 'label A n 5' puts 5 above A, while 'label A
            // n' prints the letter n at A.
            const bool sided = isSide(w[2]) && n >= 4;
            s.side = sided ? w[2] : "";
            s.text = restOf(line, sided ? 3 : 2);
        } else if (s.kind == "axes") {
            const bool read = n == 5 && parseNumber(w[1], s.low) && parseNumber(w[2], s.high) &&
                              parseNumber(w[3], s.low2) && parseNumber(w[4], s.high2);
            // Both ranges must rise strictly, which also gives every set of axes a width and a
            // height to scale by.
            if (!needs(read && s.low < s.high && s.low2 < s.high2, "axes x1 x2 y1 y2")) return false;
        } else if (s.kind == "numberline") {
            const bool read = n == 3 && parseNumber(w[1], s.low) && parseNumber(w[2], s.high);
            if (!needs(read && s.low < s.high, "numberline a b")) return false;
        } else {
            fault = "'" + s.kind + "' is not a drawing statement";
            return false;
        }
        figure.shapes.push_back(std::move(s));
        return true;
    }
};

// Runs the paragraphs together and drops lines without words, so each line returned has a first
// word for split to find.
std::vector<course::TextLine> linesOf(const course::Text& text) {
    std::vector<course::TextLine> lines;
    for (const auto& p : text.paragraphs)
        for (const auto& l : p.lines)
            if (!split(l.text).empty()) lines.push_back(l);
    return lines;
}

// The box of everything in the author's units.
struct Extent {
    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    void add(double x, double y) {
        // The first point replaces the zeros; otherwise the box would always stretch to the
        // origin, and a small figure far from it would come out tiny.
        if (!any) {
            left = right = x, bottom = top = y, any = true;
            return;
        }
        left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

// Labels count only by their point, not by their text, which has no size in the author's units;
// drawn keeps room for it instead.
Extent extentOf(const Figure& f) {
    Extent e;
    for (const Shape& s : f.shapes) {
        for (const UserPoint& p : s.points) {
            if (s.kind == "circle") {
                e.add(p.x - s.radius, p.y - s.radius);
                e.add(p.x + s.radius, p.y + s.radius);
            } else {
                e.add(p.x, p.y);
            }
        }
        if (s.kind == "axes") {
            e.add(s.low, s.low2);
            e.add(s.high, s.high2);
        }
        if (s.kind == "numberline") {
            // A number line lies at height 0 and so adds width but no height.
            e.add(s.low, 0);
            e.add(s.high, 0);
        }
    }
    return e;
}

struct Drawer {
    Svg svg;
    Extent extent;
    double scale = 1;

    // Moves the top left corner of the box to 0,0 and turns y over, since SVG counts it downwards.
    // With left 0, top 4 and scale 20, the point 1,1 lands at 20,60.
    Point at(UserPoint p) const { return {(p.x - extent.left) * scale, (extent.top - p.y) * scale}; }

    static Point unit(Point from, Point to) {
        const double dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
        // Two equal points have no direction; a fixed one is returned to avoid dividing by zero.
        return d > 0 ? Point{dx / d, dy / d} : Point{1, 0};
    }

    // The letters of a side act one by one, so "ne" shifts the text both right and up. Without a
    // side the text is centred on the point. Below a point the baseline drops by a further 0.75 of
    // the type size, or the letters would run into the point.
    void label(Point p, const std::string& side, const std::string& text) {
        const double o = kLabelOffset, up = kLabelFont.size * 0.3;  // raises text to its middle
        const double below = kLabelFont.size * 0.75;
        Anchor a = Anchor::Middle;
        Point t{p.x, p.y + up};
        if (side.find('e') != std::string::npos) a = Anchor::Start, t.x += o;
        if (side.find('w') != std::string::npos) a = Anchor::End, t.x -= o;
        if (side.find('n') != std::string::npos) t.y = p.y - o;
        if (side.find('s') != std::string::npos) t.y = p.y + o + below;
        svg.text(t, text, kLabelFont, a);
    }

    // Expects a direction of length 1, as unit() gives; the head is then kArrow long and 0.9 of
    // that wide.
    void arrow(Point tip, Point direction) {
        const Point back{tip.x - direction.x * kArrow, tip.y - direction.y * kArrow};
        const Point normal{-direction.y * kArrow * 0.45, direction.x * kArrow * 0.45};
        const Point a{back.x + normal.x, back.y + normal.y}, b{back.x - normal.x, back.y - normal.y};
        std::string d = "M";  // begun as a string: GCC 12 misreads "literal" + a temporary as an overlapping copy
        d += number(tip.x) + "," + number(tip.y) + " L" + number(a.x) + "," + number(a.y) + " L" + number(b.x) + "," +
             number(b.y) + " Z";
        svg.path(d, a, b, "#000");
    }

    // A span of 20 is ticked at every whole number, one of 60 at every 5, and one of 150 at every
    // 10.
    static double tickStep(double low, double high) {
        const double span = high - low;
        return span <= kMostTicks ? 1 : span <= 5 * kMostTicks ? 5 : 10;
    }

    void axis(UserPoint from, UserPoint to, bool horizontal, bool numbered) {
        const Point a = at(from), b = at(to);
        svg.line(a, b);
        arrow(b, unit(a, b));
        if (numbered) arrow(a, unit(b, a));
        const double low = horizontal ? from.x : from.y, high = horizontal ? to.x : to.y;
        const double step = tickStep(low, high);
        // Starts at the first multiple of the step inside the range: from -7 by 5 that is -5. The
        // small allowance keeps a last tick that rounding has pushed just past the end.
        for (double v = std::ceil(low / step) * step; v <= high + 1e-9; v += step) {
            // Coordinate axes get no tick at zero, but a number line keeps its zero with the
            // number under it.
            if (!numbered && std::fabs(v) < 1e-9) continue;
            const Point c = at(horizontal ? UserPoint{v, from.y} : UserPoint{from.x, v});
            const Point d = horizontal ? Point{0, kTick} : Point{kTick, 0};
            svg.line({c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}, 0.75);
            if (numbered) label(c, "s", number(v));
        }
    }

    void shape(const Shape& s) {
        std::vector<Point> ps;
        for (const UserPoint& p : s.points) ps.push_back(at(p));
        if (s.kind == "line") svg.polyline(ps, false, s.dashed);
        if (s.kind == "polygon") svg.polyline(ps, true, s.dashed);
        // The two points are opposite corners, in either order; the other two take x from one and
        // y from the other.
        if (s.kind == "rect") svg.polyline({ps[0], {ps[1].x, ps[0].y}, ps[1], {ps[0].x, ps[1].y}}, true, s.dashed);
        if (s.kind == "circle") svg.circle(ps[0], s.radius * scale, "none", s.dashed);
        if (s.kind == "dot") svg.circle(ps[0], kDotRadius, "#000", false, 0);
        if (s.kind == "label") label(ps[0], s.side, s.text);
        if (s.kind == "right") {
            // The corner is the middle point of the three. The mark runs from one arm through u +
            // v, the far corner of the small square, to the other arm.
            const Point u = unit(ps[1], ps[0]), v = unit(ps[1], ps[2]), q = ps[1];
            svg.polyline({{q.x + u.x * kRightMark, q.y + u.y * kRightMark},
                          {q.x + (u.x + v.x) * kRightMark, q.y + (u.y + v.y) * kRightMark},
                          {q.x + v.x * kRightMark, q.y + v.y * kRightMark}},
                         false, false, 0.75);
        }
        if (s.kind == "angle") {
            const Point u = unit(ps[1], ps[0]), v = unit(ps[1], ps[2]), q = ps[1];
            // Rounding can bring the product slightly past 1 or -1, where acos gives no number.
            const double between = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0));
            // The radius is arc length over angle, held between 12 and 24. A right angle (1.57)
            // would give 10.2 and gets 12, 45 degrees gives 20.4, and 30 degrees would give 30.6
            // and gets 24.
            const double r = between > 0 ? std::clamp(kShortestArc / between, kAngleArc, kWidestArc) : kAngleArc;
            const Point a{q.x + u.x * r, q.y + u.y * r}, b{q.x + v.x * r, q.y + v.y * r};
            // With y pointing down, a positive cross product means the turn from a to b is
            // clockwise on the page, which is SVG's sweep flag 1. The large-arc flag stays 0
            // because the angle is at most 180 degrees.
            const bool clockwise = u.x * v.y - u.y * v.x > 0;
            std::string d = "M";  // see arrow()
            d += number(a.x) + "," + number(a.y) + " A" + number(r) + "," + number(r) + " 0 0 " +
                 (clockwise ? "1 " : "0 ") + number(b.x) + "," + number(b.y);
            svg.path(d, a, b);
        }
        if (s.kind == "axes") {
            // Each axis stands at zero, or at the nearer end of the range if zero lies outside it:
            // with x from 2 to 10 the upright axis stands at 2.
            const double x0 = std::clamp(0.0, s.low, s.high), y0 = std::clamp(0.0, s.low2, s.high2);
            axis({s.low, y0}, {s.high, y0}, true, false);
            axis({x0, s.low2}, {x0, s.high2}, false, false);
            label(at({s.high, y0}), "e", "x");
            label(at({x0, s.high2}), "n", "y");
            label(at({x0, y0}), "sw", "O");
        }
        if (s.kind == "numberline") axis({s.low, 0}, {s.high, 0}, true, true);
    }
};

std::string wordsOf(const course::Text& text) {
    std::string words;
    for (const auto& l : linesOf(text)) {
        if (!words.empty()) words += ' ';
        words += typeset(printable(l.text));
    }
    return words;
}

Rendered asWords(const course::Text& text, double width) {
    const double inner = width - 2 * kBoxPadding - 2;
    const std::string words = "Figure: " + wordsOf(text);
    Rendered r;
    // Lines are counted on the words before escaping, as an entity such as &amp; prints as one
    // character.
    r.height = lineCount(words, st::kSmallItalic, inner, inner) * st::kSmallLine + 2 * kBoxPadding + 2;
    r.html = "<div class=\"figtext\">" + escape(words) + "</div>";
    return r;
}

// At least one span must be above zero, which drawFigure checks first; otherwise the scale would
// divide by zero.
Rendered drawn(const Figure& f, double width) {
    Drawer d;
    d.extent = extentOf(f);
    const double spanX = d.extent.right - d.extent.left, spanY = d.extent.top - d.extent.bottom;
    // A drawing much wider than high (two circles side by side, a line with
    // its angles) may take the whole column: at the usual width it would be
    // too small to read.
    const bool wide = spanX > 2 * spanY;
    const double roomX =
        (wide ? width : std::min(width, st::kFigureMaxWidth)) - 2 * kMargin - 30;  // leave room for labels
    const double roomY = st::kFigureMaxHeight - 2 * kMargin - 20;
    // The smaller scale fits both ways: if width allows 30 and height 25, it is 25. A flat or
    // upright line has only one span to go by.
    d.scale = spanX > 0 && spanY > 0 ? std::min(roomX / spanX, roomY / spanY)
              : spanX > 0            ? roomX / spanX
                                     : roomY / spanY;
    for (const Shape& s : f.shapes) d.shape(s);
    Rendered r;
    double w = 0, h = 0;
    const std::string svg = d.svg.finish(kMargin, width, w, h);
    r.html = "<div class=\"fig\">" + svg;
    r.height = h;
    for (const std::string& c : f.captions) {
        const Rendered cap = renderWords(typeset(printable(c)), width, st::kSmallItalic, st::kSmallLine, "cap");
        r.html += cap.html;
        r.height += cap.height;
    }
    r.html += "</div>";
    return r;
}

}  // namespace

// Only the first word of the first line with words decides; later lines are left for the parser to
// judge.
bool isFigureNotation(const course::Text& figure) {
    const auto lines = linesOf(figure);
    if (lines.empty()) return false;
    const std::string first = split(lines.front().text).front();
    for (const char* s : kStatements)
        if (first == s) return true;
    return false;
}

Rendered drawFigure(const course::Text& figure, double width, Warnings& warnings) {
    const std::string where = course::describe(figure.where);
    if (!isFigureNotation(figure)) {
        warnings.push_back(where +
                           ": warning: this figure is not written in the booklet's figure notation "
                           "(see 'Booklet notation' in content/KV12/README.md); it prints as words");
        return asWords(figure, width);
    }
    Parser parser;
    for (const auto& line : linesOf(figure)) {
        if (!parser.statement(line.text)) {
            warnings.push_back(course::describe({figure.where.file, line.line}) + ": warning: " + parser.fault +
                               "; the figure prints as words");
            return asWords(figure, width);
        }
    }
    const Extent e = extentOf(parser.figure);
    // A figure of captions alone has no box, and a single point has one of no size. A level line
    // passes, since one span above zero is enough.
    if (!e.any || (e.right - e.left <= 0 && e.top - e.bottom <= 0)) {
        warnings.push_back(where + ": warning: this figure draws nothing that has a size; it prints as words");
        return asWords(figure, width);
    }
    return drawn(parser.figure, width);
}

}  // namespace booklet
