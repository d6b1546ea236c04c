/*
 * Finds the answer sheet's first page in the screen's text and decides from it when the booklet
 * turns and the key is hidden. The sheet reading keeps no state; the cues remember the last page
 * turned to and the key's state, so screens must be passed in the order shown.
 */
#include "hosts/web/sheet.h"

namespace kvplay {
namespace {

constexpr int kHeadingRow = 1;
constexpr int kSheetTitleRow = 2;
constexpr int kTimeRow = 3;
constexpr int kHandInRow = 23;

// Whether row `row` holds `ascii` starting at some column; returns that column or -1.
int findInRow(const pc::ScreenText& text, int row, const char* ascii) {
    const int columns = text.columns <= pc::kMaxTextColumns ? text.columns : pc::kMaxTextColumns;
    for (int start = 0; start < columns; ++start) {
        int i = 0;
        // The column bound comes before the cell is read, so a phrase cut off by the row's end
        // does not match.
        while (ascii[i] != '\0' && start + i < columns && text.cells[row][start + i] == static_cast<char32_t>(ascii[i]))
            ++i;
        if (ascii[i] == '\0') return start;
    }
    return -1;
}

// Stops at the first non-digit or after four digits; 0 when there is none, which the caller takes
// as no sheet.
int numberAt(const pc::ScreenText& text, int row, int column) {
    int value = 0, digits = 0;
    const int columns = text.columns <= pc::kMaxTextColumns ? text.columns : pc::kMaxTextColumns;
    for (; column < columns && digits < 4; ++column, ++digits) {
        const char32_t ch = text.cells[row][column];
        if (ch < U'0' || ch > U'9') break;
        value = value * 10 + static_cast<int>(ch - U'0');
    }
    return digits > 0 ? value : 0;
}

}  // namespace

SheetView sheetOnScreen(const pc::ScreenText& text, pc::VideoKind kind) {
    if (kind == pc::VideoKind::Text) return {};
    if (findInRow(text, kSheetTitleRow, "Simulated Answer Sheet") < 0) return {};
    const int pages = findInRow(text, kHeadingRow, "(PG. ");
    if (pages < 0) return {};
    SheetView view;
    // "(PG. " is five characters: found at column 30 in "(PG. 74-78)", the number is read from
    // column 35 and gives 74.
    view.firstPage = numberAt(text, kHeadingRow, pages + 5);
    if (view.firstPage == 0) return {};
    view.timed = findInRow(text, kHandInRow, "WHEN YOU ARE DONE, PRESS F4.") >= 0 ||
                 findInRow(text, kTimeRow, "TO DISPLAY TIME") >= 0 || findInRow(text, kTimeRow, "TIME REMAINING") >= 0;
    return view;
}

BookletCue BookletCues::screenShown(const SheetView& sheet, pc::VideoKind kind) {
    BookletCue cue;
    const bool text = kind == pc::VideoKind::Text;
    if (first_ && !text && (sheet.firstPage == 0 || sheet.timed)) keyHidden_ = true;
    first_ = false;
    if (sheet.timed) keyHidden_ = true;
    if (text) {
        keyHidden_ = false;
        // Forgetting the page lets the same sheet, say 74 again, turn the booklet after a menu.
        turnedTo_ = 0;
    }
    if (sheet.firstPage != 0 && sheet.firstPage != turnedTo_) {
        cue.turnTo = sheet.firstPage;
        turnedTo_ = sheet.firstPage;
    }
    cue.keyHidden = keyHidden_;
    return cue;
}

}  // namespace kvplay
