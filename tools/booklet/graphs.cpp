// Bar, line and circle graphs of the data displays, drawn as SVG in the
// booklet's plain print style: black, white and greys, no colour needed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tools/booklet/display_items.h"

namespace booklet::displays {
namespace {

// Turns the value rows of one display item into an SVG piece: bars or lines over a value axis, or
// a circle cut into sectors. A bar or line graph first fixes its scale, taken from the item or
// chosen by pickScale, then its slot width and margins, and only then draws, because the plotted
// positions derive from these. Values are indexed by category first and series second, in the
// order of item.rows. Both drawing functions keep their state in a local Svg and end by handing it
// to finished with the width limit.
constexpr double kPlotHeight = 120;  // at least; more where the scale has many steps
constexpr double kStepHeight = 14;
constexpr double kBarWidth = 16, kSeriesBarWidth = 11, kBarGap = 14;
constexpr double kLineSlot = 34;
constexpr double kPieRadius = 58;
constexpr double kSwatch = 8;
const char* const kFills[] = {"#333", "#fff", "#999", "#ddd"};
const char* const kDashes[] = {"", "5 3", "1.5 2.5", "8 3 2 3"};

// A scale that holds every value: from 0 (or below, for negative values) in 1, 2 or 5 times a power of ten.
void pickScale(const std::vector<double>& values, double& low, double& high, double& step) {
    // Starting both bounds at 0 puts zero on the scale for any data; they stay equal only when
    // there is no value other than 0, and then 0 to 1 is used.
    double lo = 0, hi = 0;
    for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
    if (hi <= lo) hi = lo + 1;
    // Aims at about five steps. For values up to 47, rough is 9.4 and power is 1; 1, 2 and 5 are
    // too small, so step becomes 10 and the scale runs from 0 to 50.
    const double rough = (hi - lo) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (rough <= m * power) {
            step = m * power;
            break;
        }
    low = std::floor(lo / step) * step;
    high = std::ceil(hi / step) * step;
}

std::string tickText(double v, double step) {
    // Just enough decimals for a step of 1, 2 or 5 times a power of ten: 0.5 gives one, 0.02 gives
    // two. The 1e-9 keeps a logarithm that lands a hair above a whole number from adding a digit.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

}  // namespace

// Bar and line graphs: a value axis at the left, categories along the bottom.
Piece drawGraph(const Item& item, const std::vector<std::vector<double>>& values, double maxWidth) {
    const bool bars = item.kind == ItemKind::Bar;
    // The longest row sets the series count, so a short row leaves its last places empty and the
    // other bars stay aligned.
    std::size_t series = 1;
    for (const auto& v : values) series = std::max(series, v.size());
    std::vector<double> all;
    for (const auto& v : values) all.insert(all.end(), v.begin(), v.end());
    double low = 0, high = 0, step = 0;
    // A stated scale must set low, high and step together, as low alone is tested. The tick loops
    // and the division in y need high above low and a positive step; pickScale yields both.
    if (item.low)
        low = *item.low, high = *item.high, step = *item.step;
    else
        pickScale(all, low, high, step);
    const double barWidth = series == 1 ? kBarWidth : kSeriesBarWidth;
    // Two bar series need 2 * 11 + 14 = 36. A wide category label can stretch the slot, but only
    // to 60; beyond that it wraps.
    double slot = bars ? static_cast<double>(series) * barWidth + kBarGap : kLineSlot;
    for (const auto& r : item.rows) slot = std::max(slot, std::min(textWidth(r[0], kCell) + 6, 60.0));
    const double plotWidth = slot * static_cast<double>(item.rows.size());
    Svg svg;
    double axisLeft = 0;
    // The half step of slack keeps the top tick when repeated addition overshoots high by a
    // rounding error. The drawing loop below uses the same bound, so the labels measured are the
    // ones drawn.
    for (double v = low; v <= high + step / 2; v += step)
        axisLeft = std::max(axisLeft, textWidth(tickText(v, step), kCell));
    axisLeft += 6 + (item.axis.empty() ? 0 : 14);
    const double titleTop =
        title(svg, item.title, axisLeft + plotWidth / 2, 0, std::min(maxWidth, axisLeft + plotWidth + 40));
    // Ten steps need 140 and raise the plot above its minimum; five would need only 70, so it
    // stays at 120.
    const double plotHeight = std::max(kPlotHeight, (high - low) / step * kStepHeight);
    const double top = titleTop + 6, bottom = top + plotHeight;
    // SVG y grows downward, hence the subtraction from bottom. On a 0 to 50 scale 120 high, 25
    // lies 60 above the bottom; a value off the scale is held at its edge.
    auto y = [&](double v) { return bottom - (std::clamp(v, low, high) - low) / (high - low) * plotHeight; };
    for (double v = low; v <= high + step / 2; v += step) {
        svg.line({axisLeft, y(v)}, {axisLeft + plotWidth, y(v)}, 0.4, false, "#999");
        svg.text({axisLeft - 4, y(v) + 3}, tickText(v, step), kCell, Anchor::End);
    }
    if (!item.axis.empty()) svg.text({9, (top + bottom) / 2}, item.axis, kCell, Anchor::Middle, true);
    svg.line({axisLeft, top}, {axisLeft, bottom}, 0.75);
    // Bars grow from zero, or from the nearer edge of a scale that leaves zero out: on 20 to 80
    // they start at 20.
    const double base = y(std::clamp(0.0, low, high));
    double labelBottom = bottom;
    for (std::size_t c = 0; c < item.rows.size(); ++c) {
        const double x0 = axisLeft + slot * static_cast<double>(c);
        double labelY = bottom;
        for (const std::string& l : wrapText(item.rows[c][0], kCell, slot - 2, slot - 2)) {
            labelY += 11;
            svg.text({x0 + slot / 2, labelY}, l, kCell, Anchor::Middle);
        }
        labelBottom = std::max(labelBottom, labelY);
        if (!bars) continue;
        const double first = x0 + (slot - barWidth * static_cast<double>(series)) / 2;
        for (std::size_t s = 0; s < values[c].size(); ++s) {
            // A rectangle needs its upper edge and a positive height, whichever side of zero the
            // value is on. On -20 to 20 at height 120, -10 hangs from the base with height 30.
            const double top2 = std::min(y(values[c][s]), base), h = std::fabs(y(values[c][s]) - base);
            svg.rect(first + barWidth * static_cast<double>(s), top2, barWidth, h, kFills[s % 4], 0.6);
        }
    }
    if (!bars) {
        for (std::size_t s = 0; s < series; ++s) {
            std::string d;
            Point lo{1e9, 1e9}, hi{-1e9, -1e9};
            for (std::size_t c = 0; c < values.size(); ++c) {
                // A category lacking this series adds no point, and the line runs straight on to
                // the next one that has it.
                if (s >= values[c].size()) continue;
                const Point p{axisLeft + slot * (static_cast<double>(c) + 0.5), y(values[c][s])};
                d += (d.empty() ? "M" : " L") + number(p.x) + "," + number(p.y);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                svg.circle(p, 2.2, s % 2 == 0 ? "#000" : "#fff", false, 0.8);
            }
            // With no values at all, series is still 1 and d stays empty, so no path is drawn.
            if (!d.empty()) svg.path(d, lo, hi, "none", kDashes[s % 4]);
        }
    }
    svg.line({axisLeft, base}, {axisLeft + plotWidth, base}, 0.75);
    if (!item.series.empty()) {
        double x = axisLeft, legendY = labelBottom + 16;
        for (std::size_t s = 0; s < item.series.size(); ++s) {
            const double w = kSwatch + 4 + textWidth(item.series[s], kCell) + 12;
            // Wraps an entry that would pass the limit, but not the first of a line, so an
            // overlong name still gets placed.
            if (x + w > axisLeft + std::max(plotWidth, 160.0) && x > axisLeft) x = axisLeft, legendY += 12;
            if (bars)
                svg.rect(x, legendY - kSwatch, kSwatch, kSwatch, kFills[s % 4], 0.6);
            else
                svg.circle({x + kSwatch / 2, legendY - kSwatch / 2}, 2.2, s % 2 == 0 ? "#000" : "#fff", false, 0.8);
            svg.text({x + kSwatch + 4, legendY}, item.series[s], kCell, Anchor::Start);
            x += w;
        }
    }
    return finished(svg, maxWidth);
}

Piece drawCircleGraph(const Item& item, const std::vector<double>& values, double maxWidth) {
    Svg svg;
    double total = 0;
    // Negative values count as zero here and in the sweep. If nothing positive remains, the loop
    // is skipped, avoiding a division by zero, and a bare circle is left.
    for (double v : values) total += std::max(v, 0.0);
    const double titleHeight = title(svg, item.title, 0, 0, std::min(maxWidth, 260.0));
    const Point c{0, titleHeight + 16 + kPieRadius};
    svg.circle(c, kPieRadius, "#fff");
    constexpr double kPi = std::numbers::pi;
    // Starts at twelve o'clock and runs clockwise, as y points down. For values 1 and 3 the first
    // sector covers the upper right quarter, with its label at the middle of that arc.
    double angle = -kPi / 2;
    for (std::size_t i = 0; i < values.size() && total > 0; ++i) {
        const double sweep = std::max(values[i], 0.0) / total * 2 * kPi;
        const Point edge{c.x + kPieRadius * std::cos(angle), c.y + kPieRadius * std::sin(angle)};
        svg.line(c, edge, 0.75);
        const double middle = angle + sweep / 2;
        const Point at{c.x + (kPieRadius + 6) * std::cos(middle), c.y + (kPieRadius + 6) * std::sin(middle) + 3};
        const std::string label = item.rows[i][0] + " " + item.rows[i][1];
        // Labels at the sides grow away from the circle; those close to straight above or below,
        // where the cosine is within 0.2 of zero, are centred.
        svg.text(at, label, kCell,
                 std::cos(middle) > 0.2    ? Anchor::Start
                 : std::cos(middle) < -0.2 ? Anchor::End
                                           : Anchor::Middle);
        angle += sweep;
    }
    return finished(svg, maxWidth);
}

}  // namespace booklet::displays
