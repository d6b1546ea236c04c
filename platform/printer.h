// The BIOS print-screen service. The PC's printer is a file the host names
// (printerPath() of platform/files.h); with none named, printing does nothing.
#pragma once

namespace pc {

// Appends the screen's text to the printer file as UTF-8: 25 lines, each
// without its trailing blanks and ended by "\n", then a form feed. In the
// graphics modes the text is what the cells show (characters of the font,
// Braille for drawings), and the picture also goes beside the printer file as
// <printer file without extension>-NNN.png, numbered from 001 so that earlier
// prints are kept. A failure writes one line to standard error; the run goes on.
void printScreen();

// How many screens printScreen has added to the printer file in this run, and
// how many pictures of graphics screens went beside it.
int printedScreens();
int printedPictures();

}  // namespace pc
