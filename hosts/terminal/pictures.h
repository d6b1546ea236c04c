// Graphics screens as the true picture, for terminals that draw pictures:
// sixel (the DEC terminals' picture format, which many terminals of today
// draw) or the picture protocol that some terminals have, each found from the
// terminal's own answers, never from its name. The picture is the shared
// renderer's, scaled to cover the screen's cells.
#pragma once

#include <string>

#include "platform/render.h"

namespace kvplay {

enum class PictureProtocol { None, Sixel, Kitty };

struct PictureAbilities {
    PictureProtocol protocol = PictureProtocol::None;
    int cellWidth = 0;  // pixels of one terminal cell, 0 when unknown
    int cellHeight = 0;
};

// What the terminal said: its device attributes named sixel, the picture
// protocol took the test picture, its cells' size (0 when it did not say),
// and whether this build can write PNG (the protocol's picture format).
// Sixel needs the cells' size, to make the picture cover the screen.
PictureAbilities choosePictures(bool sixel, bool protocolOk, int cellWidth, int cellHeight, bool havePng);

// The questions that find these answers, sent together: the picture
// protocol's query, the cells' size, and the primary device attributes, which
// every terminal of the VT kind answers, and answers last.
const char* pictureQueries();

// What the terminal shows of the picture, so that it is sent only when it
// changes.
struct PictureState {
    bool shown = false;  // a picture stands on the terminal
    bool valid = false;  // `last` is what it shows
    int rows = 0;        // the screen rows it covers, from the first
    pc::RgbImage last;
};

// Where the picture stands in the 80 x 25 cells of `cellWidth` x
// `cellHeight` pixels: the PC screen's 4:3 shape whatever the cells' shape
// (10 x 20 cells are wider than 4:3 at 80 x 25, so the picture takes the full
// height and leaves black bars at the sides), centred. Pixels of the area.
struct SixelLayout {
    int cellWidth = 0, cellHeight = 0;
    int width = 0, height = 0;  // the area: 80 x 25 cells
    int x = 0, y = 0;           // the picture in it
    int pictureWidth = 0, pictureHeight = 0;
};
SixelLayout sixelLayout(int cellWidth, int cellHeight);

// The cell rows (from the first, a count) that show screen rows firstRow to
// lastRow (text rows of 8 dots).
void cellRowsShowing(const SixelLayout& layout, int firstRow, int lastRow, int& firstCell, int& cells);

// Cell rows firstCell to firstCell + cells - 1 of the area as sixel, the
// picture of `image` in its place and the bars black, appended to `out`.
// Every pixel is painted.
void appendSixel(std::string& out, const pc::RgbImage& image, const SixelLayout& layout, int firstCell, int cells);

// The whole of `image` for the picture protocol as picture 1 covering
// `columns` x `rows` cells from the cursor, which stays where it is; false
// when the PNG cannot be made.
bool appendProtocolPicture(std::string& out, const pc::RgbImage& image, int columns, int rows);

// Removes the protocol's picture 1.
const char* protocolPictureRemoval();

}  // namespace kvplay
