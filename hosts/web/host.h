// The host that shows the emulated PC on a web page (WebAssembly): the shared
// renderer's picture handed to the page for its canvas, keys from the page's
// keydown events, the speaker as Web Audio tones, and the booklet beside the
// screen turned to the section on the answer sheet. Waits return to the
// browser (Asyncify) and resume when a key, a timer or a tone's end comes.
//
// The page (web/*.js) provides Module.page with the callbacks this host makes
// and calls the kv_web_* functions below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/web/sheet.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/render.h"
#include "platform/scale.h"

namespace kvplay {

// Where the page puts the printer: a device whose writes it offers as downloads.
constexpr const char* kWebPrinterPath = "/dev/printer";
// Where the page puts the journal it kept, before the program starts.
constexpr const char* kWebStoredJournalPath = "/stored.journal";

class WebHost final : public pc::Host {
  public:
    WebHost();

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override;
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override {}
    void tone(int halfPeriod, int cycles) override;
    void endProgram(int status) override;

    // The page's side. A key of the PC's is queued (kKeyQueued), or, an Esc
    // that may begin Esc-and-digit, held back (kKeyHeld): the page then calls
    // expireEscape() once millisecondsToEscapeDeadline() have passed. 0: no
    // key of the PC's, the browser keeps it.
    static constexpr int kKeyQueued = 1, kKeyHeld = 2;
    int key(const char* domKey, int modifiers);
    int expireEscape();                        // 1 when the Esc held back was queued
    int millisecondsToEscapeDeadline() const;  // -1 when no Esc is held
    // The canvas is `width` x `height` device pixels: the screen is drawn at
    // that size, each pixel taking its dots' colours in proportion to how much
    // of it each covers, so that no dot row or column is lost at any size.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The screen as it is to be shown `milliseconds` after the start (the blink
    // phases follow the time): the RGBA picture of width() x height() pixels
    // whose rows dirtyTop() to dirtyTop() + dirtyRows() - 1 changed since the
    // last frame, or null when none did (`force`: all of them, changed or not).
    const std::uint8_t* frame(double milliseconds, bool force);
    int dirtyTop() const { return dirtyTop_; }
    int dirtyRows() const { return dirtyRows_; }
    // The 640 x 200 dots last shown, RGBA (what the canvas is scaled from).
    const std::uint8_t* shownDots();
    // Once a second from the page's timer while the course waits: lets the
    // journal keep the time that passes, and gives the text of the page's
    // bar (the live clock, then any journal warning, one per line).
    const char* tick();
    int millisecondsToNextBlink(double milliseconds) const;  // -1 when no text blinks
    // The cursor, which the page draws over the canvas and blinks itself (so
    // that a blink costs no repaint): false when none is shown.
    bool cursor(int& row, int& column, int& columns, int& first, int& last, std::uint32_t& colour) const;
    const char* screenText();             // UTF-8, 25 lines
    const std::uint8_t* screenPicture();  // RGBA, without the cursor

  private:
    void toRgba(const pc::RgbImage& image, std::uint8_t* out, int firstRow, int rows) const;
    void scale(int firstDotRow, int dotRows);
    bool renderBase(bool textVisible);
    void cueBooklet();
    static std::int64_t now();  // the page's clock, in milliseconds

    bool live_ = false;  // the page has been told the run is live
    bool ended_ = false;
    bool blinks_ = false;
    bool shownOnce_ = false;
    // The screen without the cursor, and what it was made from: a blink of the
    // cursor changes none of it, so only the cursor's rows are drawn again.
    pc::RgbImage base_{};
    bool haveBase_ = false;
    bool baseTextVisible_ = true;
    pc::VideoState baseState_{};
    std::uint8_t baseMemory_[pc::kCgaMemoryBytes]{};
    pc::RgbImage image_{};
    pc::RgbImage shown_{};
    int dirtyTop_ = 0;
    int dirtyRows_ = 0;
    // The canvas's pixels. Below 640 pixels of width the screen is scaled up
    // `shrink_` times (to at least its dots) and each shrink_ x shrink_ block
    // averaged: the same area cover, with every dot still taking its share.
    int width_ = pc::RgbImage::kWidth;
    int height_ = pc::RgbImage::kHeight;
    int shrink_ = 1;
    pc::PictureScaler scaler_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> large_;
    std::string status_;
    pc::ScreenText text_{};
    BookletCues cues_;
    BookletCue lastCue_{};
    pc::EscapeDigits escape_;
};

WebHost& webHost();

}  // namespace kvplay
