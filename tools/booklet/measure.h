// How wide printed text is and where a browser breaks it into lines. The
// booklet lays out its pages itself (each page a box of fixed size), so it
// must know how many lines every paragraph takes before the browser sets it.
// Widths are those of the Times-metric faces the booklet asks for (Liberation
// Serif, Times New Roman, Nimbus Roman) and of Courier-metric fixed-width
// faces, a little generous, so an estimate never comes out shorter than the
// printed text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace booklet {

enum class Face { Serif, SerifBold, SerifItalic, Mono };

struct Font {
    Face face = Face::Serif;
    double size = 10;  // points
};

// Width in points of UTF-8 text set in one line.
double textWidth(std::string_view utf8, Font font);

// The lines a browser makes of `text` (blanks between words, a no-break space
// inside them): greedy breaking at blanks, a word longer than a line broken
// where it runs out. The first line has `firstWidth`, the others `width`.
std::vector<std::string> wrapText(std::string_view text, Font font, double firstWidth, double width);
int lineCount(std::string_view text, Font font, double firstWidth, double width);

// Fixed-width text keeps its blanks and breaks at the width, character by character.
int monoLineCount(std::string_view text, Font font, double width);

// Number of characters (code points) of UTF-8 text.
std::size_t codePoints(std::string_view utf8);

}  // namespace booklet
