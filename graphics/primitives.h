// Drawing commands on the graphics screen: every figure ends in dots written
// through the platform's dot services, at once, in the order of the statements.
// Coordinates are (row y, column x), signed 16-bit.
#pragma once

namespace kv {

// A line from (y1, x1) to (y2, x2); style n > 0 puts a dot on every (n+1)-th
// dot of a horizontal or vertical line (a negative style draws solid).
void drawLine(int y1, int x1, int y2, int x2, int colour, int style);

// How the figures reach the video memory: in runs of a row and lists of dots
// (the normal way), or one call of the dot services for each dot, the plain way
// kept to check the other against. The dots set are the same either way.
enum class DotWriting { Runs, OneByOne };
void setDotWriting(DotWriting writing);

void LINE(const char* operands);    // y1,x1,y2,x2,colour,style
void RECTNG(const char* operands);  // y1,x1,y2,x2,colour
void TRIANG(const char* operands);  // y1,x1,y2,x2,y3,x3,colour
void CIRCLE(const char* operands);  // y,x,radius,colour
void FILL(const char* operands);    // y,x,colour
void CLRFIL(const char* operands);  // y,x,colour
void TXTBOX(const char* operands);  // row,column,length,colour
void UNDLIN(const char* operands);  // row,column,length,colour
void RADICL(const char* operands);  // row,column,length,colour

}  // namespace kv
