// Which page of the booklet belongs beside the screen. The course names a
// section's pages in the heading of its answer sheet ("SECTION II --
// ANALYTICAL        (PG. 74-78)"); the web page turns its booklet there, and
// keeps the answer key out of sight while the timed test runs.
#pragma once

#include "platform/render.h"
#include "platform/video.h"

namespace kvplay {

struct SheetView {
    int firstPage = 0;   // the first page named in the heading; 0: no answer sheet on the screen
    bool timed = false;  // the timed test's sheet (the practice sheet is not)
    friend bool operator==(const SheetView&, const SheetView&) = default;
};

// The answer sheet the screen shows, if any: a graphics screen whose second
// row says "Simulated Answer Sheet" under a heading with "(PG. N-M)"; the
// timed test's sheet says on its last rows how to hand the section in.
SheetView sheetOnScreen(const pc::ScreenText& text, pc::VideoKind kind);

// What the booklet pane is to do after a screen was shown.
struct BookletCue {
    int turnTo = 0;          // a page to turn to now, 0 for none
    bool keyHidden = false;  // the answer key page kept out of sight
    friend bool operator==(const BookletCue&, const BookletCue&) = default;
};

class BookletCues {
  public:
    // The screen now shown. The pane turns when a sheet comes up whose pages
    // are not those it turned to last, or any sheet after a text screen (a
    // menu came between): not at every entry on the sheet, nor when a sheet of
    // the same section follows a short pause, so a student who has turned the
    // pages himself keeps them. The key is hidden from a timed sheet until the
    // next text screen (the results menu, or the end). The first screen shown
    // may be the middle of a run (a resumed one): a graphics screen that is not
    // a practice sheet then counts as the timed test's.
    BookletCue screenShown(const SheetView& sheet, pc::VideoKind kind);

  private:
    bool first_ = true;
    bool keyHidden_ = false;
    int turnedTo_ = 0;
};

}  // namespace kvplay
