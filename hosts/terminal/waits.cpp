// The terminal host's waits: keys read and queued as they come, the blink,
// resizes, and the end of input. Every wait sleeps in poll.
#include "hosts/terminal/host.h"

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include <curses.h>

#include "hosts/terminal/signals.h"
#include "platform/blink.h"
#include "platform/io.h"
#include "platform/keyboard.h"
#include "platform/status.h"

namespace kvplay {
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

// What the terminal has sent. Only its end (end of file, a hang-up, an error
// of the line) ends the input: bytes that make no key are dropped.
void TerminalHost::readKeys() {
    char bytes[256];
    const ssize_t got = pc::readSome(inFd_, bytes, sizeof bytes);
    if (got < 0) {
        if (errno != EAGAIN) inputEnded_ = true;
        return;
    }
    if (got == 0) {
        inputEnded_ = true;
        return;
    }
    decoder_.feed(bytes, static_cast<std::size_t>(got));
    takeEvents(false);
    if (decoder_.holding()) sequenceDeadline_ = clockNow() + sequenceMilliseconds_;
}

// The keys the decoder has made; late answers of the terminal are dropped.
void TerminalHost::takeEvents(bool waitOver) {
    for (TerminalEvent event; (event = decoder_.next(waitOver)).kind != TerminalEvent::Kind::None;)
        if (event.kind == TerminalEvent::Kind::Key) takeKey(event.key);
}

// While the terminal is too small to show the screen the student cannot see
// what a key would answer: only the keys that end the program go through.
void TerminalHost::takeKey(const pc::Key& key) {
    pc::Key out[2];
    const int count = escape_.take(key, clockNow(), out);
    for (int i = 0; i < count; ++i) {
        if (!fits() && out[i] != pc::functionKey(pc::kFunctionKeys, 0)) continue;
        pc::pushKey(out[i]);
        ++keysTaken_;
    }
}

void TerminalHost::expireSequence(Instant now) {
    if (!decoder_.holding() || now < sequenceDeadline_) return;
    takeEvents(true);
}

void TerminalHost::expireEscape(Instant now) {
    const pc::Key held = escape_.expire(now, inputEnded_);
    if (held.none() || !fits()) return;
    pc::pushKey(held);
    ++keysTaken_;
}

void TerminalHost::tickBlink(Instant now) {
    if (!screen_.anyBlinking || !fits()) return;
    if (blinkDeadline_ == 0) blinkDeadline_ = now + pc::kTextBlinkMilliseconds;
    if (now < blinkDeadline_) return;
    blinkVisible_ = !blinkVisible_;
    blinkDeadline_ = now + pc::kTextBlinkMilliseconds;
    draw();
}

// About once a second while the course waits: the journal keeps the time that
// passes (while it waits for a key), and the live clock moves on.
void TerminalHost::tickStatus(Instant now, bool waitingForKey) {
    if (!statusTicking_ || now < statusDeadline_) return;
    if (waitingForKey) pc::whileWaiting();
    const pc::StatusView status = pc::statusNow();
    statusTicking_ = status.ticking;
    statusDeadline_ = now + kStatusMilliseconds;
    if (status.line == statusLine_ || !fits()) return;
    statusLine_ = status.line;
    drawStatus();
    wnoutrefresh(stdscr);
    doupdate();
}

TerminalHost::Instant TerminalHost::nextDeadline(Instant limit) const {
    Instant deadline = limit;
    auto consider = [&](bool when, Instant at) {
        if (when && (deadline < 0 || at < deadline)) deadline = at;
    };
    consider(decoder_.holding(), sequenceDeadline_);
    consider(escape_.holding(), escape_.deadline());
    consider(screen_.anyBlinking && fits(), blinkDeadline_);
    consider(statusTicking_, statusDeadline_);
    return deadline;
}

bool TerminalHost::waitForKey() {
    if (!active_) return false;
    present();
    keysTaken_ = 0;
    for (;;) {
        const Instant now = clockNow();
        expireSequence(now);
        expireEscape(now);
        tickBlink(now);
        tickStatus(now, true);
        if (keysTaken_ > 0) return true;
        if (inputEnded_) {
            if (decoder_.holding()) {
                sequenceDeadline_ = now;  // what was typed last still counts
                continue;
            }
            if (escape_.holding()) {
                expireEscape(now);  // the Esc typed last still counts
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
        expireSequence(now);
        expireEscape(now);
        tickBlink(now);
        tickStatus(now, false);
        if (now >= end) return;
        pump(millisecondsUntil(nextDeadline(end), now));
    }
}

void TerminalHost::pollInput() {
    if (!active_) return;
    pump(0);
    const Instant now = clockNow();
    expireSequence(now);
    expireEscape(now);
}

}  // namespace kvplay
