// kvplay: plays the KV12 course on the emulated PC, in a window, in a terminal
// or headless.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <signal.h>
#include <sys/stat.h>

#include "course/course.h"
#include "runtime/startup.h"
#include "hosts/headless_host.h"
#include "app/options.h"
#ifdef KV_HAVE_TERMINAL_HOST
#include "hosts/terminal_host.h"
#endif
#include "app/version.h"
#ifdef KV_HAVE_WINDOW_HOST
#include "hosts/window_loader.h"
#endif
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/journal_file.h"

int main(int argc, char** argv) {
    kvplay::Options options;
    std::string error;
    if (!kvplay::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kvplay: %s\n%s", error.c_str(), kvplay::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(kvplay::usageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(kvplay::kVersion);
        return 0;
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
    if (!options.screens.empty()) {
        struct stat info;
        if (::stat(options.screens.c_str(), &info) != 0 && ::mkdir(options.screens.c_str(), 0777) != 0) {
            std::fprintf(stderr, "kvplay: cannot make the screens directory %s\n", options.screens.c_str());
            return 2;
        }
    }

    // The journal of keys and clock readings, from which --resume brings an
    // interrupted run back. Opened before the host starts, so that its lines
    // reach standard error as they are; begun once the host is in place.
    bool journal = false;
    if (!options.base.empty() && !options.noJournal &&
        (options.resume || !options.journal.empty() ||
         !(kind == kvplay::HostKind::Headless && options.virtualClock))) {
        pc::JournalIdentity identity;
        std::string problem;
        pc::JournalFileRequest request;
        request.named = !options.journal.empty();
        request.resume = options.resume;
        request.resumeHint = "kvplay --resume --journal=%s " + options.base;
        const std::string directory = pc::journalDirectory();
        auto say = [](const std::string& line) { std::fprintf(stderr, "kvplay: %s\n", line.c_str()); };
        if (!pc::courseIdentity(options.base, kvplay::kVersion, identity, problem)) {
            // A course file that cannot be read: start-up says so and ends the run.
            if (options.resume) return say(problem), 2;
        } else if (!request.named && directory.empty()) {
            problem = "neither XDG_DATA_HOME nor HOME names a directory for the journal";
            if (options.resume) return say(problem), 2;
            say("no journal is kept: " + problem);
        } else {
            request.path = request.named ? options.journal : pc::sessionJournalPath(directory, identity.course);
            const pc::JournalFileResult opened = pc::openJournalFile(request, identity, problem);
            if (opened == pc::JournalFileResult::Refused) return say(problem), 2;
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
        if (host == nullptr && chosenByDefault) kind = interactive ? kvplay::HostKind::Terminal : kvplay::HostKind::Headless;
    }
    if (host == nullptr && kind == kvplay::HostKind::Terminal) {
#ifdef KV_HAVE_TERMINAL_HOST
        static kvplay::TerminalHost terminal(options);
        if (terminal.open(why)) host = &terminal;
#else
        why = "the terminal host is not part of this build (ncursesw was missing)";
#endif
        if (host == nullptr && chosenByDefault) kind = kvplay::HostKind::Headless;
    }
    if (host == nullptr && kind == kvplay::HostKind::Headless) {
        static kvplay::HeadlessHost headless(options.screens, options.keyHundredths);
        host = &headless;
    }
    if (host == nullptr) {
        std::fprintf(stderr, "kvplay: %s\n", why.c_str());
        return 2;
    }
    pc::setHost(*host);
    if (options.virtualClock) pc::useVirtualClock(options.start);
    pc::setPrinterPath(options.printer.c_str());
    if (journal) {
        std::string problem;
        if (!pc::beginJournalFile(pc::clockNow(), problem)) std::fprintf(stderr, "kvplay: %s\n", problem.c_str());
    }

    kv::startUp(options.base.c_str(), course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
