// The emulated PC's video adapter: its memory in the PC's own layout and the
// video services the run-time calls. Every host renders from this same memory.
//
//   text modes (0-3)  B800:0000, a character byte then an attribute byte per
//                     cell, row after row (40 or 80 cells a row, 25 rows)
//   modes 4-6 (CGA)   B800:0000, two banks of 8 KiB: even dot rows in bank 0,
//                     odd rows in bank 1, 80 bytes a row; mode 6 has 8 dots a
//                     byte (1 bit each), modes 4 and 5 have 4 (2 bits each);
//                     the leftmost dot in the high bits
//   modes 7 and up    A000:0000, one plane of 80 bytes a dot row, 1 bit a dot
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

constexpr unsigned kCgaSegment = 0xB800;
constexpr unsigned kEgaSegment = 0xA000;
constexpr std::size_t kCgaMemoryBytes = 0x4000;   // 16 KiB
constexpr std::size_t kEgaMemoryBytes = 0x10000;  // 64 KiB
constexpr std::size_t kCgaBankBytes = 0x2000;
constexpr std::size_t kCgaShownBankBytes = 8000;  // 100 rows; the rest of a bank is not shown
constexpr int kBytesPerDotRow = 80;
constexpr int kCgaDotRows = 200;
constexpr int kTextRows = 25;
constexpr int kBytesPerCell = 2;  // character, then attribute
constexpr int kCellDots = 8;      // a text cell is 8 x 8 dots in graphics modes
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kNormalAttribute = 0x07;  // light grey on black
constexpr int kXorBit = 0x80;                    // colour bit 7: XOR the dots instead of setting them

// A cursor shape whose first line has this bit is not shown.
constexpr int kCursorHidden = 0x20;

enum class VideoKind { Text, Cga4, Cga2, Ega };

struct VideoState {
    int mode;  // the number last given to setVideoMode (its low 8 bits)
    VideoKind kind;
    int columns;     // text columns: 40 or 80
    int dotColumns;  // dots a row in the graphics modes: 320 or 640 (0 in text)
    int dotRows;     // dot rows in the graphics modes: 200, or 350 in the EGA high modes
    int cursorRow;   // cursor of display page 0
    int cursorColumn;
    int cursorFirst;  // cursor shape: first and last scan line
    int cursorLast;
    // The colour-select register: bits 0-3 the background colour of the
    // four-colour modes (the dot colour in mode 6), bit 4 the intensity of the
    // four-colour modes' colours, bit 5 their palette (0: green, red, brown;
    // 1: cyan, magenta, light grey; with the intensity bit the light versions
    // and yellow and white).
    int colourSelect;
};

constexpr int kPaletteBit = 0x20;
constexpr int kIntensityBit = 0x10;

std::uint8_t* cgaMemory();  // B800:0000
std::uint8_t* egaMemory();  // A000:0000
const VideoState& videoState();

// Mode kinds by number.
VideoKind kindOfMode(int mode);
bool isTextMode(int mode);

constexpr std::size_t textCellOffset(int row, int column, int columns) {
    return static_cast<std::size_t>((row * columns + column) * kBytesPerCell);
}

// Offset in the CGA memory of the byte holding dot row y, byte column b.
constexpr std::size_t cgaRowOffset(int y, int byteColumn) {
    return static_cast<std::size_t>((y & 1) * kCgaBankBytes + (y >> 1) * kBytesPerDotRow + byteColumn);
}

// BIOS video services.
void setVideoMode(int mode);                  // 00h: the mode is set and the memory cleared
int getVideoMode();                           // 0Fh
void setCursorShape(int first, int last);     // 01h
void setCursorPosition(int row, int column);  // 02h, page 0
// 06h/07h with a line count of 0: every cell of the rectangle, corners included,
// becomes a blank with the attribute (in a graphics mode its dots take the
// colour of the attribute). Parts off the screen are clipped.
void blankRectangle(int top, int left, int bottom, int right, int attribute);
// 09h: `count` cells from the cursor on get the character with the attribute;
// the cursor does not move. In a graphics mode the character is drawn from the
// font on background dots, XORed when bit 7 is set: in the four-colour modes in
// the colour of the attribute's low two bits, in the two-colour modes in the one
// dot colour whatever the attribute.
// Cells past the end of the screen are not written.
void writeCharacter(std::uint8_t character, std::uint8_t attribute, int count);
// A run of characters along a row from (row, column), one cell each, in one
// attribute: what setting the cursor to each cell in turn and writing the
// character there once would do, cells off the screen left out, with the
// video memory's place worked out once for the run. The cursor is left at the
// run's last cell, where the cell by cell writing would leave it.
void writeCharacters(int row, int column, const std::uint8_t* characters, int count, std::uint8_t attribute);
void selectPalette(int palette);       // 0Bh, BH = 1
void setBackgroundColour(int colour);  // 0Bh, BH = 0
// The console's teletype output: each byte at the cursor, which moves on; CR,
// LF and backspace move it, the bottom row scrolls the text screen up. What a
// program writes to standard output shows this way on a PC's own screen.
void writeTeletype(const char* bytes, std::size_t count);
// 0Ch and 0Dh: dots outside the screen are not written and read as 0.
void writeDot(int y, int x, int colour);
int readDot(int y, int x);

// Many dots at once, for the figures: the same dots, colours and XOR as writeDot
// on each in turn, with the mode and the memory's layout worked out once.
// Row y from column x0 to x1 (either order), dots off the screen left out;
// whole bytes are written at a time.
void writeDots(int y, int x0, int x1, int colour);
struct DotPosition {
    int y, x;
};
// The dots in the order given (it matters only to XOR), those off the screen left out.
void writeDotList(const DotPosition* dots, int count, int colour);
// Along row y from column x, a column at a time in direction step (1 or -1): the
// first column that is off the screen or whose dot is lit (lit) or background
// (!lit): -1 or the row's width when the edge comes first, x itself when x or y
// is off the screen. Bytes that hold no such dot are passed over whole.
int findDot(int y, int x, int step, bool lit);

}  // namespace pc
