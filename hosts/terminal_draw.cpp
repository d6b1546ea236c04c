// The terminal host's drawing: the composed screen into curses, which sends
// only what changed; the request to enlarge a terminal that is too small.
#include "hosts/terminal_host.h"

#include <cstdio>
#include <sys/ioctl.h>

#include <curses.h>

#include "hosts/terminal_signals.h"

namespace kvplay {
namespace {

constexpr int kBright = 8;
constexpr int kBlack = 0;

}  // namespace

// Colour pairs are made as cells first need them: at most the 256 pairs of
// the adapter's colours, fewer than any colour terminal offers but the
// 8-colour ones (which get the last pair made for any beyond).
short TerminalHost::pairOf(int foreground, int background) {
    short& pair = pairs_[foreground][background];
    if (pair != 0) return pair;
    if (nextPair_ >= COLOR_PAIRS) return static_cast<short>(nextPair_ - 1);
    init_extended_pair(nextPair_, terminalColour(foreground, depth_).number, terminalColour(background, depth_).number);
    pair = nextPair_++;
    return pair;
}

bool TerminalHost::fits() const { return LINES >= kTerminalRows && COLS >= kTerminalColumns; }

void TerminalHost::present() {
    if (!active_) return;
    if (drainResizes()) handleResize();
    composeScreen(screen_, scratch_);
    if (!screen_.anyBlinking) {
        blinkVisible_ = true;
        blinkDeadline_ = 0;  // a blink starts afresh with the text shown
    }
    if (fullRedraw_) clearok(curscr, TRUE);
    draw();
}

void TerminalHost::draw() {
    if (fits())
        drawCells();
    else
        drawTooSmall();
    wnoutrefresh(stdscr);
    doupdate();
}

// A blank shows no foreground: it takes the one of the cell before it, so
// that the colour does not change back and forth along a row for nothing.
void TerminalHost::drawCells() {
    for (int row = 0; row < kTerminalRows; ++row) {
        int foreground = -1;
        for (int column = 0; column < kTerminalColumns; ++column) {
            const TerminalCell& cell = screen_.cells[row][column];
            const char32_t shown = cell.blinks && !blinkVisible_ ? U' ' : cell.ch;
            if (shown != U' ' || foreground < 0) foreground = cell.foreground;
            const wchar_t text[2] = {static_cast<wchar_t>(shown), 0};
            attr_t attributes = A_NORMAL;
            short pair = 0;
            if (depth_ == ColourDepth::Monochrome) {
                if (cell.background != kBlack) attributes |= A_REVERSE;
                if (foreground & kBright) attributes |= A_BOLD;
            } else {
                pair = pairOf(foreground, cell.background);
                if (terminalColour(foreground, depth_).bold) attributes |= A_BOLD;
            }
            cchar_t character;
            setcchar(&character, text, attributes, pair, nullptr);
            mvwadd_wch(stdscr, row, column, &character);  // the bottom right cell reports ERR, yet is drawn
        }
    }
    showCursor(screen_.cursorShown);
    if (screen_.cursorShown) wmove(stdscr, screen_.cursorRow, screen_.cursorColumn);
}

void TerminalHost::drawTooSmall() {
    werase(stdscr);
    char request[96];
    std::snprintf(request, sizeof request, "Please enlarge the terminal to %d x %d (now %d x %d).", kTerminalColumns,
                  kTerminalRows, COLS, LINES);
    mvwaddnstr(stdscr, 0, 0, request, COLS);
    showCursor(false);
}

// A hidden cursor also lets curses leave it wherever the last change was,
// which saves a move after every update.
void TerminalHost::showCursor(bool shown) {
    leaveok(stdscr, shown ? FALSE : TRUE);
    if (cursorState_ == static_cast<int>(shown)) return;
    cursorState_ = shown;
    curs_set(shown ? 1 : 0);
}

void TerminalHost::handleResize() {
    drainResizes();
    winsize size;
    if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);  // the terminal may have moved what it showed: paint it all again
    draw();
}

}  // namespace kvplay
