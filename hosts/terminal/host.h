// The host that shows the emulated PC in a terminal through curses: the 80 x 25
// screen cell for cell in the adapter's colours, in the middle of a larger
// terminal and in 24 of its rows in a terminal of 24; graphics as the true
// picture where the terminal shows pictures (sixel, or the picture protocol
// some terminals have), else as recognised characters and Braille; keys as PC
// key bytes; the bell for the beep. Only what changed goes out; the terminal
// is always given back.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/host_options.h"
#include "hosts/terminal/colours.h"
#include "hosts/terminal/keys.h"
#include "hosts/terminal/pictures.h"
#include "hosts/terminal/screen.h"
#include "platform/host.h"

namespace kvplay {

class TerminalHost final : public pc::Host {
  public:
    explicit TerminalHost(const Options& options);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Takes over the terminal (standard output, else /dev/tty; keys from
    // standard input). False with `why` set when there is none to take, or
    // one that cannot show the course; the terminal is then left untouched.
    bool open(std::string& why);

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override;
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override;
    void tone(int halfPeriod, int cycles) override;
    void endProgram(int status) override;

  private:
    bool fullRedraw_ = false;      // paint every cell at every change, not only the changed ones
    using Instant = std::int64_t;  // milliseconds of the monotonic clock
    static Instant clockNow();

    // Where the 25 x 80 screen stands in the terminal.
    struct Layout {
        bool fits = false;      // at least 80 x 24
        int top = 0, left = 0;  // terminal cell of the first row shown and of column 0
        int firstRow = 0;       // the screen rows shown: firstRow to firstRow + rows - 1
        int rows = 0;
        int hiddenRow = -1;  // a row with text that is not shown, or -1
    };

    void takeTerminalModes();
    void setUpKeys();
    void detectPictures();
    void restore();
    void setUpColours();
    void draw();
    void drawCells();
    void drawTooSmall();
    void drawStatus();
    void tickStatus(Instant now, bool waitingForKey);
    void drawPicture();
    bool picturesFor() const;
    bool pictureCovers(const Layout& layout);
    void forgetPicture();
    Layout layoutFor(int lines, int columns) const;
    void showCursor(bool shown);
    short pairOf(int foreground, int background);
    void handleResize();
    void pump(int timeoutMilliseconds);
    void readKeys();
    void takeEvents(bool waitOver);
    void takeKey(const pc::Key& key);
    void expireEscape(Instant now);
    void expireSequence(Instant now);
    void tickBlink(Instant now);
    Instant nextDeadline(Instant limit) const;
    int millisecondsUntil(Instant deadline, Instant now) const;
    bool fits() const { return layout_.fits; }

    bool active_ = false;
    bool stdoutIsTerminal_ = false;
    int outFd_ = -1;
    int inFd_ = -1;
    bool inputEnded_ = false;
    int keysTaken_ = 0;
    bool lastWasReturn_ = false;
    ColourDepth depth_ = ColourDepth::Monochrome;
    short pairs_[16][16] = {};
    short nextPair_ = 1;
    int cursorState_ = -1;  // what curses was last told: -1 unknown, 0 hidden, 1 shown
    KeyDecoder decoder_;
    int sequenceMilliseconds_ = 100;  // how long the rest of an escape sequence may take
    Instant sequenceDeadline_ = 0;
    pc::EscapeDigits escape_;
    static constexpr int kStatusMilliseconds = 1000;  // the live clock moves by the second
    std::string statusLine_;  // the live clock and the journal's warning, on a row below the screen
    bool statusTicking_ = false;
    Instant statusDeadline_ = 0;
    bool blinkVisible_ = true;
    Instant blinkDeadline_ = 0;
    Layout layout_;
    int drawnColumns_ = 0;  // the screen's columns at the last draw: a change clears the terminal
    PictureAbilities pictures_;
    PictureState picture_;
    ComposeScratch scratch_{};
    TerminalScreen screen_{};
};

}  // namespace kvplay
