// The host that shows the emulated PC in a terminal through curses: the 80 x 25
// screen cell for cell in the adapter's colours (graphics as recognised
// characters and Braille), keys through terminfo as PC key bytes, the bell for
// the beep. Only what changed goes out; the terminal is always given back.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/host_options.h"
#include "hosts/terminal_colours.h"
#include "hosts/terminal_keys.h"
#include "hosts/terminal_screen.h"
#include "platform/host.h"

namespace kvplay {

class TerminalHost final : public pc::Host {
public:
    explicit TerminalHost(const Options& options);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Takes over the terminal (standard output, else /dev/tty; keys from
    // standard input). False with `why` set when there is none to take.
    bool open(std::string& why);

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override;
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override;
    void tone(int halfPeriod, int cycles) override;
    void endProgram(int status) override;

private:
    bool fullRedraw_ = false;  // paint every cell at every change, not only the changed ones
    using Instant = std::int64_t;  // milliseconds of the monotonic clock
    static Instant clockNow();

    void restore();
    void setUpColours();
    void draw();
    void drawCells();
    void drawTooSmall();
    void showCursor(bool shown);
    short pairOf(int foreground, int background);
    void handleResize();
    void pump(int timeoutMilliseconds);
    void readKeys();
    void takeKey(PcKey key);
    void expireEscape(Instant now);
    void tickBlink(Instant now);
    Instant nextDeadline(Instant limit) const;
    int millisecondsUntil(Instant deadline, Instant now) const;
    bool fits() const;

    bool active_ = false;
    bool stdoutIsTerminal_ = false;
    int outFd_ = -1;
    int inFd_ = -1;
    bool inputEnded_ = false;
    int emptyReads_ = 0;
    int keysTaken_ = 0;
    bool lastWasReturn_ = false;
    ColourDepth depth_ = ColourDepth::Monochrome;
    short pairs_[16][16] = {};
    short nextPair_ = 1;
    int cursorState_ = -1;  // what curses was last told: -1 unknown, 0 hidden, 1 shown
    EscapeDigits escape_;
    Instant escapeDeadline_ = 0;
    bool blinkVisible_ = true;
    Instant blinkDeadline_ = 0;
    ComposeScratch scratch_{};
    TerminalScreen screen_{};
};

}  // namespace kvplay
