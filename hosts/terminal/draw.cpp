// The terminal host's drawing: the composed screen into curses, which sends
// only what changed, where the screen stands in the terminal; the picture of a
// graphics screen where the terminal draws pictures; the notice of a terminal
// that is too small.
#include "hosts/terminal/host.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <curses.h>

#include "hosts/terminal/signals.h"
#include "platform/io.h"
#include "platform/status.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kBright = 8;
constexpr int kBlack = 0;
constexpr int kSmallestRows = kTerminalRows - 1;  // a terminal of 24 rows shows all but one
constexpr char32_t kHiddenAbove = U'\u25B2';      // marks the row next to one that is not shown
constexpr char32_t kHiddenBelow = U'\u25BC';

bool blankCell(const TerminalCell& cell) {
    return cell.ch == U' ' || cell.ch == U'\u00A0' || cell.ch == pc::kBrailleBlank;
}

bool blankRow(const TerminalScreen& screen, int row) {
    for (int column = 0; column < screen.columns; ++column)
        if (!blankCell(screen.cells[row][column])) return false;
    return true;
}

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

// The screen in the middle of the terminal. With 24 rows, the row that is
// blank goes (the last, else the first); when both hold text, the one farther
// from the cursor, which is where the student works.
TerminalHost::Layout TerminalHost::layoutFor(int lines, int columns) const {
    Layout layout;
    const int width = picturesFor() || screen_.columns <= 0 ? kTerminalColumns : screen_.columns;
    layout.fits = lines >= kSmallestRows && columns >= kTerminalColumns;
    if (!layout.fits) return layout;
    layout.left = (columns - width) / 2;
    layout.rows = std::min(lines, kTerminalRows);
    layout.top = (lines - layout.rows) / 2;
    if (layout.rows == kTerminalRows) return layout;
    const int last = kTerminalRows - 1;
    if (blankRow(screen_, last)) {
        layout.firstRow = 0;
    } else if (blankRow(screen_, 0)) {
        layout.firstRow = 1;
    } else {
        layout.firstRow = screen_.cursorRow >= kTerminalRows / 2 ? 1 : 0;
        layout.hiddenRow = layout.firstRow == 1 ? 0 : last;
    }
    return layout;
}

void TerminalHost::present() {
    if (!active_) return;
    if (drainResizes()) handleResize();
    composeScreen(screen_, scratch_);
    const pc::StatusView status = pc::statusNow();
    statusLine_ = status.line;
    statusTicking_ = status.ticking;
    statusDeadline_ = clockNow() + kStatusMilliseconds;
    if (!screen_.anyBlinking) {
        blinkVisible_ = true;
        blinkDeadline_ = 0;  // a blink starts afresh with the text shown
    }
    if (fullRedraw_) {
        clearok(curscr, TRUE);
        picture_.valid = false;
    }
    draw();
}

void TerminalHost::draw() {
    const Layout layout = layoutFor(LINES, COLS);
    if (layout.top != layout_.top || layout.left != layout_.left || layout.firstRow != layout_.firstRow ||
        layout.fits != layout_.fits || screen_.columns != drawnColumns_) {
        werase(stdscr);  // what stood elsewhere must go
        picture_.valid = false;
    }
    layout_ = layout;
    drawnColumns_ = screen_.columns;
    if (fits()) {
        drawCells();
        drawStatus();
    } else {
        drawTooSmall();
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (fits()) drawPicture();
}

// A blank shows no foreground: it takes the one of the cell before it, so
// that the colour does not change back and forth along a row for nothing.
// Under a picture the cells are blank, so that curses has nothing to send there.
void TerminalHost::drawCells() {
    const bool picture = pictureCovers(layout_);
    const int width = picture ? kTerminalColumns : screen_.columns;
    for (int shown = 0; shown < layout_.rows; ++shown) {
        const int row = layout_.firstRow + shown;
        int foreground = -1;
        for (int column = 0; column < width; ++column) {
            TerminalCell cell = screen_.cells[row][column];
            if (picture && row < picture_.rows) cell = TerminalCell{U' ', 7, kBlack, false};
            if (layout_.hiddenRow >= 0 && column == width - 1 &&
                shown == (layout_.hiddenRow == 0 ? 0 : layout_.rows - 1)) {
                cell.ch = layout_.hiddenRow == 0 ? kHiddenAbove : kHiddenBelow;
                cell.marked = true;
            }
            const char32_t ch = cell.blinks && !blinkVisible_ ? U' ' : cell.ch;
            if (ch != U' ' || foreground < 0) foreground = cell.foreground;
            const wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
            attr_t attributes = A_NORMAL;
            short pair = 0;
            if (depth_ == ColourDepth::Monochrome) {
                if (cell.background != kBlack) attributes |= A_REVERSE;
                if (foreground & kBright) attributes |= A_BOLD;
            } else {
                pair = pairOf(foreground, cell.background);
                if (terminalColour(foreground, depth_).bold) attributes |= A_BOLD;
            }
            if (cell.marked) attributes ^= A_REVERSE;
            if (cell.underlined) attributes |= A_UNDERLINE;
            cchar_t character;
            setcchar(&character, text, attributes, pair, nullptr);
            // The bottom right cell of the terminal reports ERR, yet is drawn.
            mvwadd_wch(stdscr, layout_.top + shown, layout_.left + column, &character);
        }
    }
    const int cursorRow = screen_.cursorRow - layout_.firstRow;
    const bool cursorShown = screen_.cursorShown && cursorRow >= 0 && cursorRow < layout_.rows;
    showCursor(cursorShown);
    if (cursorShown) wmove(stdscr, layout_.top + cursorRow, layout_.left + screen_.cursorColumn);
}

// Below the 25 rows, where the terminal has one more: the time left of a
// timed section and what the student must know about the journal, so that
// the PC's own screen stays as the course drew it.
void TerminalHost::drawStatus() {
    const int row = layout_.top + layout_.rows;
    if (layout_.rows < kTerminalRows || row >= LINES) return;
    const int cursorY = getcury(stdscr), cursorX = getcurx(stdscr);
    wmove(stdscr, row, 0);
    wclrtoeol(stdscr);
    if (!statusLine_.empty()) mvwaddnstr(stdscr, row, layout_.left, statusLine_.c_str(), -1);
    wmove(stdscr, cursorY, cursorX);
}

// What to do is said in the notice itself: the keys that end the program
// work even while nothing else does.
void TerminalHost::drawTooSmall() {
    werase(stdscr);
    char request[128];
    std::snprintf(request, sizeof request, "Please enlarge the terminal to %d x %d (now %d x %d).", kTerminalColumns,
                  kSmallestRows, COLS, LINES);
    const char* quit = "To quit: F10, or Esc then 0, or Ctrl-C.";
    int row = 0;
    for (const char* text : {static_cast<const char*>(request), quit}) {
        // Broken between words to the terminal's width.
        const char* at = text;
        while (*at != '\0' && row < LINES) {
            int length = static_cast<int>(std::strlen(at));
            if (length > COLS) {
                length = COLS;
                while (length > 0 && at[length] != ' ') --length;
                if (length == 0) length = COLS;
            }
            mvwaddnstr(stdscr, row++, 0, at, length);
            at += length;
            while (*at == ' ') ++at;
        }
    }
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
    picture_.valid = false;
    draw();
}

// --- pictures ------------------------------------------------------------------

// A graphics screen shown whole, in a terminal that draws pictures. A sixel
// picture moves the cursor below itself, which on the terminal's last row
// would scroll the screen: it stops a row short of that.
bool TerminalHost::picturesFor() const {
    return pictures_.protocol != PictureProtocol::None && pc::videoState().kind != pc::VideoKind::Text;
}

bool TerminalHost::pictureCovers(const Layout& layout) {
    if (!picturesFor() || !layout.fits || layout.rows < kTerminalRows) {
        picture_.rows = 0;
        return false;
    }
    picture_.rows = kTerminalRows;
    if (pictures_.protocol == PictureProtocol::Sixel) picture_.rows = std::min(kTerminalRows, LINES - layout.top - 1);
    return picture_.rows > 0;
}

// Sends the rows of the picture that changed since it was last sent (all of
// it when the terminal lost it): a picture is large, a change usually small.
void TerminalHost::drawPicture() {
    if (!pictureCovers(layout_)) {
        forgetPicture();
        return;
    }
    pc::renderRgb(scratch_.image);
    constexpr std::size_t kRowBytes =
        static_cast<std::size_t>(pc::RgbImage::kWidth) * pc::RgbImage::kChannels * pc::kCellDots;
    const bool sixel = pictures_.protocol == PictureProtocol::Sixel;
    const int rowsCompared = sixel ? kTerminalRows : picture_.rows;
    int first = -1, last = -1;
    for (int row = 0; row < rowsCompared; ++row) {
        if (picture_.valid && std::memcmp(scratch_.image.pixels + row * kRowBytes,
                                          picture_.last.pixels + row * kRowBytes, kRowBytes) == 0)
            continue;
        if (first < 0) first = row;
        last = row;
    }
    if (first < 0) return;
    // The cell rows that show the rows that changed (all of them when the
    // terminal lost the picture, bars included).
    const SixelLayout sixelPlace = sixelLayout(pictures_.cellWidth, pictures_.cellHeight);
    int firstCell = 0, cells = picture_.rows;
    if (sixel && picture_.valid) cellRowsShowing(sixelPlace, first, last, firstCell, cells);
    cells = std::min(cells, picture_.rows - firstCell);
    if (sixel && cells <= 0) {
        std::memcpy(picture_.last.pixels, scratch_.image.pixels, sizeof picture_.last.pixels);
        return;  // only rows below what the terminal shows of the picture
    }
    std::string out =
        "\x1b"
        "7";  // the cursor is put back where curses left it
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", layout_.top + 1 + (sixel ? firstCell : 0), layout_.left + 1);
    out += move;
    bool ok = true;
    if (sixel)
        appendSixel(out, scratch_.image, sixelPlace, firstCell, cells);
    else
        ok = appendProtocolPicture(out, scratch_.image, kTerminalColumns, kTerminalRows);
    out +=
        "\x1b"
        "8";
    if (!ok) {
        pictures_.protocol = PictureProtocol::None;  // Braille from now on
        clearok(curscr, TRUE);
        draw();
        return;
    }
    pc::writeAll(outFd_, out.data(), out.size());  // a terminal gone, or one that shows it at the next change
    std::memcpy(picture_.last.pixels, scratch_.image.pixels, sizeof picture_.last.pixels);
    picture_.valid = true;
    picture_.shown = true;
}

// The screen is text again: the picture goes, and curses paints every cell,
// since the terminal shows the picture where curses believes blanks stand.
void TerminalHost::forgetPicture() {
    if (!picture_.shown) return;
    picture_.shown = false;
    picture_.valid = false;
    if (pictures_.protocol == PictureProtocol::Kitty) {
        const char* removal = protocolPictureRemoval();
        pc::writeAll(outFd_, removal, std::strlen(removal));
    }
    if (!active_) return;
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace kvplay
