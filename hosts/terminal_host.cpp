// The terminal host: taking the terminal over and giving it back, the
// program's output on the emulated screen, the bell.
#include "hosts/terminal_host.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <curses.h>

#include "hosts/terminal_signals.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kEscapeSequenceMilliseconds = 100;  // how long curses waits for the rest of an escape sequence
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
        why = "TERM is not set: the terminal's type is unknown";
        return false;
    }
    terminal.haveModes = ::tcgetattr(outFd_, &terminal.modes) == 0;
    installSignalHandlers();
    FILE* out = stdoutIsTerminal_ ? stdout : ::fdopen(outFd_, "w");
    terminal.screen = out == nullptr ? nullptr : newterm(nullptr, out, stdin);
    if (terminal.screen == nullptr) {
        why = std::string("the terminal type \"") + type + "\" is not known to terminfo";
        return false;
    }
    const std::string sequence = restoreSequence();
    armRestore(outFd_, terminal.modes, terminal.haveModes, sequence.data(), sequence.size());
    active_ = true;

    cbreak();  // Ctrl-C still interrupts: the handler gives the terminal back
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeSequenceMilliseconds);
    setUpColours();
    wclear(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    return true;
}

void TerminalHost::restore() {
    if (!active_) return;
    active_ = false;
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
