/*
 * Each command parses its operands with setOperands before it reads a token by index. SCREEN
 * records the kind of mode in ModeLetter, and CLRSCR and WINDOW later use that letter to choose
 * the attribute they paint with. WINDOW blanks through clearRectangle and draws its edges through
 * drawBorder, which moves the cursor and writes cells there.
 */
#include "screen/modes.h"

#include "engine/clock.h"
#include "engine/settings.h"
#include "engine/tokens.h"
#include "platform/printer.h"
#include "platform/video.h"
#include "screen/screen_state.h"
#include "screen/text_screen.h"

namespace kv {
namespace {

// Operands are cut to 16 bits with a sign: 65535 reads as -1.
int word(int i) { return static_cast<std::int16_t>(tokenValue(i)); }

std::uint8_t byteOf(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

void SCREEN(const char* operands) {
    setOperands(operands);
    const int mode = word(0);
    if (mode == 4) {
        ModeLetter = 'M';
        CircleAspect[0] = 4;
        CircleAspect[1] = 5;
    } else if (mode == 6) {
        ModeLetter = 'H';
        CircleAspect[0] = 2;
        CircleAspect[1] = 5;
    } else if (mode >= 7) {
        // CircleAspect keeps what an earlier mode 4 or 6 stored.
        ModeLetter = 'E';
    } else {
        ModeLetter = 'T';  // 0 to 3, 5 and negative numbers
    }
    pc::setVideoMode(mode);
    hideCursor();
}

void BKGRND(const char* operands) {
    setOperands(operands);
    pc::selectPalette(word(0));
}

void CLRSCR(const char* operands) {
    setOperands(operands);
    std::uint8_t attribute = 0;
    // On a colour display the operand is the background, in the upper four bits: 1 gives 16. Other
    // text displays get 7, light gray on black.
    if (ModeLetter == 'T') attribute = settings.displayType == 'C' ? byteOf(word(0) * 16) : 7;
    clearRectangle(0, 0, 24, 79, attribute);
}

void drawBorder(int top, int left, int bottom, int right, std::uint8_t attribute) {
    // The corners are not counted: columns 10 to 20 need 9 cells between them. A single column
    // gives -1, for which writeCells writes nothing.
    const int w = right - left - 1;
    setCursor(top, left);
    writeCells(byteOf(settings.borderTopLeft), attribute, 1);
    setCursor(top, left + 1);
    writeCells(byteOf(settings.borderHorizontal), attribute, w);
    setCursor(top, right);
    writeCells(byteOf(settings.borderTopRight), attribute, 1);
    for (int r = top + 1; r <= bottom - 1; ++r) {
        setCursor(r, left);
        writeCells(byteOf(settings.borderVertical), attribute, 1);
        setCursor(r, right);
        writeCells(byteOf(settings.borderVertical), attribute, 1);
    }
    setCursor(bottom, left);
    writeCells(byteOf(settings.borderBottomLeft), attribute, 1);
    setCursor(bottom, left + 1);
    writeCells(byteOf(settings.borderHorizontal), attribute, w);
    setCursor(bottom, right);
    writeCells(byteOf(settings.borderBottomRight), attribute, 1);
}

void WINDOW(const char* operands) {
    setOperands(operands);
    const int top = word(0), left = word(1), bottom = word(2), right = word(3);
    // A rectangle turned inside out has no cells to blank and no edges to draw.
    if (right < left || bottom < top) return;
    std::uint8_t fill, border;
    if (ModeLetter == 'T') {
        // Background 1 with foreground 14 gives 1 * 16 + 14 = 30.
        fill = border = settings.displayType == 'C' ? byteOf(word(4) * 16 + word(5)) : 7;
    } else {
        fill = 0;
        border = byteOf(word(5));
    }
    if (!tokenPresent(6)) {
        // Blanking covers the edge cells too, so the border has to come after it.
        clearRectangle(top, left, bottom, right, fill);
        if (tokenPresent(5)) drawBorder(top, left, bottom, right, border);
        return;
    }
    // Opening from the middle: the border first, then the inside one column
    // at a time from the two middle columns outwards.
    const int mode = pc::getVideoMode();
    drawBorder(top, left, bottom, right, border);
    // For columns 10 to 20, a and b start at 15 and 16 and clear down to 11 and up to 19, so the
    // border columns stay. The tests inside let one side finish before the other.
    for (int a = (left + right) / 2, b = a + 1; a > left || b < right; --a, ++b) {
        if (a > left) clearRectangle(top + 1, a, bottom - 1, a, fill);
        if (b < right) clearRectangle(top + 1, b, bottom - 1, b, fill);
        if (mode == 1) delay(0);
    }
}

void PRTSCR(const char* operands) {
    setOperands(operands);
    pc::printScreen();
}

}  // namespace kv
