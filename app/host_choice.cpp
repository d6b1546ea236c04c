#include "app/host_choice.h"

#include <unistd.h>

#include "hosts/headless_host.h"
#ifdef KV_HAVE_TERMINAL_HOST
#include "hosts/terminal/host.h"
#endif
#ifdef KV_HAVE_WINDOW_HOST
#include "hosts/window/loader.h"
#endif

namespace kvplay {
namespace {

bool interactive() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

pc::Host* openWindow([[maybe_unused]] const Options& options, std::string& why) {
#ifdef KV_HAVE_WINDOW_HOST
    return openWindowHost(options, why);
#else
    why = "the window host is not part of this build (SDL2 was missing)";
    return nullptr;
#endif
}

pc::Host* openTerminal([[maybe_unused]] const Options& options, std::string& why) {
#ifdef KV_HAVE_TERMINAL_HOST
    static TerminalHost terminal(options);
    return terminal.open(why) ? &terminal : nullptr;
#else
    why = "the terminal host is not part of this build (ncursesw was missing)";
    return nullptr;
#endif
}

}  // namespace

HostKind chooseHostKind(const Options& options) {
    if (options.host != HostKind::Default) return options.host;
    HostKind kind = HostKind::Headless;
#ifdef KV_HAVE_TERMINAL_HOST
    if (interactive()) kind = HostKind::Terminal;
#endif
#ifdef KV_HAVE_WINDOW_HOST
    if (::isatty(STDIN_FILENO) && windowDisplayAvailable()) kind = HostKind::Window;
#endif
    return kind;
}

pc::Host* openHost(const Options& options, HostKind& kind, std::string& why) {
    const bool chosenByDefault = options.host == HostKind::Default;
    pc::Host* host = nullptr;
    if (kind == HostKind::Window) {
        host = openWindow(options, why);
        // A display that is set but unreachable, say.
        if (host == nullptr && chosenByDefault) kind = interactive() ? HostKind::Terminal : HostKind::Headless;
    }
    if (host == nullptr && kind == HostKind::Terminal) {
        host = openTerminal(options, why);
        // The terminal is only chosen when standard input is one: playing
        // headless there would read the student's keys with nothing shown, so a
        // terminal that cannot show the course is said, not worked around.
        if (host == nullptr && chosenByDefault && !interactive()) kind = HostKind::Headless;
    }
    if (host == nullptr && kind == HostKind::Headless) {
        static HeadlessHost headless(options.screens, options.keyHundredths);
        host = &headless;
    }
    return host;
}

}  // namespace kvplay
