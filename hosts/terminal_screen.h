// The emulated screen as 25 rows of 80 terminal cells, composed from video
// memory through the shared renderer: what the terminal host draws. Text modes
// give each cell its character (through the PC character set) in its
// attribute's colours; graphics modes give the renderer's recognised
// characters in their colour and Braille patterns for the other cells. A mode
// of 40 columns takes two terminal cells a cell. Nothing here knows curses.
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
    bool blinks;              // shown as a blank in the hidden half of the blink

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct TerminalScreen {
    TerminalCell cells[kTerminalRows][kTerminalColumns];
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
};

void composeScreen(TerminalScreen& screen, ComposeScratch& scratch);

}  // namespace kvplay
