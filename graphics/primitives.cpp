// The drawing commands. Every figure ends in the platform's dot services: a
// solid horizontal stretch as one run of a row, any other figure's dots as a
// list, the fills reading rows a run at a time. Positions are worked in 64-bit
// arithmetic so that no sum of 16-bit operands wraps, and every walk is bounded by the screen: a figure far
// off the screen costs no more than the part of it that could be seen.
#include "graphics/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/tokens.h"
#include "platform/video.h"
#include "screen/screen_state.h"

namespace kv {
namespace {

using Coord = long long;

// Rows of a sloped line skipped before the screen are stepped one by one (the
// position is a running sum, so stepping keeps every dot exact) up to this many;
// only a line longer than any 16-bit line jumps there by one multiplication.
constexpr Coord kExactSkipLimit = Coord{1} << 17;

// A fill row keeps this many dots at each end when its disc is cleared.
constexpr Coord kClearRim = 3;

struct Screen {
    Coord rows, columns;
};

Screen screenSize() {
    const pc::VideoState& v = pc::videoState();
    return {v.dotRows, v.dotColumns};
}

DotWriting dotWriting = DotWriting::Runs;

bool oneByOne() { return dotWriting == DotWriting::OneByOne; }

bool onScreen(const Screen& s, Coord y, Coord x) { return y >= 0 && y < s.rows && x >= 0 && x < s.columns; }

void plot(const Screen& s, Coord y, Coord x, int colour) {
    if (onScreen(s, y, x)) pc::writeDot(static_cast<int>(y), static_cast<int>(x), colour);
}

// The dots of one figure, gathered on the screen's side of the 64-bit
// positions and written a list at a time, in the order they were added.
class DotList {
  public:
    DotList(const Screen& s, int colour) : screen_(s), colour_(colour) {}
    DotList(const DotList&) = delete;
    DotList& operator=(const DotList&) = delete;
    ~DotList() { flush(); }

    void add(Coord y, Coord x) {
        if (!onScreen(screen_, y, x)) return;
        dots_[count_++] = {static_cast<int>(y), static_cast<int>(x)};
        if (count_ == kCapacity) flush();
    }

  private:
    static constexpr int kCapacity = 256;

    void flush() {
        if (oneByOne())
            for (int k = 0; k < count_; ++k) pc::writeDot(dots_[k].y, dots_[k].x, colour_);
        else
            pc::writeDotList(dots_, count_, colour_);
        count_ = 0;
    }

    const Screen& screen_;
    int colour_;
    int count_ = 0;
    pc::DotPosition dots_[kCapacity];
};

// Dots x0..x1 of row y, all on the screen.
void writeRun(Coord y, Coord x0, Coord x1, int colour) {
    if (oneByOne()) {
        for (Coord x = x0; x <= x1; ++x) pc::writeDot(static_cast<int>(y), static_cast<int>(x), colour);
        return;
    }
    pc::writeDots(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), colour);
}

// FILL stops at the screen's edge as at a boundary ...
bool fillable(const Screen& s, Coord y, Coord x) {
    return onScreen(s, y, x) && pc::readDot(static_cast<int>(y), static_cast<int>(x)) == 0;
}

// ... and CLRFIL sees background beyond it.
bool filled(const Screen& s, Coord y, Coord x) {
    return onScreen(s, y, x) && pc::readDot(static_cast<int>(y), static_cast<int>(x)) != 0;
}

// From x along row y in direction step: the first column off the screen or
// whose dot is lit (lit) or background (!lit). x is on the screen's columns or
// next to them.
Coord runEnd(const Screen& s, Coord y, Coord x, int step, bool lit) {
    if (!oneByOne()) return pc::findDot(static_cast<int>(y), static_cast<int>(x), step, lit);
    while (lit ? fillable(s, y, x) : filled(s, y, x)) x += step;
    return x;
}

Coord floorDiv(Coord a, Coord b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

Coord ceilDiv(Coord a, Coord b) {  // b > 0
    return -floorDiv(-a, b);
}

// The steps k of 0..count whose position start + k * step lies in lo..hi
// (none when first > last).
struct Steps {
    Coord first, last;
};

Steps stepsWithin(Coord start, Coord step, Coord count, Coord lo, Coord hi) {
    if (step < 0) return stepsWithin(-start, -step, count, -hi, -lo);
    Steps k{ceilDiv(lo - start, step), floorDiv(hi - start, step)};
    if (k.first < 0) k.first = 0;
    if (k.last > count) k.last = count;
    return k;
}

// A horizontal (alongX) or vertical line: a dot every `stride` dots from the
// start, the last one on or past the end point.
void drawStraight(const Screen& s, Coord fixed, Coord start, Coord difference, Coord stride, bool alongX, int colour) {
    const Coord step = difference > 0 ? stride : -stride;
    const Coord count = ceilDiv(difference > 0 ? difference : -difference, stride);
    const Coord limit = (alongX ? s.columns : s.rows) - 1;
    const Steps k = stepsWithin(start, step, count, 0, limit);
    if (k.first > k.last) return;
    if (alongX && stride == 1) {
        const Coord from = start + k.first * step, to = start + k.last * step;
        if (fixed >= 0 && fixed < s.rows) writeRun(fixed, from < to ? from : to, from < to ? to : from, colour);
        return;
    }
    DotList dots(s, colour);
    for (Coord i = k.first; i <= k.last; ++i) {
        const Coord moving = start + i * step;
        if (alongX)
            dots.add(fixed, moving);
        else
            dots.add(moving, fixed);
    }
}

// Any other line: one dot a row, its column a running sum of dx / |dy| rounded
// half up by truncation toward zero.
void drawSloped(const Screen& s, Coord y1, Coord x1, Coord dy, Coord dx, int colour) {
    const Coord sy = dy > 0 ? 1 : -1;
    const Coord rows = dy > 0 ? dy : -dy;
    const double slope = static_cast<double>(dx) / static_cast<double>(rows);
    const Steps k = stepsWithin(y1, sy, rows, 0, s.rows - 1);
    if (k.first > k.last) return;
    DotList dots(s, colour);
    if (k.first == 0) dots.add(y1, x1);  // the start dot is the end point itself

    double xf = static_cast<double>(x1);
    Coord i = 1;
    if (k.first - 1 > kExactSkipLimit) {
        i = k.first;
        xf += static_cast<double>(i - 1) * slope;
    }
    for (; i <= k.last; ++i) {
        xf += slope;
        // Truncating after adding a half, as the original's arithmetic did: a
        // dot off the left edge rounds towards zero, like every other.
        if (i >= k.first) dots.add(y1 + i * sy, static_cast<Coord>(xf + 0.5));  // NOLINT(bugprone-incorrect-roundings)
    }
}

void drawLineWide(const Screen& s, Coord y1, Coord x1, Coord y2, Coord x2, int colour, int style) {
    const Coord dy = y2 - y1, dx = x2 - x1;
    const Coord stride = (style > 0 ? Coord{style} : 0) + 1;  // a negative style draws solid
    if (dy == 0 && dx == 0)
        plot(s, y1, x1, colour);
    else if (dy == 0)
        drawStraight(s, y1, x1, dx, stride, true, colour);
    else if (dx == 0)
        drawStraight(s, x1, y1, dy, stride, false, colour);
    else
        drawSloped(s, y1, x1, dy, dx, colour);
}

std::int16_t operand(int i) { return static_cast<std::int16_t>(tokenValue(i)); }

void drawRectangle(int y1, int x1, int y2, int x2, int colour) {
    drawLine(y1, x1, y2, x1, colour, 0);
    drawLine(y2, x1, y2, x2, colour, 0);
    drawLine(y2, x2, y1, x2, colour, 0);
    drawLine(y1, x2, y1, x1, colour, 0);
}

// The aspect CIRCLE scales vertical offsets by; 1/1 until SCREEN has set one,
// since a zero denominator cannot divide.
void circleAspect(Coord& numerator, Coord& denominator) {
    numerator = CircleAspect[0];
    denominator = CircleAspect[1];
    if (denominator == 0) numerator = denominator = 1;
}

// The circle's dots as offsets from its centre, in the order they are made: for
// each step i of the quarter arc, its eight reflections.
template <typename Add>
void circleOffsets(Coord r, Coord a, Coord b, Add add) {
    // r * r in 64 bits: every 16-bit radius gives its true circle.
    const Coord rr = r * r;
    for (Coord i = 0; i <= r; ++i) {
        const Coord j = static_cast<Coord>(std::sqrt(static_cast<double>(rr - i * i)));
        const Coord p = a * i / b, q = a * j / b;
        add(-p, -j);
        add(p, -j);
        add(-p, j);
        add(p, j);
        add(-q, -i);
        add(-q, i);
        add(q, -i);
        add(q, i);
    }
}

using Offset = std::pair<Coord, Coord>;

// The last circle's shape, kept because a course draws the same circle in many
// places (the answer sheet's marks). The arc makes many dots two or three
// times; a figure has one colour, and setting dots to one colour or XORing them
// with it leaves the same screen in any order, so each dot is kept once for
// setting, and for XOR only if it is made an odd number of times.
struct CircleShape {
    Coord radius = -1, numerator = 0, denominator = 0;
    std::vector<Offset> setDots, xorDots;
};

// Larger circles are rare and their shapes large: they are drawn as they are made.
constexpr Coord kKeptRadiusLimit = 320;

const CircleShape& circleShape(Coord r, Coord a, Coord b) {
    static CircleShape shape;
    if (shape.radius == r && shape.numerator == a && shape.denominator == b) return shape;
    std::vector<Offset> made;
    made.reserve(static_cast<std::size_t>(8 * (r + 1)));
    circleOffsets(r, a, b, [&](Coord dy, Coord dx) { made.emplace_back(dy, dx); });
    std::sort(made.begin(), made.end());
    shape.setDots.clear();
    shape.xorDots.clear();
    for (std::size_t k = 0; k < made.size();) {
        std::size_t end = k;
        while (end < made.size() && made[end] == made[k]) ++end;
        shape.setDots.push_back(made[k]);
        if ((end - k) % 2 == 1) shape.xorDots.push_back(made[k]);
        k = end;
    }
    shape.radius = r;
    shape.numerator = a;
    shape.denominator = b;
    return shape;
}

void drawCircle(Coord y, Coord x, Coord r, int colour) {
    if (r < 0) return;
    Coord a, b;
    circleAspect(a, b);
    const Screen s = screenSize();
    DotList dots(s, colour);
    if (oneByOne() || r > kKeptRadiusLimit) {
        circleOffsets(r, a, b, [&](Coord dy, Coord dx) { dots.add(y + dy, x + dx); });
        return;
    }
    const CircleShape& shape = circleShape(r, a, b);
    for (const Offset& o : (colour & pc::kXorBit) != 0 ? shape.xorDots : shape.setDots)
        dots.add(y + o.first, x + o.second);
}

void fillArea(Coord y, Coord x, int colour) {
    const Screen s = screenSize();
    Coord row = y;
    do --row;
    while (fillable(s, row, x));  // ends on the upper boundary
    for (++row; fillable(s, row, x); ++row) {
        const Coord left = runEnd(s, row, x - 1, -1, true), right = runEnd(s, row, x + 1, 1, true);
        drawLine(static_cast<int>(row), static_cast<int>(left + 1), static_cast<int>(row), static_cast<int>(right - 1),
                 colour, 0);
    }
}

void clearFilledArea(Coord y, Coord x, int colour) {
    const Screen s = screenSize();
    Coord row = y;
    while (filled(s, row - 1, x)) --row;  // the disc's top row, left as it is
    for (++row; filled(s, row, x) && filled(s, row + 1, x); ++row) {
        const Coord left = runEnd(s, row, x - 1, -1, false), right = runEnd(s, row, x + 1, 1, false);
        drawLine(static_cast<int>(row), static_cast<int>(left + kClearRim), static_cast<int>(row),
                 static_cast<int>(right - kClearRim), colour, 0);
    }
}

// Pixel position of a text row or column's first dot.
int cellDot(int cell) { return cell * pc::kCellDots; }

}  // namespace

void setDotWriting(DotWriting writing) { dotWriting = writing; }

void drawLine(int y1, int x1, int y2, int x2, int colour, int style) {
    drawLineWide(screenSize(), y1, x1, y2, x2, colour, style);
}

void LINE(const char* operands) {
    setOperands(operands);
    drawLine(operand(0), operand(1), operand(2), operand(3), operand(4), operand(5));
}

void RECTNG(const char* operands) {
    setOperands(operands);
    drawRectangle(operand(0), operand(1), operand(2), operand(3), operand(4));
}

void TRIANG(const char* operands) {
    setOperands(operands);
    const int y1 = operand(0), x1 = operand(1), y2 = operand(2), x2 = operand(3);
    const int y3 = operand(4), x3 = operand(5), colour = operand(6);
    drawLine(y1, x1, y2, x2, colour, 0);
    drawLine(y2, x2, y3, x3, colour, 0);
    drawLine(y3, x3, y1, x1, colour, 0);
}

void CIRCLE(const char* operands) {
    setOperands(operands);
    drawCircle(operand(0), operand(1), operand(2), operand(3));
}

void FILL(const char* operands) {
    setOperands(operands);
    fillArea(operand(0), operand(1), operand(2));
}

void CLRFIL(const char* operands) {
    setOperands(operands);
    clearFilledArea(operand(0), operand(1), operand(2));
}

void TXTBOX(const char* operands) {
    setOperands(operands);
    const int r = operand(0), c = operand(1), n = operand(2), colour = operand(3);
    drawRectangle(cellDot(r) - 2, cellDot(c) - 2, cellDot(r + 1), cellDot(c + n) + 1, colour);
}

void UNDLIN(const char* operands) {
    setOperands(operands);
    const int r = operand(0), c = operand(1), n = operand(2), colour = operand(3);
    drawLine(cellDot(r + 1), cellDot(c) - 2, cellDot(r + 1), cellDot(c + n), colour, 0);
}

void RADICL(const char* operands) {
    setOperands(operands);
    const int r = operand(0), c = operand(1), n = operand(2), colour = operand(3);
    const int top = cellDot(r), left = cellDot(c);
    drawLine(top + 3, left - 10, top + 3, left - 10, colour, 0);          // the hook's tip
    drawLine(top + 2, left - 9, top + 7, left - 6, colour, 0);            // short down-stroke
    drawLine(top + 7, left - 6, top - 1, left - 2, colour, 0);            // long up-stroke
    drawLine(top - 1, left - 2, top - 1, cellDot(c + n) + 1, colour, 0);  // bar over the cells
}

}  // namespace kv
