// The booklet's page and type, in points (72 to the inch). The paginator
// estimates heights with these numbers and the style sheet is written from
// them, so what is counted and what is printed cannot drift apart.
#pragma once

#include "tools/booklet/measure.h"

namespace booklet::style {

// US Letter, as the book is printed.
constexpr double kPageWidth = 612, kPageHeight = 792;
constexpr double kMarginTop = 36, kMarginBottom = 36, kMarginSide = 45;
constexpr double kContentWidth = kPageWidth - 2 * kMarginSide;
constexpr double kHeadHeight = 18, kHeadGap = 10;  // running head above the body
constexpr double kFootHeight = 18, kFootGap = 10;  // page number and "go on" below it
constexpr double kBodyTop = kMarginTop + kHeadHeight + kHeadGap;
constexpr double kBodyHeight = kPageHeight - kBodyTop - kMarginBottom - kFootHeight - kFootGap;

// Two columns, with bands across the page above or between them (section
// heading, a passage with long lines, a data display).
constexpr double kColumnGap = 20;
constexpr double kColumnWidth = (kContentWidth - kColumnGap) / 2;

// Type. Every text line of the body is kLine high, whatever its face.
constexpr Font kBody{Face::Serif, 10};
constexpr Font kBold{Face::SerifBold, 10};
constexpr Font kMono{Face::Mono, 9};
constexpr double kLine = 12;
constexpr Font kSmall{Face::Serif, 8.5};
constexpr Font kSmallItalic{Face::SerifItalic, 8.5};
constexpr double kSmallLine = 11;
constexpr Font kSectionTitle{Face::SerifBold, 16};
constexpr double kSectionTitleLine = 22;

// Spacing inside and between blocks.
constexpr double kNumberIndent = 20;      // a question's text right of its number
constexpr double kChoiceIndent = 22;      // a choice's text right of "(A)"
constexpr double kParagraphGap = 5;       // a blank source line between paragraphs
constexpr double kPartGap = 5;            // between stem, figure and choices
constexpr double kBlockGap = 10;          // below every block
constexpr double kBlankWidth = 4;         // one leading blank of a verbatim line
constexpr double kHang = 12;              // further rows of a long verbatim line
constexpr double kLineNumberGutter = 26;  // left of a passage's lines
constexpr double kPassageIndent = 12;     // the first line of a passage's paragraph
constexpr double kRuleGap = 6;            // a rule under a heading, with its space

// Figures: at most this big beside a question.
constexpr double kFigureMaxHeight = 150;
constexpr double kFigureMaxWidth = 210;

}  // namespace booklet::style
