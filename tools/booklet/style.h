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

// The running head and foot, the passage's line numbers.
constexpr double kHeadSize = 8.5, kFootSize = 9, kLineNumberSize = 8;
constexpr double kHeadTracking = 0.5;  // letter spacing of the head's capitals
constexpr double kFootNoteGap = 16;    // "go on" left of the page number
constexpr double kLineNumberGap = 6;   // between a line number and its line
constexpr double kHairline = 0.5;      // the column rule, table borders
constexpr double kRuleWeight = 0.75;   // the rule under the head and under a heading
constexpr double kBoxRule = 1;         // a figure printed as words, the cover's box
constexpr double kFigureTextPadding = 4;
constexpr double kPageShadow = 6, kScreenPageGap = 12;  // pages on the screen
constexpr double kTitleTracking = 1;                    // a section's title

// Front matter and the answer key: set freely, not paginated by estimate.
struct Type {
    double size, line;
};
constexpr Type kCoverTitle{34, 40}, kCoverSub{13, 18}, kCoverBox{12, 20};
constexpr Type kDraftMark{40, 44}, kDraftNote{11, 15};
constexpr Type kFrontHeading{18, 24}, kFrontSubheading{12, 16}, kFrontText{10.5, 14};
constexpr Type kContentsText{10, 14}, kKeyCaption{9.5, 12}, kKeyCell{9, 12};
constexpr double kCoverTitleTop = 160, kCoverSubTop = 14, kCoverBoxTop = 48, kCoverBoxWidth = 220;
constexpr double kCoverBoxPadding = 10, kDraftTop = 56, kDraftNoteTop = 12, kDraftTracking = 8, kDraftBorder = 3;
constexpr double kDraftPadding = 6, kDraftPaddingSide = 18;
constexpr double kFrontHeadingGap = 10, kFrontSubheadingAbove = 16, kFrontSubheadingBelow = 6;
constexpr double kFrontParagraphGap = 7, kFrontListIndent = 18, kFrontListGap = 5;
constexpr double kContentsPadding = 3, kContentsColumnGap = 14;
constexpr double kKeyTableWidth = 162, kKeyTableGap = 20, kKeysTop = 10, kKeyCaptionGap = 4;
constexpr double kKeyCellPadding = 1, kKeyCellPaddingSide = 2;

// Figures: at most this big beside a question.
constexpr double kFigureMaxHeight = 150;
constexpr double kFigureMaxWidth = 210;

}  // namespace booklet::style
