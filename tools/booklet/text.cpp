/*
 * Turns source paragraphs into HTML and works out the height each takes at a given width.
 * renderText sends each paragraph down one of three paths: wrapped prose, fixed-width rows for
 * aligned blocks, or verbatim rows with hanging continuations. Each path strips the braces with
 * printable, then applies typeset, then measures that same string and escapes it for the HTML. The
 * order matters: entities such as &amp; would be measured as several characters if escaping came
 * first.
 */
#include "tools/booklet/text.h"

#include <cstdio>
#include <vector>

#include "tools/booklet/style.h"

namespace booklet {
namespace {

using course::Paragraph;
namespace st = style;

// A run of this many blanks inside a line lines something up.
constexpr int kAlignmentRun = 2;

// Two blanks after one of these marks are ordinary sentence spacing, so isLaidOut does not take
// them for alignment.
bool endsSentence(char c) { return c == '.' || c == '?' || c == '!' || c == ':' || c == ';'; }

// One or more source rows that print as one wrapped line; the indent is that of the first row.
struct LogicalLine {
    int indent = 0;
    std::string text;  // empty: an empty row
};

// Verbatim rows; a row indented deeper than the one it follows continues it.
std::vector<LogicalLine> logicalLines(const Paragraph& p) {
    std::vector<LogicalLine> lines;
    for (const auto& source : p.lines) {
        const int lead = leadingBlanks(source.text);
        const std::string words =
            typeset(printable(std::string_view(source.text).substr(static_cast<std::size_t>(lead))));
        // The comparison is with the first row of the logical line, not the row just above:
        // indents 0, 4, 2 make one line, since 4 and 2 both exceed 0. An empty row ends the line,
        // and whatever follows it starts afresh.
        if (!words.empty() && !lines.empty() && !lines.back().text.empty() && lead > lines.back().indent) {
            lines.back().text += ' ' + words;
            continue;
        }
        lines.push_back({words.empty() ? 0 : lead, words});
    }
    return lines;
}

// Joins the rows before typesetting, so that "3x -" at the end of one row and "2y" on the next are
// seen together and the hyphen becomes a minus.
std::string joinedFlowing(const Paragraph& p) {
    std::string text;
    for (const auto& line : p.lines) {
        if (!text.empty()) text += ' ';
        text += line.text;
    }
    return typeset(printable(text));
}

Rendered flowing(const Paragraph& p, double width) {
    const std::string text = joinedFlowing(p);
    // "(A) text" hangs its further rows under "text".
    const double hang =
        p.hangingIndent > 0
            ? textWidth(std::string_view(text).substr(0, static_cast<std::size_t>(p.hangingIndent)), st::kBody)
            : 0;
    Rendered r;
    // The first row has the full width and the others lose the hang: with a width of 251 and a
    // hang of 16 they get 235. The padding and the negative text-indent below give the browser the
    // same geometry, so change both together.
    r.height = lineCount(text, st::kBody, width, width - hang) * st::kLine;
    r.html = hang > 0 ? "<p style=\"padding-left:" + points(hang) + ";text-indent:-" + points(hang) + "\">" : "<p>";
    r.html += escape(text) + "</p>";
    return r;
}

Rendered laidOut(const Paragraph& p, double width) {
    Rendered r;
    r.html = "<div class=\"mono\">";
    for (const auto& line : p.lines) {
        const std::string text = typeset(printable(line.text));
        r.height += monoLineCount(text, st::kMono, width) * st::kLine;
        // A div without content would collapse to no height, while the row has to keep its place;
        // the no-break space holds it open.
        r.html += "<div>" + (text.empty() ? std::string("&#160;") : escape(text)) + "</div>";
    }
    r.html += "</div>";
    return r;
}

Rendered verbatimLines(const Paragraph& p, double width) {
    Rendered r;
    for (const LogicalLine& line : logicalLines(p)) {
        const double indent = line.indent * st::kBlankWidth;
        if (line.text.empty()) {
            r.html += "<div class=\"vl\">&#160;</div>";
            r.height += st::kLine;
            continue;
        }
        // Four leading blanks indent by 16 points, so at a width of 251 the first row has 235 and
        // further rows 223. The style matches: padding of 28 with a text-indent of -12 starts the
        // first row at 16 and the rest at 28.
        r.height += lineCount(line.text, st::kBody, width - indent, width - indent - st::kHang) * st::kLine;
        r.html += "<div class=\"vl\" style=\"padding-left:" + points(indent + st::kHang) + ";text-indent:-" +
                  points(st::kHang) + "\">" + escape(line.text) + "</div>";
    }
    return r;
}

}  // namespace

// Keeps both decimals, unlike number: 12.5 gives "12.50pt".
std::string points(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fpt", value);
    return text;
}

// Must run once, as the last step before text enters the HTML; a second pass would turn "&lt;"
// into "&amp;lt;".
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string printable(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // "{a}" gives "a" and "{{" gives "{". Only two equal braces make a pair, so "{}" vanishes
        // altogether.
        if (c != '{' && c != '}') {
            out += c;
        } else if (i + 1 < line.size() && line[i + 1] == c) {
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {

constexpr const char* kEmDash = "\xE2\x80\x94";
constexpr const char* kEnDash = "\xE2\x80\x93";
constexpr const char* kMinus = "\xE2\x88\x92";

// Plain ASCII tests that do not depend on the locale; the bytes of a multibyte UTF-8 character
// count as neither digit nor letter.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The word (letters) that ends just before position `end` of `s`, skipping
// one blank or no-break space.
std::string_view wordBefore(std::string_view s, std::size_t end) {
    if (end > 0 && s[end - 1] == ' ')
        --end;
    else if (end > 1 && s.substr(end - 2, 2) == "\xC2\xA0")
        end -= 2;
    std::size_t start = end;
    while (start > 0 && isLetter(s[start - 1])) --start;
    return s.substr(start, end - start);
}

// A lone letter at [at, at+1): a variable, not part of a word.
bool variableAt(std::string_view s, std::size_t at) {
    if (at >= s.size() || !isLetter(s[at])) return false;
    // Only neighbouring letters disqualify it, so the x of "3x" is a variable and the x of "next"
    // is not.
    const bool before = at > 0 && isLetter(s[at - 1]);
    const bool after = at + 1 < s.size() && isLetter(s[at + 1]);
    return !before && !after;
}

// Accepts a position past the end and returns false there, so typeset can ask about the next
// character without a check.
bool operandStartsAt(std::string_view s, std::size_t at) {
    return at < s.size() && (isDigit(s[at]) || s[at] == '.' || s[at] == '(' || variableAt(s, at));
}

// Whether the digits around the hyphen at `at` name a range.
bool numberRange(std::string_view s, std::size_t at) {
    // Expects a hyphen with a digit on each side, as typeset ensures. The scan to the left also
    // takes commas, so "1,200" counts as one number.
    std::size_t start = at;
    while (start > 0 && (isDigit(s[start - 1]) || s[start - 1] == ',')) --start;
    // A letter, point or hyphen in front means a code, a decimal or a longer chain, as at the
    // second hyphen of "555-12-3456".
    if (start > 0 && (isLetter(s[start - 1]) || s[start - 1] == '.' || s[start - 1] == '-')) return false;
    std::size_t end = at + 1;
    while (end < s.size() && isDigit(s[end])) ++end;
    // "2-3.5" is refused, but the period that ends a sentence after "17-20" is not, because no
    // digit follows it.
    if (end < s.size() && (isLetter(s[end]) || (s[end] == '.' && end + 1 < s.size() && isDigit(s[end + 1]))))
        return false;
    const std::size_t left = at - start, right = end - at - 1;
    if (left == 4 && right == 4) return true;  // years
    static constexpr std::string_view kNamesOfRanges[] = {"Questions", "questions", "Lines", "lines",   "Pages",
                                                          "pages",     "Rows",      "rows",  "Columns", "columns"};
    const std::string_view word = wordBefore(s, start);
    for (std::string_view n : kNamesOfRanges)
        if (word == n) return true;
    return false;
}

}  // namespace

std::string typeset(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '-') {
            out += c;
            continue;
        }
        // Tested first, so that neither half of a double hyphen is judged as a range or a minus.
        if (i + 1 < s.size() && s[i + 1] == '-') {
            out += kEmDash;
            ++i;
            continue;
        }
        const char before = i > 0 ? s[i - 1] : ' ';
        // Between digits the choice is en dash or plain hyphen, never a minus: "Questions 17-20"
        // gets the dash and "5-3" stays as written.
        if (isDigit(before) && i + 1 < s.size() && isDigit(s[i + 1])) {
            out += numberRange(s, i) ? kEnDash : "-";
            continue;
        }
        // A minus: no word runs into it from the left, and an operand follows
        // it directly ("-x", "-2") or after one blank when an operand stands
        // before it too ("3x - 2y").
        const bool openLeft = before == ' ' || before == '(' || before == '=' || before == '<' || before == '>' ||
                              before == '[' || i == 0;
        const bool operandBefore = i >= 2 && before == ' ' &&
                                   (isDigit(s[i - 2]) || s[i - 2] == ')' || variableAt(s, i - 2) ||
                                    (isLetter(s[i - 2]) && i >= 3 && isDigit(s[i - 3])));
        if (openLeft && operandStartsAt(s, i + 1)) {
            out += kMinus;
            continue;
        }
        // In "3x - 2y" the x two places back is a variable and the 2 after the blank is an
        // operand, so this is a minus. In "well - known" the letter before belongs to a word and
        // the hyphen stays.
        if (operandBefore && i + 2 < s.size() && s[i + 1] == ' ' && operandStartsAt(s, i + 2)) {
            out += kMinus;
            continue;
        }
        out += c;
    }
    return out;
}

int leadingBlanks(std::string_view line) {
    int n = 0;
    while (static_cast<std::size_t>(n) < line.size() && line[static_cast<std::size_t>(n)] == ' ') ++n;
    return n;
}

// One aligned row makes the whole paragraph laid out. The scan starts at the first character that
// is not a blank, so indentation does not count and s[i - 1] below exists.
bool isLaidOut(const Paragraph& p) {
    if (p.form != Paragraph::Form::Verbatim) return false;
    for (const auto& line : p.lines) {
        const std::string& s = line.text;
        std::size_t i = static_cast<std::size_t>(leadingBlanks(s));
        while (i < s.size()) {
            if (s[i] != ' ') {
                ++i;
                continue;
            }
            std::size_t run = i;
            while (run < s.size() && s[run] == ' ') ++run;
            // "Column A   Column B" qualifies by its three inner blanks; blanks at the end of a
            // row line nothing up and are ignored.
            if (run < s.size() && static_cast<int>(run - i) >= kAlignmentRun && !endsSentence(s[i - 1])) return true;
            i = run;
        }
    }
    return false;
}

Rendered renderText(const course::Text& text, double width) {
    Rendered r;
    r.html = "<div class=\"t\">";
    bool first = true;
    for (const Paragraph& p : text.paragraphs) {
        const Rendered part = p.form == Paragraph::Form::Flowing ? flowing(p, width)
                              : isLaidOut(p)                     ? laidOut(p, width)
                                                                 : verbatimLines(p, width);
        // The gap stands only between paragraphs. Two of 2 and 3 rows with a gap take 25 + 5 +
        // 37.5 = 67.5 points, which holds only while the gap class is kParagraphGap high.
        if (!first && p.spaceBefore) {
            r.html += "<div class=\"gap\"></div>";
            r.height += st::kParagraphGap;
        }
        r.html += part.html;
        r.height += part.height;
        first = false;
    }
    r.html += "</div>";
    return r;
}

// Unlike renderText it neither strips braces nor typesets, so the words must come ready to print.
// The HTML names only the class, whose style must have the same font and line height as the
// arguments.
Rendered renderWords(std::string_view words, double width, Font font, double lineHeight, const char* cssClass) {
    Rendered r;
    r.height = lineCount(words, font, width, width) * lineHeight;
    r.html = std::string("<div class=\"") + cssClass + "\">" + escape(words) + "</div>";
    return r;
}

}  // namespace booklet
