// Laying out authored text for a window: wrapping, the highlight mark in
// place of a blank, verbatim lines, indents, figures, and the faults.
#include <gtest/gtest.h>

#include "tools/frames/layout.h"
#include "tools/source/reader.h"

namespace {

using kvframes::Place;

// Must equal the first byte of kBytes, or layOut would not find the marks to turn into "^".
constexpr char kMark = '\x1e';
// The highlight mark first, then the frame terminator. Authored characters that would be stored as
// one of these bytes have to be refused, as the tests for the arrow and the triangle show.
const kvframes::FrameBytes kBytes{0x1e, 0x1a};
// Rows 1-3, columns 5-24: 20 cells a row.
const Place kNarrow{1, 5, 3, 24, 80, -1, ""};

// The text of one field whose lines are `lines` (indented as a source would).
course::Text field(const std::string& lines, course::Diagnostics& d) {
    const auto file = course::reader::readSource("t.txt", "x:\n" + lines, d);
    return file.header.at(0).text;
}

// Each call starts with fresh diagnostics and overwrites errors, so one string can serve many
// cases. Faults from reading the field and from laying it out end up in the same text.
std::vector<std::string> layOut(const std::string& lines, std::string& errors, const Place& place = kNarrow,
                                const kvframes::KeepClear& clear = {}) {
    course::Diagnostics d;
    const course::Text text = field(lines, d);
    std::vector<std::string> rows;
    kvframes::layOutText(text, place, clear, kBytes, "frame 9", rows, d);
    errors = d.text();
    // The mark is an unprintable byte, so it is swapped for "^" to make failures readable. A real
    // caret in the input would look the same, so the cases use none.
    for (auto& r : rows)
        for (auto& c : r)
            if (c == kMark) c = '^';
    return rows;
}

struct Case {
    const char* what;
    std::string lines;
    std::vector<std::string> rows;  // ^ stands for the mark
};

TEST(FrameLayout, TextIsWrappedAndHighlightsTakeTheBlanks) {
    // Widths decide most of these. "one two three four" has 18 cells and " five" would make 23, so
    // it wraps at 20. In the case of the mark moving up, 19 cells are filled, the mark takes the
    // 20th and "cc" opens the next row. Where one span closes and the next opens at the same
    // blank, the two marks cancel and the blank stays.
    const std::vector<Case> cases = {
        {"wrapped at blanks",
         "  one two three four five six seven eight\n",
         {"one two three four", "five six seven eight"}},
        {"marks replace the blanks", "  a {b} c\n", {"a^b^c"}},
        {"no blank before a comma", "  the {word}, then\n", {"the^word^, then"}},
        {"opening the first row", "  {a} b\n", {"^a^b"}},
        {"mark moves to the row above", "  aaaaaaaaaa bbbbbbbb {cc} d\n", {"aaaaaaaaaa bbbbbbbb^", "cc^d"}},
        {"a span across a row end", "  {aaaa bbbb cccc dddd eeee}\n", {"^aaaa bbbb cccc dddd", "eeee^"}},
        {"two spans one blank apart", "  {a} {b}\n", {"^a b^"}},
        {"paragraphs", "  a\n\n  b\n", {"a", "", "b"}},
        {"a label hangs its rows", "  (A) one two three four five\n", {"(A) one two three", "    four five"}},
        {"no-break space keeps words",
         "  aaaaaaaaaaaaaaaaa b\xc2\xa0"
         "c\n",
         {"aaaaaaaaaaaaaaaaa",
          "b\xff"
          "c"}},
        {"verbatim keeps columns", "  |  {1}   x\n  |\n  |    y\n", {" ^1^   x", "", "   y"}},
        {"doubled braces are braces", "  {{x}}\n", {"{x}"}},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(layOut(c.lines, errors), c.rows) << c.what << "\n" << errors;
        EXPECT_EQ(errors, "") << c.what;
    }
}

struct Refusal {
    const char* what;
    std::string lines;
    const char* words;
};

TEST(FrameLayout, FaultsAreRefusedWithFileAndLine) {
    // The long text is 32 one-letter words; ten fit in a row (19 cells), so three rows hold 30 and
    // a fourth would be needed. The verbatim line has 21 characters, one more than the window.
    const std::vector<Refusal> refusals = {
        {"opening after a letter", "  a{b}\n", "must follow a blank"},
        {"closing before a letter", "  {a}b\n", "must be followed by a blank"},
        {"closing before a quote", "  {a}\"\n", "must be followed by a blank"},
        {"unclosed", "  {a b\n", "not closed within its paragraph"},
        {"closing nothing", "  a} b\n", "closes no highlight"},
        {"brace alone", "  { a}\n", "stand against the word"},
        {"word too long", "  abcdefghijklmnopqrstuvwxyz\n", "the window has 20 columns"},
        {"too many rows", "  a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6\n",
         "more than the 3 rows"},
        {"the terminator's code", "  an \xe2\x86\x92 arrow\n", "the frame terminator"},
        {"the mark's code", "  a \xe2\x96\xb2 triangle\n", "the highlight mark"},
        {"a line end's code", "  a \xe2\x99\xaa note\n", "ends a line"},
        {"verbatim too wide", "  | 123456789012345678901\n", "the window has 20 columns"},
        {"verbatim span over two lines", "  | {a\n  | b}\n", "close on the same line"},
    };
    for (const Refusal& r : refusals) {
        std::string errors;
        layOut(r.lines, errors);
        EXPECT_NE(errors.find("t.txt:2: error: frame 9: "), std::string::npos) << r.what << "\n" << errors;
        EXPECT_NE(errors.find(r.words), std::string::npos) << r.what << "\n" << errors;
    }
}

TEST(FrameLayout, FlowingTextStaysLeftOfAFigure) {
    kvframes::KeepClear clear;
    // Leaves columns 5 to 11 free on row 1, exactly filled by "aaa bbb"; the next word goes to row
    // 2, where nothing is blocked.
    for (int column = 12; column <= 20; ++column) clear.add(1, column);  // row 1 holds 7 free cells
    std::string errors;
    EXPECT_EQ(layOut("  aaa bbb cccccccc\n", errors, kNarrow, clear),
              (std::vector<std::string>{"aaa bbb", "cccccccc"}));
    EXPECT_EQ(errors, "");
    layOut("  |       ok  here\n", errors, kNarrow, clear);
    EXPECT_NE(errors.find("writes on row 1, column 12, where the figure draws"), std::string::npos) << errors;
    // Verbatim text may pass over the figure as long as only blanks fall on it: the a's fill
    // columns 5 to 11 and the b stands past column 20.
    EXPECT_EQ(layOut("  | aaaaaaa         b\n", errors, kNarrow, clear), std::vector<std::string>{"aaaaaaa         b"});
    EXPECT_EQ(errors, "");
}

TEST(FrameLayout, ThePromptGoesOnItsOwnRow) {
    // The text may use rows 1 to 21 and the prompt has row 22. From "b" on row 2 it takes 20 line
    // ends to get there, one for each turn of the loop below; the empty third row given must not
    // add another.
    Place place{1, 1, 21, 39, 40, 22, "Press ENTER."};
    std::string padding;
    for (int row = 3; row <= 22; ++row) padding += "\r\n";  // rows 3-21 stay empty
    EXPECT_EQ(kvframes::frameText({"a", "b", ""}, place), "a\r\nb" + padding + "Press ENTER.");
    // With no prompt, empty rows at the end are dropped, while the one between "a" and "b" is
    // kept.
    EXPECT_EQ(kvframes::frameText({"a", "", "b", "", ""}, kNarrow), "a\r\n\r\nb");
}

}  // namespace
