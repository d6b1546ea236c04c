// The emulated screen as 25 rows of terminal cells, one a cell of the mode (80
// or 40 columns), composed from video memory through the shared renderer: what
// the terminal host draws. Text modes give each cell its character (through
// the PC character set) in its attribute's colours; graphics modes give the
// renderer's recognised characters in their colour and Braille patterns for
// the other cells. Nothing here knows curses.
#pragma once

#include <cstdint>

#include "platform/render.h"

namespace kvplay {

constexpr int kTerminalRows = pc::kTextRows;
constexpr int kTerminalColumns = pc::kMaxTextColumns;

struct TerminalCell {
    char32_t ch;
    std::uint8_t foreground;  // adapter colours, 0-15
    std::uint8_t background;
    bool blinks;          // shown as a blank in the hidden half of the blink
    bool marked = false;  // drawn so that it cannot be missed (reverse video)
    bool underlined = false;

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct TerminalScreen {
    TerminalCell cells[kTerminalRows][kTerminalColumns];
    int columns;  // cells used in each row: 80, or 40 in the 40-column modes
    bool anyBlinking;
    bool cursorShown;  // the cursor's shape is visible
    int cursorRow;     // in terminal cells
    int cursorColumn;
};

// Scratch the composition needs: the renderer's text and, for the four-colour
// mode, its picture. Large, so the caller owns it once.
struct ComposeScratch {
    pc::ScreenText text;
    pc::RgbImage image;
    std::uint8_t lit[pc::RgbImage::kHeight][pc::RgbImage::kWidth];  // graphics dots: 1 where not background
};

// In the graphics modes the cells also show what Braille would blur: a label
// in a small box (the answer sheet's current question) is marked, the
// pointer glyph becomes a marked triangle, and a line just under a row of
// characters is their underline, no longer dots of the row below.
void composeScreen(TerminalScreen& screen, ComposeScratch& scratch);

}  // namespace kvplay
