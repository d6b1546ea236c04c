// Source text as printed: paragraphs to HTML, each with the height it takes
// at a given width.
#pragma once

#include <string>
#include <string_view>

#include "tools/booklet/measure.h"
#include "tools/source/course_source.h"

namespace booklet {

// HTML of known height: what every part of a page is made of.
struct Rendered {
    std::string html;
    double height = 0;  // points
};

// Text made safe for HTML (&, <, >, ").
std::string escape(std::string_view text);
// A source line as printed: highlight braces dropped, doubled braces single.
std::string printable(std::string_view line);

// Print typography for words the sources write in the PC's character set:
// "--" becomes a dash (—); a hyphen between numbers that name a range
// ("Questions 17-20", "lines 28-29", "2019-2023") an en dash (–); a hyphen
// that is a minus (before a digit or a one-letter variable, where a word
// does not run into it: "-1 < x", "3x - 2y", "(-2, 5)") a minus sign (−).
// Hyphens inside words ("two-thirds", "40-column") stay. Numbers in other
// ranges of digits ("5-3") are left alone: there the hyphen could be either.
std::string typeset(std::string_view s);

// A whole field, paragraph by paragraph, in the body type at `width`. Flowing
// paragraphs wrap; verbatim lines keep their rows, a deeper-indented line
// continuing the one above; a block laid out with inner runs of blanks prints
// in fixed-width type as written.
Rendered renderText(const course::Text& text, double width);

// One line of words wrapped at `width` in `font`, with `lineHeight` rows, in
// an element of `cssClass`.
Rendered renderWords(std::string_view words, double width, Font font, double lineHeight, const char* cssClass);

// Whether a verbatim block is a table or a worked layout (aligned with runs of blanks).
bool isLaidOut(const course::Paragraph& paragraph);

// Leading blanks of a verbatim line.
int leadingBlanks(std::string_view line);

std::string points(double value);  // "12.5pt"

}  // namespace booklet
