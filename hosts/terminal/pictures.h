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

// Rows firstRow to firstRow + rows - 1 of the screen (text rows of 8 dots) of
// `image` as sixel, scaled to `cellWidth` x `cellHeight` pixels a cell and 80
// cells wide, appended to `out`. Every pixel is painted.
void appendSixel(std::string& out, const pc::RgbImage& image, int firstRow, int rows, int cellWidth, int cellHeight);

// The whole of `image` for the picture protocol as picture 1 covering
// `columns` x `rows` cells from the cursor, which stays where it is; false
// when the PNG cannot be made.
bool appendProtocolPicture(std::string& out, const pc::RgbImage& image, int columns, int rows);

// Removes the protocol's picture 1.
const char* protocolPictureRemoval();

}  // namespace kvplay
