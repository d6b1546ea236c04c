// kvplay: plays the KV12 course on the emulated PC, in a window, in a terminal
// or headless.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/locations.h"
#include "app/options.h"
#include "app/report_command.h"
#include "app/version.h"
#include "course/course.h"
#include "hosts/headless_host.h"
#include "runtime/startup.h"
#ifdef KV_HAVE_TERMINAL_HOST
#include "hosts/terminal/host.h"
#endif
#ifdef KV_HAVE_WINDOW_HOST
#include "hosts/window/loader.h"
#endif
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/journal_file.h"
#include "platform/printer.h"
#include "platform/process.h"

extern char** environ;

namespace {

constexpr int kExitUsage = 2;

void say(const std::string& line) { std::fprintf(stderr, "kvplay: %s\n", line.c_str()); }

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// --booklet [--open]: the path on standard output; opened by the desktop's
// own opener, as a separate program with the path as its one argument.
int showBooklet(const kvplay::Options& options) {
    std::string looked;
    const std::string path = kvplay::findBooklet(kvplay::chooseCourse(options.base), looked);
    if (path.empty()) {
        say("the booklet is not there: looked for " + looked);
        return kExitUsage;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    if (!options.openBooklet) return 0;
    if (!displayAvailable()) {
        say("no display to open the booklet on: open the file above in a browser");
        return kExitUsage;
    }
    std::string program = "xdg-open", argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        say("cannot open the booklet: xdg-open was not found (Debian package xdg-utils); open the file above in "
            "a browser");
        return kExitUsage;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    say("xdg-open could not open the booklet: open the file above in a browser");
    return kExitUsage;
}

// A printer file the system could not create turns printing off: say so once
// now, not at every print.
void setPrinter(const std::string& path) {
    std::string tooLong;
    if (path.size() >= PATH_MAX)
        tooLong = std::to_string(path.size()) + " bytes, at most " + std::to_string(PATH_MAX - 1);
    for (std::size_t start = 0; tooLong.empty() && start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end - start > NAME_MAX)
            tooLong = "a name in it has " + std::to_string(end - start) + " bytes, at most " + std::to_string(NAME_MAX);
        start = end + 1;
    }
    pc::setPrinterPath(tooLong.empty() ? path.c_str() : "");
    if (tooLong.empty() && pc::printerPath()[0] == '\0') tooLong = std::to_string(path.size()) + " bytes";
    if (!tooLong.empty()) say("the printer file name is too long for the system (" + tooLong + "): printing is off");
}

// At the end of a run that printed: how much went where, once the host has
// given the terminal back.
std::string printerShown;
void reportPrinting() {
    const int screens = pc::printedScreens(), pictures = pc::printedPictures();
    if (screens == 0) return;
    std::string line =
        "printed " + std::to_string(screens) + (screens == 1 ? " screen" : " screens") + " to " + printerShown;
    if (pictures > 0)
        line += " (and " + std::to_string(pictures) + (pictures == 1 ? " picture" : " pictures") + " beside it)";
    say(line);
}

}  // namespace

int main(int argc, char** argv) {
    if (kvplay::reportRequested(argc, argv)) return kvplay::runReport(argc, argv, course::courseMain);
    kvplay::Options options;
    std::string error;
    if (!kvplay::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kvplay: %s\n%s", error.c_str(), kvplay::kTryHelp);
        return kExitUsage;
    }
    switch (options.action) {
        case kvplay::Action::Help: std::fputs(kvplay::usageText(), stdout); return 0;
        case kvplay::Action::Version: std::puts(kvplay::kVersion); return 0;
        case kvplay::Action::ListKeys: std::fputs(kvplay::keysText(), stdout); return 0;
        case kvplay::Action::Booklet: return showBooklet(options);
        case kvplay::Action::Play: break;
    }

    // The course's files are opened before any host: a course that cannot be
    // played says so in the shell it was started from, with no window or
    // alternate screen flashing up and going. The run-time's message goes to
    // standard output as it always has; a terminal gets the line ended, so the
    // prompt does not stick to it.
    const kvplay::CourseChoice course = kvplay::chooseCourse(options.base);
    const char* failed = nullptr;
    if (!kv::openCourse(course.base.c_str(), &failed)) {
        if (::isatty(STDOUT_FILENO)) pc::writeStandardOutput("\n");
        say(kvplay::openFailureAdvice(course, failed));
        return kv::kExitOpenFailed;
    }
    setPrinter(options.printer);
    if (!options.screens.empty()) {
        struct stat info;
        if (::stat(options.screens.c_str(), &info) != 0 && ::mkdir(options.screens.c_str(), 0777) != 0) {
            say("cannot make the screens directory " + options.screens);
            return kExitUsage;
        }
    }

    [[maybe_unused]] const bool interactive = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    kvplay::HostKind kind = options.host;
    if (kind == kvplay::HostKind::Default) {
        kind = kvplay::HostKind::Headless;
#ifdef KV_HAVE_TERMINAL_HOST
        if (interactive) kind = kvplay::HostKind::Terminal;
#endif
#ifdef KV_HAVE_WINDOW_HOST
        if (::isatty(STDIN_FILENO) && kvplay::windowDisplayAvailable()) kind = kvplay::HostKind::Window;
#endif
    }

    // The journal of keys and clock readings, from which --resume brings an
    // interrupted run back. Opened before the host starts, so that its lines
    // reach standard error as they are; begun once the host is in place.
    bool journal = false;
    if (!options.noJournal &&
        (options.resume || !options.journal.empty() || !(kind == kvplay::HostKind::Headless && options.virtualClock))) {
        pc::JournalIdentity identity;
        std::string problem;
        pc::JournalFileRequest request;
        request.named = !options.journal.empty();
        request.resume = options.resume;
        request.resumeHint = "kvplay --resume --journal=%s " + course.base;
        const std::string directory = pc::journalDirectory();
        if (!pc::courseIdentity(course.base, kvplay::kVersion, identity, problem)) {
            if (options.resume) return say(problem), kExitUsage;
            say("no journal is kept: " + problem);
        } else if (!request.named && directory.empty()) {
            problem = "neither XDG_DATA_HOME nor HOME names a directory for the journal";
            if (options.resume) return say(problem), kExitUsage;
            say("no journal is kept: " + problem);
        } else {
            request.path = request.named ? options.journal : pc::sessionJournalPath(directory, identity.course);
            const pc::JournalFileResult opened = pc::openJournalFile(request, identity, problem);
            if (opened == pc::JournalFileResult::Refused) return say(problem), kExitUsage;
            if (opened == pc::JournalFileResult::NotKept) say(problem);
            journal = opened == pc::JournalFileResult::Opened;
        }
    }

    // A reader that went away must not kill the run with a signal.
    ::signal(SIGPIPE, SIG_IGN);
    // A host chosen by default that cannot open (a display that is set but
    // unreachable, say) gives way to the next one; one asked for by name does not.
    const bool chosenByDefault = options.host == kvplay::HostKind::Default;
    pc::Host* host = nullptr;
    std::string why;
    if (kind == kvplay::HostKind::Window) {
#ifdef KV_HAVE_WINDOW_HOST
        host = kvplay::openWindowHost(options, why);
#else
        why = "the window host is not part of this build (SDL2 was missing)";
#endif
        if (host == nullptr && chosenByDefault)
            kind = interactive ? kvplay::HostKind::Terminal : kvplay::HostKind::Headless;
    }
    if (host == nullptr && kind == kvplay::HostKind::Terminal) {
#ifdef KV_HAVE_TERMINAL_HOST
        static kvplay::TerminalHost terminal(options);
        if (terminal.open(why)) host = &terminal;
#else
        why = "the terminal host is not part of this build (ncursesw was missing)";
#endif
        // The terminal is only chosen when standard input is one: playing
        // headless there would read the student's keys with nothing shown, so a
        // terminal that cannot show the course is said, not worked around.
        if (host == nullptr && chosenByDefault && !interactive) kind = kvplay::HostKind::Headless;
    }
    if (host == nullptr && kind == kvplay::HostKind::Headless) {
        static kvplay::HeadlessHost headless(options.screens, options.keyHundredths);
        host = &headless;
    }
    if (host == nullptr) {
        say(why);
        return kExitUsage;
    }
    pc::setHost(*host);
    if (options.virtualClock) pc::useVirtualClock(options.start);
    if (journal) {
        std::string problem;
        if (!pc::beginJournalFile(pc::clockNow(), problem)) say(problem);
    }

    // Registered after the hosts above were made, so it runs at the exit after
    // the host has put the terminal back and before the host goes. A headless
    // run's printer file is its caller's own, read by the script that named
    // it; the line is for the person who watched the screen.
    printerShown = options.printer;
    if (kind != kvplay::HostKind::Headless) std::atexit(reportPrinting);
    kv::runCourse(course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
