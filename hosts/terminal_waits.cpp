// The terminal host's waits: keys read and queued as they come, the blink,
// resizes, and the end of input. Every wait sleeps in poll.
#include "hosts/terminal_host.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <poll.h>

#include <curses.h>

#include "hosts/terminal_signals.h"
#include "platform/keyboard.h"

namespace kvplay {
namespace {

constexpr int kBlinkMilliseconds = 267;  // the adapter's blink: 16 frames on, 16 off, at 60 Hz

}  // namespace

TerminalHost::Instant TerminalHost::clockNow() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<Instant>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

int TerminalHost::millisecondsUntil(Instant deadline, Instant now) const {
    return static_cast<int>(std::clamp<Instant>(deadline - now, 0, INT_MAX));
}

// One wait in poll: for a key, a resize or the timeout (-1: none).
void TerminalHost::pump(int timeoutMilliseconds) {
    pollfd waits[2] = {{resizeDescriptor(), POLLIN, 0}, {inputEnded_ ? -1 : inFd_, POLLIN, 0}};
    if (::poll(waits, 2, timeoutMilliseconds) <= 0) return;  // timeout, or a signal
    if (waits[0].revents & POLLIN) handleResize();
    if (waits[1].revents & POLLIN)
        readKeys();
    else if (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL))
        inputEnded_ = true;
}

// Everything curses can decode now. Input that is readable but gives nothing,
// twice running, has ended (end of file, or the terminal is gone).
void TerminalHost::readKeys() {
    int got = 0;
    wint_t value;
    for (int kind; (kind = wget_wch(stdscr, &value)) != ERR; ++got) {
        if (kind == KEY_CODE_YES && value == KEY_RESIZE) continue;  // resizes come through the signal
        takeKey(pcKeyOf(kind == KEY_CODE_YES, static_cast<std::uint32_t>(value)));
    }
    emptyReads_ = got == 0 ? emptyReads_ + 1 : 0;
    if (emptyReads_ >= 2) inputEnded_ = true;
}

void TerminalHost::takeKey(PcKey key) {
    if (!fits()) return;  // the student cannot see what the key would answer
    const bool wasHolding = escape_.holding();
    PcKey out[2];
    const int count = escape_.take(key, out);
    if (!wasHolding && escape_.holding()) escapeDeadline_ = clockNow() + kEscapeHoldMilliseconds;
    for (int i = 0; i < count; ++i) {
        if (out[i].kind == PcKey::Kind::Extended)
            pc::pushExtendedKey(out[i].code);
        else
            pc::pushKey(out[i].code);
        ++keysTaken_;
    }
}

void TerminalHost::expireEscape(Instant now) {
    if (!escape_.holding() || now < escapeDeadline_) return;
    pc::pushKey(escape_.expire().code);
    ++keysTaken_;
}

void TerminalHost::tickBlink(Instant now) {
    if (!screen_.anyBlinking || !fits()) return;
    if (blinkDeadline_ == 0) blinkDeadline_ = now + kBlinkMilliseconds;
    if (now < blinkDeadline_) return;
    blinkVisible_ = !blinkVisible_;
    blinkDeadline_ = now + kBlinkMilliseconds;
    draw();
}

TerminalHost::Instant TerminalHost::nextDeadline(Instant limit) const {
    Instant deadline = limit;
    auto consider = [&](bool when, Instant at) {
        if (when && (deadline < 0 || at < deadline)) deadline = at;
    };
    consider(escape_.holding(), escapeDeadline_);
    consider(screen_.anyBlinking && fits(), blinkDeadline_);
    return deadline;
}

bool TerminalHost::waitForKey() {
    if (!active_) return false;
    present();
    keysTaken_ = 0;
    for (;;) {
        const Instant now = clockNow();
        expireEscape(now);
        tickBlink(now);
        if (keysTaken_ > 0) return true;
        if (inputEnded_) {
            if (escape_.holding()) {
                escapeDeadline_ = now;  // the Esc typed last still counts
                continue;
            }
            restore();
            std::fputs("kvplay: end of input\n", stderr);
            return false;
        }
        const Instant deadline = nextDeadline(-1);
        pump(deadline < 0 ? -1 : millisecondsUntil(deadline, now));
    }
}

void TerminalHost::sleep(int hundredths) {
    if (!active_) {
        pc::nullHost().sleep(hundredths);
        return;
    }
    if (hundredths <= 0) return;
    const Instant end = clockNow() + static_cast<Instant>(hundredths) * 10;
    for (;;) {
        const Instant now = clockNow();
        expireEscape(now);
        tickBlink(now);
        if (now >= end) return;
        pump(millisecondsUntil(nextDeadline(end), now));
    }
}

void TerminalHost::pollInput() {
    if (!active_) return;
    pump(0);
    expireEscape(clockNow());
}

}  // namespace kvplay
