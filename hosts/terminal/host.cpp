// The terminal host: taking the terminal over and giving it back, the
// program's output on the emulated screen, the bell.
#include "hosts/terminal/host.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <curses.h>

#include "hosts/terminal/signals.h"
#include "hosts/terminal/type.h"
#include "platform/io.h"
#include "platform/keyboard.h"
#include "platform/png.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr long kLongestSequenceWait = 10'000;  // the most ESCDELAY may ask to wait for the rest of a sequence
// How long the terminal may take to answer what it can show. Terminals answer
// at once; this is for the line between (a remote session's round trip).
constexpr int kAnswerMilliseconds = 400;
// Tones are counted in rounds of the original machine's delay loop: the key
// click (2 x 1350 x 5) stays silent, the beep (2 x 50 x 1000) rings the bell.
constexpr long kShortestBell = 50'000;

struct TerminalState {
    SCREEN* screen = nullptr;
    termios modes{};
    bool haveModes = false;
};
TerminalState terminal;

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Braille and the PC's symbols need UTF-8. Only the character type changes:
// numbers keep the C locale the run-time relies on. A locale of another
// character set gives way to C.UTF-8 (terminals of today speak UTF-8).
bool useUtf8Characters() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && utf8Locale()) return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && utf8Locale();
}

// A terminfo string as the terminal takes it: padding ("$<5>") is for curses
// to time, not to send.
void appendCapability(std::string& out, const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    for (const char* c = value; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* end = std::strchr(c, '>');
            if (end != nullptr) {
                c = end;
                continue;
            }
        }
        out += *c;
    }
}

// What a signal handler writes to give the terminal back, as endwin would:
// ordinary attributes and colours, the cursor, the keypad, the normal screen.
std::string restoreSequence() {
    std::string bytes;
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) appendCapability(bytes, name);
    return bytes;
}

}  // namespace

TerminalHost::TerminalHost(const Options& options) : fullRedraw_(options.fullRedraw) {}

TerminalHost::~TerminalHost() { restore(); }

bool TerminalHost::open(std::string& why) {
    if (active_) return true;
    stdoutIsTerminal_ = ::isatty(STDOUT_FILENO) != 0;
    outFd_ = stdoutIsTerminal_ ? STDOUT_FILENO : ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (outFd_ < 0) {
        why = "the terminal host needs a terminal: standard output is not one and /dev/tty cannot be opened";
        return false;
    }
    inFd_ = STDIN_FILENO;
    if (!useUtf8Characters()) {
        why = "the terminal host needs a UTF-8 locale (C.UTF-8 is not installed)";
        return false;
    }
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        why =
            "TERM is not set: the terminal's type is unknown; play the course in the window (--host=window) or "
            "with --host=headless";
        return false;
    }
    if (!terminalTypeCanShow(type, outFd_, why)) return false;
    terminal.haveModes = ::tcgetattr(outFd_, &terminal.modes) == 0;
    installSignalHandlers();
    FILE* out = stdoutIsTerminal_ ? stdout : ::fdopen(outFd_, "w");
    terminal.screen = out == nullptr ? nullptr : newterm(type, out, stdin);
    if (terminal.screen == nullptr) {
        why = std::string("the terminal type \"") + type + "\" cannot be set up";
        return false;
    }
    const std::string sequence = restoreSequence();
    armRestore(outFd_, terminal.modes, terminal.haveModes, sequence.data(), sequence.size());
    active_ = true;

    cbreak();  // Ctrl-C still interrupts: the handler gives the terminal back
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);  // the keypad sends its keys' sequences, not cursor movements
    typeahead(-1);         // the host reads the keys itself: curses must not stop drawing for them
    takeTerminalModes();
    setUpKeys();
    setUpColours();
    layout_ = layoutFor(LINES, COLS);
    detectPictures();
    wclear(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    return true;
}

// Ctrl-S and Ctrl-Q are keys here, not the terminal's stop and go: with flow
// control on, Ctrl-S would freeze the screen in the middle of a timed test.
// Ctrl-\ sends no quit signal, which would end the run with a core: it is a
// byte like any other (and no key). Ctrl-C still interrupts. Curses keeps the
// modes as its own, so that they come back after a stop.
void TerminalHost::takeTerminalModes() {  // NOLINT(readability-make-member-function-const): changes the terminal
    termios modes;
    if (::tcgetattr(outFd_, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    ::tcsetattr(outFd_, TCSANOW, &modes);
    def_prog_mode();
}

// The sequences this terminal's terminfo entry gives its keys, for those that
// differ from the forms every decoder knows.
void TerminalHost::setUpKeys() {
    const auto ext = [](int scanCode) { return pc::Key::extended(static_cast<std::uint8_t>(scanCode)); };
    const struct {
        const char* name;
        pc::Key key;
    } keys[] = {
        {"kf1", ext(pc::kScanF1)},
        {"kf2", ext(pc::kScanF1 + 1)},
        {"kf3", ext(pc::kScanF1 + 2)},
        {"kf4", ext(pc::kScanF1 + 3)},
        {"kf5", ext(pc::kScanF1 + 4)},
        {"kf6", ext(pc::kScanF1 + 5)},
        {"kf7", ext(pc::kScanF1 + 6)},
        {"kf8", ext(pc::kScanF1 + 7)},
        {"kf9", ext(pc::kScanF1 + 8)},
        {"kf10", ext(pc::kScanF10)},
        {"kcuu1", ext(pc::kScanUp)},
        {"kcud1", ext(pc::kScanDown)},
        {"kcub1", ext(pc::kScanLeft)},
        {"kcuf1", ext(pc::kScanRight)},
        {"khome", ext(pc::kScanHome)},
        {"kend", ext(pc::kScanEnd)},
        {"kpp", ext(pc::kScanPageUp)},
        {"knp", ext(pc::kScanPageDown)},
        {"kich1", ext(pc::kScanInsert)},
        {"kdch1", ext(pc::kScanDelete)},
        {"ka1", ext(pc::kScanHome)},
        {"ka3", ext(pc::kScanPageUp)},
        {"kc1", ext(pc::kScanEnd)},
        {"kc3", ext(pc::kScanPageDown)},
        {"kent", pc::Key::ordinary(pc::kKeyEnter)},
    };
    for (const auto& key : keys) {
        const char* value = tigetstr(key.name);
        if (value != nullptr && value != reinterpret_cast<const char*>(-1)) decoder_.addSequence(value, key.key);
    }
    if (const char* delay = std::getenv("ESCDELAY")) {
        const long milliseconds = std::strtol(delay, nullptr, 10);
        if (milliseconds >= 0 && milliseconds <= kLongestSequenceWait)
            sequenceMilliseconds_ = static_cast<int>(milliseconds);
    }
}

// Asks the terminal what it can show and waits, a bounded while, for the
// answers: a terminal that answers nothing is simply one without pictures.
// Keys typed meanwhile are kept. Asked only where the answers come back on
// the keys' way, so that none is left for the shell to read.
void TerminalHost::detectPictures() {
    struct stat in, out;
    if (::fstat(inFd_, &in) != 0 || ::fstat(outFd_, &out) != 0 || !S_ISCHR(in.st_mode) || in.st_rdev != out.st_rdev)
        return;
    const char* queries = pictureQueries();
    if (!pc::writeAll(outFd_, queries, std::strlen(queries))) return;
    bool sixel = false, protocolOk = false, answered = false;
    int cellWidth = 0, cellHeight = 0;
    const Instant end = clockNow() + kAnswerMilliseconds;
    while (!answered && !inputEnded_) {
        const Instant now = clockNow();
        if (now >= end) break;
        pollfd wait = {inFd_, POLLIN, 0};
        if (::poll(&wait, 1, millisecondsUntil(end, now)) <= 0) continue;
        char bytes[256];
        const ssize_t got = pc::readSome(inFd_, bytes, sizeof bytes);
        if (got <= 0) {
            if (got == 0 || errno != EAGAIN) inputEnded_ = true;
            continue;
        }
        decoder_.feed(bytes, static_cast<std::size_t>(got));
        for (TerminalEvent event; (event = decoder_.next(false)).kind != TerminalEvent::Kind::None;) {
            switch (event.kind) {
                case TerminalEvent::Kind::DeviceAttributes:
                    sixel = event.sixel;
                    answered = true;
                    break;
                case TerminalEvent::Kind::CellSize:
                    cellWidth = event.cellWidth;
                    cellHeight = event.cellHeight;
                    break;
                case TerminalEvent::Kind::GraphicsAnswer: protocolOk = event.graphicsOk; break;
                case TerminalEvent::Kind::Key: takeKey(event.key); break;
                case TerminalEvent::Kind::None: break;
            }
        }
    }
    if (cellWidth <= 0 || cellHeight <= 0) {
        winsize size;
        if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 && size.ws_xpixel > 0 &&
            size.ws_ypixel > 0) {
            cellWidth = size.ws_xpixel / size.ws_col;
            cellHeight = size.ws_ypixel / size.ws_row;
        }
    }
    pictures_ = choosePictures(sixel, protocolOk, cellWidth, cellHeight, pc::pngSupported());
}

void TerminalHost::restore() {
    if (!active_) return;
    active_ = false;
    forgetPicture();
    disarmRestore();
    endwin();
    if (terminal.haveModes) ::tcsetattr(outFd_, TCSADRAIN, &terminal.modes);
}

void TerminalHost::setUpColours() {
    const bool hasColours = has_colors();
    if (hasColours) start_color();
    depth_ = colourDepthOf(hasColours, COLORS, tigetflag("RGB") > 0);
    std::memset(pairs_, 0, sizeof pairs_);
    nextPair_ = 1;
}

// --- output, sound, the end -----------------------------------------------------

// Shown at the cursor as the console shows them. A PC program's standard
// output is a text stream that writes a line feed as CR LF, so a lone line
// feed gets its return here.
void TerminalHost::writeOutput(const char* bytes, std::size_t count) {
    if (!active_ || !stdoutIsTerminal_) {
        pc::nullHost().writeOutput(bytes, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n' && !lastWasReturn_) pc::writeTeletype("\r", 1);
        pc::writeTeletype(bytes + i, 1);
        lastWasReturn_ = bytes[i] == '\r';
    }
}

void TerminalHost::tone(int halfPeriod, int cycles) {
    if (active_ && 2L * halfPeriod * cycles >= kShortestBell) beep();
}

void TerminalHost::endProgram(int) { restore(); }

}  // namespace kvplay
