/*
 * Turns the text and figures of a data display into HTML whose printed height is worked out in
 * advance. Reader sorts the lines into items and notes, draw makes each item a Piece with a width
 * and height, and itemRows packs the pieces into centred rows. drawDisplay stacks those rows, the
 * figures and the loose notes, adding up heights as it goes. A graph whose rows cannot be read
 * falls back to a table, with a warning.
 */
#include "tools/booklet/display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "tools/booklet/display_items.h"
#include "tools/booklet/style.h"

namespace booklet {
namespace {

namespace st = style;
using course::Paragraph;
using namespace displays;

constexpr double kItemGap = 24;  // between items side by side
constexpr double kRowGap = 10;   // between rows of items
// A table's title wraps at this width where the table is narrower, so that a
// long title does not make the table too wide to stand beside a graph.
constexpr double kTitleMeasure = 240;

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Splits a row at its bars. A row without a bar is one cell, and a bar at the end adds an empty
// one: "Rent | 40 |" has three cells.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> list;
    std::size_t start = 0;
    for (std::size_t bar; (bar = row.find('|', start)) != std::string::npos; start = bar + 1)
        list.push_back(trim(row.substr(start, bar - start)));
    list.push_back(trim(row.substr(start)));
    return list;
}

// "1,250", "$12", "45%", "-3.5"
std::optional<double> value(const std::string& text) {
    std::string digits;
    // The cast makes the last comparison one between chars: where char is signed, a byte above 127
    // is negative and would never equal the plain number.
    for (char c : text)
        if (c != ',' && c != '$' && c != '%' && c != ' ' && c != static_cast<char>(0xA3)) digits += c;
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    // The number must use up the whole text: "12 in" becomes 12in, strtod stops at the i, and the
    // cell counts as no number.
    if (end != digits.c_str() + digits.size()) return std::nullopt;
    return v;
}

struct Parsed {
    std::vector<Item> items;
    std::vector<std::string> notes;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Reads a display line by line, in order, since the meaning of a line depends on whether a table
// or graph is open. The open item is kept as an index because adding to the list may move its
// items, which would leave a pointer dangling.
struct Reader {
    Parsed parsed;
    std::size_t open = kNone;  // the table or graph being read, by its place in the list
    std::string file;
    Warnings& warnings;

    void freeLine(const course::TextLine& line, bool verbatim) {
        if (parsed.items.empty() || parsed.items.back().kind != ItemKind::Words ||
            parsed.items.back().verbatim != verbatim) {
            Item item;
            item.line = line.line;
            item.verbatim = verbatim;
            parsed.items.push_back(item);
        }
        parsed.items.back().wordLines.push_back(printable(line.text));
    }

    // Expects text that begins with axis:, series: or scale:, as line() makes sure; the last
    // branch cuts six characters without looking.
    void option(Item& item, const std::string& text, int line) {
        if (startsWith(text, "axis:")) {
            item.axis = trim(text.substr(5));
        } else if (startsWith(text, "series:")) {
            std::string rest = text.substr(7);
            for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest = rest.substr(comma + 1))
                item.series.push_back(trim(rest.substr(0, comma)));
            item.series.push_back(trim(rest));
        } else {  // scale: 0 to 40 by 10
            const std::string rest = trim(text.substr(6));
            const std::size_t to = rest.find(" to "), by = rest.find(" by ");
            std::optional<double> lo, hi, step;
            // In '0 to 40 by 10' the two words are found at 1 and 7, so the middle number takes 7
            // - 1 - 4 = 2 characters. The other order would spoil that length.
            if (to != std::string::npos && by != std::string::npos && to < by) {
                lo = value(rest.substr(0, to));
                hi = value(rest.substr(to + 4, by - to - 4));
                step = value(rest.substr(by + 4));
            }
            // The scale must rise and have at most 4 * 10 = 40 steps: '0 to 40 by 10' has 4, while
            // '0 to 100 by 1' has 100 and is refused. A refused scale changes none of the three
            // fields.
            if (lo && hi && step && *hi > *lo && *step > 0 && (*hi - *lo) / *step <= 4 * kMostSteps) {
                item.low = lo, item.high = hi, item.step = step;
            } else {
                warnings.push_back(course::describe({file, line}) +
                                   ": warning: write the scale as 'scale: 0 to 40 by 10'; the booklet picks one");
            }
        }
    }

    // An opening word is tested first, so it starts a new item even while another is open. A note
    // leaves the open item open, so more rows may follow it.
    void line(const course::TextLine& source, bool verbatim) {
        const std::string text = trim(printable(source.text));
        const struct {
            const char* word;
            ItemKind kind;
        } starts[] = {{"table:", ItemKind::Table},
                      {"bar graph:", ItemKind::Bar},
                      {"line graph:", ItemKind::Line},
                      {"circle graph:", ItemKind::Circle}};
        for (const auto& s : starts) {
            if (startsWith(text, s.word)) {
                Item item;
                item.kind = s.kind;
                item.line = source.line;
                item.title = trim(text.substr(std::string(s.word).size()));
                parsed.items.push_back(item);
                open = parsed.items.size() - 1;
                return;
            }
        }
        if (startsWith(text, "note:")) {
            // A note belongs to the table or graph it is written in, and prints
            // under it; one written apart from them prints under the display.
            (open == kNone ? parsed.notes : parsed.items[open].notes).push_back(trim(text.substr(5)));
            return;
        }
        if (text.empty()) {
            open = kNone;
            return;
        }
        // The untrimmed source is passed on, since the blanks of a verbatim line carry its layout.
        if (open == kNone) return freeLine(source, verbatim);
        Item& item = parsed.items[open];
        // Only bar and line graphs have options; in a table or circle graph a line starting with
        // 'axis:' is an ordinary row.
        const bool graph = item.kind == ItemKind::Bar || item.kind == ItemKind::Line;
        if (graph && (startsWith(text, "axis:") || startsWith(text, "series:") || startsWith(text, "scale:")))
            return option(item, text, source.line);
        item.rows.push_back(cells(text));
    }
};

Parsed parse(const course::Text& text, Warnings& warnings) {
    Reader r{{}, kNone, text.where.file, warnings};
    for (const Paragraph& p : text.paragraphs) {
        if (p.spaceBefore) r.open = kNone;  // a blank line ends a table or graph
        for (const auto& l : p.lines) r.line(l, p.form == Paragraph::Form::Verbatim);
    }
    return std::move(r.parsed);
}

// Rows may differ in length: the longest sets the number of columns, and missing cells stay blank.
// The first row is the heading, printed in bold and so measured in bold.
Piece table(const Item& item, double maxWidth) {
    std::size_t columns = 0;
    for (const auto& r : item.rows) columns = std::max(columns, r.size());
    std::vector<double> widths(columns, 0);
    for (std::size_t i = 0; i < item.rows.size(); ++i)
        for (std::size_t c = 0; c < item.rows[i].size(); ++c)
            widths[c] = std::max(widths[c], textWidth(item.rows[i][c], i == 0 ? kCellBold : kCell) + 2 * kCellPadding);
    double total = 0;
    for (double w : widths) total += w;
    // The title alone widens the drawing to no more than kTitleMeasure: over a grid of 150, a
    // title of 180 makes it 180, and one of 400 makes it 240 and wraps. maxWidth caps the result.
    const double titleWidth =
        std::min(maxWidth, std::max(total, std::min(kTitleMeasure, textWidth(item.title, kTitle))));
    Svg svg;
    const double left = (titleWidth - total) / 2 > 0 ? (titleWidth - total) / 2 : 0;
    const double top = title(svg, item.title, left + total / 2, 0, titleWidth);
    const double height = kRowHeight * static_cast<double>(item.rows.size());
    svg.rect(left, top, total, height, "none", 0.75);
    if (!item.rows.empty()) svg.line({left, top + kRowHeight}, {left + total, top + kRowHeight}, 0.75);
    double x = left;
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) svg.line({x, top}, {x, top + height}, 0.4);
        for (std::size_t r = 0; r < item.rows.size(); ++r) {
            if (c >= item.rows[r].size()) continue;
            const double y = top + kRowHeight * static_cast<double>(r) + kCellBaseline;
            const Font f = r == 0 ? kCellBold : kCell;
            if (c == 0)
                svg.text({x + kCellPadding, y}, item.rows[r][c], f, Anchor::Start);
            else
                svg.text({x + widths[c] / 2, y}, item.rows[r][c], f, Anchor::Middle);
        }
        x += widths[c];
    }
    return finished(svg, maxWidth);
}

// Cells of a line laid out with runs of blanks.
std::vector<std::string> alignedCells(const std::string& line) {
    std::vector<std::string> list;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        // A cell ends at two blanks in a row, so a single blank stays inside it: 'New York  8'
        // gives New York and 8.
        std::size_t end = i;
        while (end < line.size() && !(line[end] == ' ' && end + 1 < line.size() && line[end + 1] == ' ')) ++end;
        if (end > i) list.push_back(trim(line.substr(i, end - i)));
        i = end;
    }
    return list;
}

// Verbatim lines laid out as a table (columns apart by two or more blanks,
// the same number on every row, a heading line or two above) become a table.
bool asTable(Item& item) {
    if (!item.verbatim) return false;
    std::vector<std::vector<std::string>> rows;
    std::string heading;
    for (const std::string& l : item.wordLines) {
        std::vector<std::string> c = alignedCells(l);
        if (c.empty()) continue;
        // Single-cell lines above the first row are joined into the title. One further down
        // differs from the rows in its number of cells and fails the next test.
        if (c.size() == 1 && rows.empty()) {
            heading += (heading.empty() ? "" : " ") + c[0];
            continue;
        }
        if (!rows.empty() && c.size() != rows.front().size()) return false;
        rows.push_back(std::move(c));
    }
    // The item is changed only after this last test, so on false it can still print as words.
    if (rows.size() < 2 || rows.front().size() < 2) return false;
    item.kind = ItemKind::Table;
    item.title = heading;
    item.rows = std::move(rows);
    return true;
}

// The words of a Words item: verbatim lines in fixed-width type, others wrapped.
Piece words(const Item& item, double width) {
    // itemRows fixes the box to the height reckoned here, so the lines must be counted with the
    // font and width they print in, or the text would not fit its box.
    Piece p;
    p.width = width;
    p.html = std::string("<div class=\"") + (item.verbatim ? "mono" : "t") + "\">";
    for (const std::string& l : item.wordLines) {
        p.height +=
            (item.verbatim ? monoLineCount(l, st::kMono, width) : lineCount(l, st::kBody, width, width)) * st::kLine;
        p.html += "<div>" + (l.empty() ? std::string("&#160;") : escape(typeset(l))) + "</div>";
    }
    p.html += "</div>";
    return p;
}

// Picks the drawer for the item's kind. asTable may turn a Words item into a Table on the way,
// which is why item is not const.
Piece draw(Item& item, double width, const std::string& file, Warnings& warnings) {
    if (item.kind == ItemKind::Words && !asTable(item)) return words(item, width);
    if (item.kind == ItemKind::Table) return table(item, width);
    std::vector<std::vector<double>> values;
    // A graph needs at least one row, each a name followed by nothing but numbers: one or more for
    // bars and lines, exactly one for a circle. 'Rent | 40 | 10' suits a bar graph but not a
    // circle graph.
    bool ok = !item.rows.empty();
    for (const auto& r : item.rows) {
        std::vector<double> v;
        for (std::size_t c = 1; c < r.size(); ++c) {
            const auto n = value(r[c]);
            ok = ok && n.has_value();
            if (n) v.push_back(*n);
        }
        ok = ok && !v.empty() && (item.kind != ItemKind::Circle || v.size() == 1);
        values.push_back(v);
    }
    if (!ok) {
        warnings.push_back(
            course::describe({file, item.line}) + ": warning: every row of a graph reads 'name | number" +
            std::string(item.kind == ItemKind::Circle ? "" : " | number ...") + "'; this one prints as a table");
        return table(item, width);
    }
    if (item.kind == ItemKind::Circle) {
        std::vector<double> slices;
        slices.reserve(values.size());
        for (const auto& v : values) slices.push_back(v[0]);
        return drawCircleGraph(item, slices, width);
    }
    return drawGraph(item, values, width);
}

// A display's items in rows across `width`, each row centred.
Rendered itemRows(const course::Text& text, double width, Warnings& warnings, std::vector<std::string>& notes,
                  bool& onlyWords) {
    Parsed parsed = parse(text, warnings);
    std::vector<Piece> pieces;
    std::vector<bool> whole;  // a Words item takes a row of its own
    // Set anew on each call, and left true when the text holds no items at all.
    onlyWords = true;
    for (Item& item : parsed.items) {
        pieces.push_back(draw(item, width, text.where.file, warnings));
        // A note wraps at the width of its own item and adds to that item's height, so it must be
        // joined on before the rows are packed.
        for (const std::string& note : item.notes) {
            Piece& p = pieces.back();
            const Rendered n = renderWords(typeset(note), p.width, st::kSmallItalic, st::kSmallLine, "note cap");
            p.html = "<div>" + p.html + n.html + "</div>";
            p.height += n.height;
        }
        whole.push_back(item.kind == ItemKind::Words);  // after draw: a laid-out table is no longer words
        onlyWords = onlyWords && item.kind == ItemKind::Words;
    }
    notes.insert(notes.end(), parsed.notes.begin(), parsed.notes.end());
    std::string placed;
    double top = 0;
    // Fills rows greedily in the order written. With a width of 500 and items of 200, 200 and 100,
    // the first two take 200 + 24 + 200 = 424 and start at 38; the third would need 548, so it
    // goes to the next row. The first item of a row is taken whatever its width, so the loop moves
    // on.
    for (std::size_t i = 0; i < pieces.size();) {
        std::size_t end = i + 1;
        double rowWidth = pieces[i].width;
        while (!whole[i] && end < pieces.size() && !whole[end] && rowWidth + kItemGap + pieces[end].width <= width)
            rowWidth += kItemGap + pieces[end++].width;
        double x = (width - rowWidth) / 2, rowHeight = 0;
        for (std::size_t k = i; k < end; ++k) {
            placed += "<div class=\"item\" style=\"left:" + points(x) + ";top:" + points(top) +
                      ";width:" + points(pieces[k].width) + ";height:" + points(pieces[k].height) + "\">" +
                      pieces[k].html + "</div>";
            x += pieces[k].width + kItemGap;
            rowHeight = std::max(rowHeight, pieces[k].height);
        }
        top += rowHeight + (end < pieces.size() ? kRowGap : 0);
        i = end;
    }
    return {"<div class=\"items\" style=\"height:" + points(top) + "\">" + placed + "</div>", top};
}

}  // namespace

// Notes from the text and from tables inside figures gather in one list, so they print together at
// the foot, after the last figure.
Rendered drawDisplay(const course::Group& display, double width, Warnings& warnings) {
    std::vector<std::string> notes;
    bool onlyWords = false;
    Rendered r = itemRows(display.text, width, warnings, notes, onlyWords);
    // A figure of a display is a drawing, or more tables and graphs.
    for (const auto& f : display.figures) {
        Rendered fig;
        if (isFigureNotation(f)) {
            fig = drawFigure(f, width, warnings);
        } else {
            // Warnings are held back because this reading may be dropped: if the text is only
            // words, drawFigure prints it instead and gives its own warning.
            Warnings quiet;
            fig = itemRows(f, width, quiet, notes, onlyWords);
            if (onlyWords)
                fig = drawFigure(f, width, warnings);  // words: printed in a box, with a warning
            else
                warnings.insert(warnings.end(), quiet.begin(), quiet.end());
        }
        r.html += "<div class=\"part\">" + fig.html + "</div>";
        r.height += fig.height + st::kPartGap;
    }
    for (const std::string& note : notes) {
        const Rendered n = renderWords(typeset(note), width, st::kSmallItalic, st::kSmallLine, "note");
        r.html += n.html;
        r.height += n.height;
    }
    return r;
}

}  // namespace booklet

namespace booklet::displays {

Piece finished(const Svg& svg, double maxWidth) {
    Piece p;
    p.html = svg.finish(2, maxWidth, p.width, p.height);
    return p;
}

// Each line takes kTitleLine and 4 is left below the last, so two lines return 2 * 12 + 4 = 28.
// Without a title no room is taken.
double title(Svg& svg, const std::string& words, double centre, double top, double width) {
    if (words.empty()) return 0;
    double y = top;
    for (const std::string& l : wrapText(words, kTitle, width, width)) {
        y += kTitleLine;
        svg.text({centre, y - 3}, l, kTitle, Anchor::Middle);
    }
    return y - top + 4;
}

}  // namespace booklet::displays
