#include "app/options.h"

#include <cstdio>
#include <cstring>

namespace kvplay {
namespace {

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// S with up to two decimals: "1", "2.5", "0.25".
bool parseSeconds(const char* text, int& hundredths) {
    long whole = 0;
    int fraction = 0, digits = 0;
    const char* c = text;
    if (*c < '0' || *c > '9') return false;
    for (; *c >= '0' && *c <= '9'; ++c) {
        whole = whole * 10 + (*c - '0');
        if (whole > 86400) return false;
    }
    if (*c == '.') {
        for (++c; *c >= '0' && *c <= '9'; ++c) {
            if (digits < 2) fraction = fraction * 10 + (*c - '0');
            ++digits;
        }
        if (digits == 0) return false;
        if (digits == 1) fraction *= 10;
    }
    if (*c != '\0') return false;
    hundredths = static_cast<int>(whole * 100 + fraction);
    return true;
}

bool parseStart(const char* text, pc::DateTime& start) {
    int year, month, day, hour, minute, second;
    char tail;
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
        return false;
    if (year < 1980 || year > 9999 || month < 1 || month > 12 || day < 1 || day > pc::daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    start = pc::DateTime{year, month, day, hour, minute, second, 0};
    return true;
}

}  // namespace

const char* usageText() {
    return "Usage: kvplay [OPTION]... BASE\n"
           "Play the course whose files are BASE.CFG, BASE.FRM and BASE.IND (BASE may\n"
           "name a directory too, as in build/KV12/KV12).\n"
           "\n"
           "  --host=window|terminal|headless\n"
           "                        where the emulated PC is shown; by default a window\n"
           "                        when there is a display and standard input is a\n"
           "                        terminal, the terminal when standard input and\n"
           "                        output are terminals, headless otherwise\n"
           "  --screens=DIR         headless: write each screen the course waits on as\n"
           "                        DIR/NNNNN.txt and DIR/NNNNN.png\n"
           "  --clock=real|virtual  the PC's clock: the host's (default) or a virtual one\n"
           "                        that moves only when the course waits\n"
           "  --key-seconds=S       virtual clock: seconds that pass with every key read\n"
           "                        (default 0, decimals allowed)\n"
           "  --start=YYYY-MM-DDTHH:MM:SS\n"
           "                        virtual clock: where it starts (default\n"
           "                        2026-01-05T09:00:00)\n"
           "  --printer=FILE        where printed screens go (default kvplay-print.txt in\n"
           "                        the current directory; pictures of graphics screens\n"
           "                        go beside it)\n"
           "  --redraw=changes|full terminal: send only what changed (default), or paint\n"
           "                        the whole screen at every change, for a terminal\n"
           "                        that loses what it shows\n"
           "  --journal=FILE        keep the journal of keys and clock readings in FILE\n"
           "                        (default: one a course in $XDG_DATA_HOME/kvplay, else\n"
           "                        ~/.local/share/kvplay; headless runs on the virtual\n"
           "                        clock keep none unless this is given)\n"
           "  --no-journal          keep no journal\n"
           "  --resume              replay the journal of an interrupted run, unseen, and\n"
           "                        go on from where it stopped\n"
           "  --help                show this help\n"
           "  --version             show the version\n"
           "\n"
           "Headless, the keys are the raw bytes of standard input: ENTER is 13 and an\n"
           "extended key is 0 then its scan code (F1 to F10 are 59 to 68).\n"
           "\n"
           "Exit status: 1 after the main menu's exit, 0 after F10, 2 when a course file\n"
           "cannot be opened, the command line is wrong or a journal cannot be used, 3\n"
           "when standard input ends while the course waits for a key.\n";
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    int i = 1;
    for (; i < argc && startsWith(argv[i], "--"); ++i) {
        const char* arg = argv[i];
        const char* value = std::strchr(arg, '=');
        value = value != nullptr ? value + 1 : nullptr;
        if (std::strcmp(arg, "--help") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (startsWith(arg, "--host=")) {
            if (std::strcmp(value, "window") == 0)
                options.host = HostKind::Window;
            else if (std::strcmp(value, "terminal") == 0)
                options.host = HostKind::Terminal;
            else if (std::strcmp(value, "headless") == 0)
                options.host = HostKind::Headless;
            else
                return error = std::string("unknown host '") + value + "'", false;
        } else if (startsWith(arg, "--screens=") && *value != '\0') {
            options.screens = value;
        } else if (startsWith(arg, "--clock=")) {
            if (std::strcmp(value, "virtual") == 0)
                options.virtualClock = true;
            else if (std::strcmp(value, "real") == 0)
                options.virtualClock = false;
            else
                return error = std::string("unknown clock '") + value + "'", false;
        } else if (startsWith(arg, "--key-seconds=")) {
            if (!parseSeconds(value, options.keyHundredths))
                return error = std::string("bad number of seconds '") + value + "'", false;
        } else if (startsWith(arg, "--start=")) {
            if (!parseStart(value, options.start))
                return error = std::string("bad start time '") + value + "'", false;
        } else if (startsWith(arg, "--redraw=")) {
            if (std::strcmp(value, "full") == 0)
                options.fullRedraw = true;
            else if (std::strcmp(value, "changes") == 0)
                options.fullRedraw = false;
            else
                return error = std::string("unknown redraw '") + value + "'", false;
        } else if (startsWith(arg, "--printer=") && *value != '\0') {
            options.printer = value;
        } else if (startsWith(arg, "--journal=") && *value != '\0') {
            options.journal = value;
        } else if (std::strcmp(arg, "--no-journal") == 0) {
            options.noJournal = true;
        } else if (std::strcmp(arg, "--resume") == 0) {
            options.resume = true;
        } else {
            return error = std::string("unknown option '") + arg + "'", false;
        }
    }
    if (i < argc) options.base = argv[i];  // further words are ignored
    if (options.noJournal && (options.resume || !options.journal.empty()))
        return error = options.resume ? "--resume needs the journal that --no-journal turns off"
                                      : "--journal and --no-journal contradict each other",
               false;
    return true;
}

}  // namespace kvplay
