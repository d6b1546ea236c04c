/*
 * Turns the command line into a PlayerOptions and holds the texts of --help and --list-keys.
 * parsePlayerOptions walks argv once, looks each option up in kOptionTable and calls the row's
 * function, which checks the value and stores it. A failure travels back as false with a message
 * in `error`; nothing here prints or exits. Rules that tie two options together are tested after
 * the walk, so the order in which the options were given does not matter to them.
 */
#include "app/options.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kvplay {
namespace {

// S with up to two decimals: "1", "2.5", "0.25".
bool parseSeconds(const char* text, int& hundredths) {
    // Works in whole hundredths with integers, so no rounding error can enter: "2.5" becomes 2 *
    // 100 + 50 = 250.
    long whole = 0;
    int fraction = 0, digits = 0;
    const char* c = text;
    // A digit has to come first, which refuses an empty text, "-1" and ".5".
    if (*c < '0' || *c > '9') return false;
    for (; *c >= '0' && *c <= '9'; ++c) {
        whole = whole * 10 + (*c - '0');
        // Tested after every digit, so `whole` cannot overflow however long the text is. The limit
        // is on the whole seconds alone: "86400.99" still passes.
        if (whole > 86400) return false;
    }
    if (*c == '.') {
        for (++c; *c >= '0' && *c <= '9'; ++c) {
            // Digits after the second are read but dropped, not rounded: "1.239" gives 123
            // hundredths.
            if (digits < 2) fraction = fraction * 10 + (*c - '0');
            ++digits;
        }
        // A point needs a digit after it, so "2." is refused.
        if (digits == 0) return false;
        // A single digit means tenths: the 5 of "2.5" has to become 50 hundredths.
        if (digits == 1) fraction *= 10;
    }
    // Anything left over, such as the "s" of "5s" or a second point, fails before `hundredths` is
    // touched.
    if (*c != '\0') return false;
    hundredths = static_cast<int>(whole * 100 + fraction);
    return true;
}

bool parseStart(const char* text, pc::DateTime& start) {
    int year, month, day, hour, minute, second;
    char tail;
    // The result is 6 only when all six numbers were read and nothing follows them; one more
    // character would fill `tail` and make it 7. The widths are upper limits, so
    // "2026-1-5T9:00:00" is accepted too.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
        return false;
    // The month's range is tested before daysInMonth is called with it, so keep this order. The
    // lower bounds of the time are needed because %2d also reads a sign: "-1" would arrive as hour
    // -1.
    if (year < 1980 || year > 9999 || month < 1 || month > 12 || day < 1 || day > pc::daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    start = pc::DateTime{year, month, day, hour, minute, second, 0};
    return true;
}

// One of a few words, each standing for a value.
template <typename T>
struct Word {
    const char* word;
    T value;
};

// The length N comes from the array itself, so a table needs no count or end mark. Words must
// match exactly, case included. When none does, `target` keeps its value and the message reads
// like "unknown host 'x'".
template <typename T, std::size_t N>
bool choose(const char* value, const Word<T> (&words)[N], T& target, const char* what, std::string& error) {
    // The comma expression stores the value and then yields true as the result of the function.
    for (const auto& w : words)
        if (std::strcmp(value, w.word) == 0) return target = w.value, true;
    error = std::string("unknown ") + what + " '" + value + "'";
    return false;
}

// The result is false in every case, so a caller can write `return fail(...)`, or put it after ||
// where it runs only when the parse before it failed.
bool fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// One row per option: its long name, its short letter (0 for none), whether it
// takes a value (--name=VALUE or --name VALUE), and what it does. A new option
// is one more row.
// A value is optional only in the --name=VALUE form.
enum Value : std::uint8_t { kNoValue, kValue, kOptionalValue };
using Apply = bool (*)(PlayerOptions& options, const char* value, std::string& error);
struct OptionRow {
    const char* name;
    char letter;
    Value takesValue;
    // A plain function pointer is enough because the table's lambdas capture nothing. `value` is
    // "" and not null when the option came without one.
    Apply apply;
};

// A row's `return o.x = v, true` stores and then reports success, so such a row cannot fail. Rows
// overwrite what an earlier option stored: after --help --version the action is Version.
constexpr OptionRow kOptionTable[] = {
    {"help", 'h', kNoValue, [](PlayerOptions& o, const char*, std::string&) { return o.action = Action::Help, true; }},
    {"version", 'V', kNoValue,
     [](PlayerOptions& o, const char*, std::string&) { return o.action = Action::Version, true; }},
    {"list-keys", 0, kNoValue,
     [](PlayerOptions& o, const char*, std::string&) { return o.action = Action::ListKeys, true; }},
    {"booklet", 0, kNoValue,
     [](PlayerOptions& o, const char*, std::string&) { return o.action = Action::Booklet, true; }},
    {"open", 0, kNoValue, [](PlayerOptions& o, const char*, std::string&) { return o.openBooklet = true, true; }},
    {"host", 0, kValue,
     [](PlayerOptions& o, const char* v, std::string& e) {
         static constexpr Word<HostKind> words[] = {
             {"window", HostKind::Window}, {"terminal", HostKind::Terminal}, {"headless", HostKind::Headless}};
         return choose(v, words, o.host, "host", e);
     }},
    {"screens", 0, kValue, [](PlayerOptions& o, const char* v, std::string&) { return o.screens = v, true; }},
    {"clock", 0, kValue,
     [](PlayerOptions& o, const char* v, std::string& e) {
         // "real" stores false instead of doing nothing, so a later --clock=real undoes an earlier
         // --clock=virtual.
         static constexpr Word<bool> words[] = {{"virtual", true}, {"real", false}};
         return choose(v, words, o.virtualClock, "clock", e);
     }},
    {"key-seconds", 0, kValue,
     [](PlayerOptions& o, const char* v, std::string& e) {
         // parseSeconds leaves keyHundredths alone when it fails, and only then does fail run and
         // write the message.
         return parseSeconds(v, o.keyHundredths) || fail(e, std::string("bad number of seconds '") + v + "'");
     }},
    {"start", 0, kValue,
     [](PlayerOptions& o, const char* v, std::string& e) {
         return parseStart(v, o.start) || fail(e, std::string("bad start time '") + v + "'");
     }},
    {"printer", 0, kValue, [](PlayerOptions& o, const char* v, std::string&) { return o.printer = v, true; }},
    {"redraw", 0, kValue,
     [](PlayerOptions& o, const char* v, std::string& e) {
         static constexpr Word<bool> words[] = {{"full", true}, {"changes", false}};
         return choose(v, words, o.fullRedraw, "redraw", e);
     }},
    {"journal", 0, kValue, [](PlayerOptions& o, const char* v, std::string&) { return o.journal = v, true; }},
    {"no-journal", 0, kNoValue, [](PlayerOptions& o, const char*, std::string&) { return o.noJournal = true, true; }},
    {"resume", 0, kOptionalValue,
     [](PlayerOptions& o, const char* v, std::string&) { return o.resume = true, o.resumeFrom = v, true; }},
    {"sessions", 0, kNoValue, [](PlayerOptions& o, const char*, std::string&) { return o.listSessions = true, true; }},
    {"verbose", 0, kNoValue, [](PlayerOptions& o, const char*, std::string&) { return o.verbose = true, true; }},
};

// `name` may run on into "=VALUE", so it is compared by length and not up to its end. The lengths
// must be equal too: strncmp alone would let "--re" match "redraw". Options therefore cannot be
// shortened.
const OptionRow* findLong(const char* name, std::size_t length) {
    for (const auto& row : kOptionTable)
        if (std::strlen(row.name) == length && std::strncmp(row.name, name, length) == 0) return &row;
    return nullptr;
}

const OptionRow* findShort(char letter) {
    // A letter of 0 marks a row that has no short form and must not match.
    for (const auto& row : kOptionTable)
        if (row.letter != 0 && row.letter == letter) return &row;
    return nullptr;
}

}  // namespace

// A string literal, so the pointer stays valid for the whole run and nobody frees it. Nothing ties
// the text to kOptionTable: a new row needs its lines here as well. The --report lines have no row
// there, because runReport parses that command line itself.
const char* usageText() {
    return "Usage: kvplay [OPTION]... [BASE]\n"
           "Play the course whose files are BASE.CFG, BASE.FRM and BASE.IND. BASE may\n"
           "carry a directory (build/KV12/KV12) or be the folder that holds the course\n"
           "(build/KV12). With no BASE, play the course that came with kvplay.\n"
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
           "  --resume[=FILE|N]     replay the journal of an unfinished session, unseen,\n"
           "                        and go on from where it stopped: the one at the\n"
           "                        journal's place, else the newest one kept aside;\n"
           "                        FILE names a journal, N a session of --sessions\n"
           "  --sessions            list the unfinished sessions kept, newest first\n"
           "  --verbose             let the libraries behind the window (display, sound)\n"
           "                        print their own messages on standard error\n"
           "  --booklet             show where the printable test booklet is\n"
           "  --open                with --booklet: open it in the desktop's browser\n"
           "  --report=DIR [JOURNAL]...\n"
           "                        write the score report of the journals (with none,\n"
           "                        the finished ones in the data folder) as\n"
           "                        DIR/index.html, DIR/answers.csv and DIR/items.csv\n"
           "  --list-keys           show the keys of the course and of each host\n"
           "  -h, --help            show this help\n"
           "  -V, --version         show the version\n"
           "  --                    end of the options: what follows is BASE\n"
           "\n"
           "The terminal needs 80 x 25 to show the whole screen. In 80 x 24 the player\n"
           "hides a blank top or bottom row (when both hold text, the rows around the\n"
           "cursor stay and the hidden side is marked); in less it shows a notice until\n"
           "the terminal is enlarged, and F10, Esc 0 or Ctrl-C end the program.\n"
           "\n"
           "Keys:\n"
           "  F10            end the program, at any time; the test is kept, and the\n"
           "                 next kvplay offers it back\n"
           "  F4             hand in the section of the timed test; end a review or\n"
           "                 the practice\n"
           "  Space bar      on the answer sheet: move the pointer ^ to the next letter\n"
           "                 (ENTER then marks it); T and ENTER show the minutes left\n"
           "  Esc, digit     Esc 1 to Esc 9 are F1 to F9, Esc 0 is F10, for terminals\n"
           "                 that keep the function keys for themselves\n"
           "  Alt+Enter      window: full screen on and off\n"
           "Headless, the keys are the raw bytes of standard input: ENTER is 13 and an\n"
           "extended key is 0 then its scan code (F1 to F10 are 59 to 68). kvplay\n"
           "--list-keys tells more.\n"
           "\n"
           "Exit status: 1 after the main menu's exit, 0 after F10, 2 when a course file\n"
           "cannot be opened, the command line is wrong or a journal cannot be used, 3\n"
           "when standard input ends while the course waits for a key.\n";
}

// Repeats keys that usageText also lists, so a change to a key belongs in both. The scan codes
// count up from F1 at 59, which puts F4 at 59 + 3 = 62.
const char* keysText() {
    return "The course, in every host:\n"
           "  digits, ENTER  a menu choice, a question number; ENTER ends every entry\n"
           "  A to E         an answer (on the answer sheet: its circle is filled)\n"
           "  Space bar      on the answer sheet: move the pointer ^ under the next\n"
           "                 letter; ENTER marks the letter at the pointer\n"
           "  T, ENTER       on the answer sheet: show or hide the minutes left\n"
           "  F4             hand in the section of the timed test; end a review or\n"
           "                 the practice\n"
           "  F10            end the program, at any time (the test is kept: kvplay\n"
           "                 offers it back, kvplay --resume goes on with it)\n"
           "\n"
           "The terminal:\n"
           "  Esc 1 .. Esc 9 F1 to F9, and Esc 0 is F10, for terminals that keep the\n"
           "                 function keys for themselves; Alt and a digit in many\n"
           "  Esc Esc        one Esc at once (a lone Esc goes on after a second)\n"
           "  Ctrl-C         end at once\n"
           "  size           80 x 25 shows all; 80 x 24 hides a blank top or bottom\n"
           "                 row; smaller shows a notice: F10, Esc 0 or Ctrl-C quit\n"
           "\n"
           "The window:\n"
           "  Esc and digit  as in the terminal\n"
           "  Alt+Enter      full screen on and off\n"
           "  closing it     ends the program as F10 does\n"
           "\n"
           "Headless (standard input, byte by byte):\n"
           "  13             ENTER\n"
           "  0 then N       an extended key of scan code N: F1 to F10 are 59 to 68\n"
           "                 (F4 is 0 62, F10 is 0 68)\n"
           "  end of input   the run ends with status 3 at the next wait for a key\n";
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    PlayerOptions all;
    const bool parsed = parsePlayerOptions(argc, argv, all, error);
    // The assignment copies just the Options part of `all`; resumeFrom and listSessions are
    // dropped here. It also happens after a failed parse, so the caller then has whatever was
    // applied before the error.
    options = all;
    return parsed;
}

// Each option is applied as soon as it is met, so after a failure `options` already holds those
// that came before the bad one.
bool parsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error) {
    bool optionsEnded = false, haveBase = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // arg[1] is looked at only once arg[0] is known to be '-', which keeps the test inside the
        // string. An empty argument has no '-' and so counts as BASE.
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {  // a lone "-" is a name, as elsewhere
            // A flag of its own is needed because BASE itself may be an empty argument, which
            // options.base could not tell from none.
            if (haveBase)
                return fail(error,
                            std::string("unexpected argument '") + arg + "' (BASE is already '" + options.base + "')");
            options.base = arg;
            haveBase = true;
            continue;
        }
        // Has to come before the search for a long option, where "--" would be an empty name and
        // be refused.
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        const OptionRow* row = nullptr;
        const char* value = nullptr;
        std::string shown;
        if (arg[1] == '-') {
            const char* name = arg + 2;
            const char* equals = std::strchr(name, '=');
            // The name ends at the first '=', so a value may hold more of them: --journal=a=b
            // gives the name "journal" and the value "a=b".
            const std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
            row = findLong(name, length);
            // Messages show the name alone, without the value that followed it.
            shown = std::string("--").append(name, length);
            if (row == nullptr) return fail(error, "unknown option '" + shown + "'");
            if (equals != nullptr) {
                // An '=' is enough to fail here, even with nothing after it: "--help=" is refused.
                if (row->takesValue == kNoValue) return fail(error, "option '" + shown + "' takes no value");
                value = equals + 1;
            }
        } else {
            // Short options cannot be joined: in "-hV" arg[2] is not the end, so the whole
            // argument is unknown.
            row = arg[2] == '\0' ? findShort(arg[1]) : nullptr;
            shown = arg;
            if (row == nullptr) return fail(error, "unknown option '" + shown + "'");
        }
        // An option with an optional value does not reach for the next argument: in "--resume
        // KV12" the KV12 stays BASE.
        if (row->takesValue == kValue && value == nullptr) {
            if (i + 1 >= argc) return fail(error, "option '" + shown + "' needs a value");
            // The next argument is taken whatever it looks like, so "--printer --verbose" names a
            // file "--verbose". Moving `i` on keeps it from being parsed again.
            value = argv[++i];
        }
        // Refuses an empty value that was written out, such as "--resume=". Plain --resume has a
        // null value and passes, so an empty resumeFrom can only mean the plain form.
        if (row->takesValue != kNoValue && value != nullptr && *value == '\0')
            return fail(error, "option '" + shown + "' needs a value");
        // Several rows assign the value to a std::string, which must not be given a null pointer.
        if (!row->apply(options, value != nullptr ? value : "", error)) return false;
    }
    // Looks at the action that was left at the end: "--open --booklet" passes, but "--booklet
    // --open --help" fails because --help replaced the action.
    if (options.openBooklet && options.action != Action::Booklet)
        return fail(error, "option '--open' goes with '--booklet'");
    if (options.noJournal && options.resume)
        return fail(error, "--resume needs the journal that --no-journal turns off");
    // Plain --resume together with --journal is allowed, since resumeFrom is empty then and only
    // one journal is named.
    if (!options.resumeFrom.empty() && !options.journal.empty())
        return fail(error, "--resume=" + options.resumeFrom + " and --journal name two journals: name one");
    if (options.noJournal && !options.journal.empty())
        return fail(error, "--journal and --no-journal contradict each other");
    return true;
}

}  // namespace kvplay
