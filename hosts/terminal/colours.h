// The adapter's 16 colours as a terminal can show them: exactly where it takes
// direct (24-bit) colour, else the nearest of the 256-colour palette's fixed
// part, else the 16 or 8 ANSI colours (bright ones in bold with 8).
#pragma once

namespace kvplay {

enum class ColourDepth { Direct, Palette256, Ansi16, Ansi8, Monochrome };

// What a terminal offers, from what terminfo says of it: its colour count and
// whether it takes direct colour values.
ColourDepth colourDepthOf(bool hasColours, int colours, bool directColour);

struct TerminalColour {
    int number;  // the terminal's colour number (an RGB value in Direct)
    bool bold;   // Ansi8: a bright foreground shown as bold
};

// The terminal colour for adapter colour `cga` (0-15).
TerminalColour terminalColour(int cga, ColourDepth depth);

}  // namespace kvplay
