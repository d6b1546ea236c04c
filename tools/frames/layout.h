// Laying out authored text as frame text: flowing paragraphs wrapped to the
// window the frame is shown in, verbatim lines kept, "{word}" turned into the
// highlight mark, everything converted to the PC's character set.
//
// The mark takes the place of a blank: DISPLY shows an opening mark as the
// blank before the highlighted word and a closing mark as the blank after it
// (no blank when one of ) * + , - . : ; < = > ? follows). So the compiler
// writes the mark instead of that blank, and what the author sees with the
// braces taken away is what the student sees. When a line break falls before
// a highlighted word the opening mark goes at the end of the row above, where
// its blank cannot be seen.
//
// In verbatim lines ("| ...") every character keeps its column instead: each
// brace stands for the blank its mark writes, except a } before one of those
// twelve characters, which writes none. Tables and menus line up in the source
// as they do on the screen.
#pragma once

#include <string>
#include <vector>

#include "tools/frames/course.h"
#include "tools/frames/figures.h"
#include "tools/source/course_source.h"

namespace kvframes {

// The bytes that mean something to DISPLY and readFrame.
struct FrameBytes {
    unsigned char highlightMark = 0;
    unsigned char frameTerminator = 0;
};

// Lays out `text` for `place`, avoiding the cells in `clear`; row i of the
// result is shown on screen row place.row + i. Errors name `what` (the frame)
// and the source line. Returns false when the text does not fit or is
// malformed.
bool layOutText(const course::Text& text, const Place& place, const KeepClear& clear, const FrameBytes& bytes,
                const std::string& what, std::vector<std::string>& rows, course::Diagnostics& diagnostics);

// The rows as frame text: CR LF between rows, the compiler's prompt (if the
// place has one) on its row, trailing empty rows dropped.
std::string frameText(std::vector<std::string> rows, const Place& place);

}  // namespace kvframes
