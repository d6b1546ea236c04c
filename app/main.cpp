// kvplay: plays the KV12 course on the emulated PC, in a window, in a terminal
// or headless.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/booklet.h"
#include "app/host_choice.h"
#include "app/journal_setup.h"
#include "app/live_clock.h"
#include "app/locations.h"
#include "app/options.h"
#include "app/report_command.h"
#include "app/version.h"
#include "course/course.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "runtime/startup.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kGoOn = -1;

void say(const std::string& line) { std::fprintf(stderr, "kvplay: %s\n", line.c_str()); }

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

// The answers that need no course: -1 when the course is to be played.
int answerAndStop(const kvplay::PlayerOptions& options) {
    switch (options.action) {
        case kvplay::Action::Help: std::fputs(kvplay::usageText(), stdout); return 0;
        case kvplay::Action::Version: std::puts(kvplay::kVersion); return 0;
        case kvplay::Action::ListKeys: std::fputs(kvplay::keysText(), stdout); return 0;
        case kvplay::Action::Booklet: return kvplay::showBooklet(options);
        case kvplay::Action::Play: break;
    }
    return kGoOn;
}

// The course's files are opened before any host: a course that cannot be
// played says so in the shell it was started from, with no window or
// alternate screen flashing up and going. The run-time's message goes to
// standard output as it always has; a terminal gets the line ended, so the
// prompt does not stick to it.
int openCourseFiles(const kvplay::CourseChoice& course) {
    const char* failed = nullptr;
    if (kv::openCourse(course.base.c_str(), &failed)) return kGoOn;
    if (::isatty(STDOUT_FILENO)) pc::writeStandardOutput("\n");
    say(kvplay::openFailureAdvice(course, failed));
    return kv::kExitOpenFailed;
}

int makeScreensFolder(const std::string& folder) {
    struct stat info;
    if (folder.empty() || ::stat(folder.c_str(), &info) == 0 || ::mkdir(folder.c_str(), 0777) == 0) return kGoOn;
    say("cannot make the screens directory " + folder);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // The report's arguments are journals, not a course to play.
    if (kvplay::reportRequested(argc, argv)) return kvplay::runReport(argc, argv, course::courseMain);
    kvplay::PlayerOptions options;
    std::string error;
    if (!kvplay::parsePlayerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kvplay: %s\n%s", error.c_str(), kvplay::kTryHelp);
        return kExitUsage;
    }
    if (const int status = answerAndStop(options); status != kGoOn) return status;

    const kvplay::CourseChoice course = kvplay::chooseCourse(options.base);
    if (const int status = openCourseFiles(course); status != kGoOn) return status;
    if (options.listSessions) return kvplay::listKeptSessions(course);
    setPrinter(options.printer);
    if (const int status = makeScreensFolder(options.screens); status != kGoOn) return status;

    // A reader that went away must not kill the run with a signal, nor a file
    // size limit: the journal then stops with its reason and the run goes on.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);

    // The journal of keys and clock readings, from which an unfinished
    // session is taken up again: opened before the host starts, begun once
    // the host is in place.
    kvplay::HostKind kind = kvplay::chooseHostKind(options);
    static kvplay::JournalPlan journal;
    if (const int status = kvplay::openRunJournal(options, course, kind, journal); status != kGoOn) return status;

    std::string why;
    pc::Host* host = kvplay::openHost(options, kind, why);
    if (host == nullptr) {
        kvplay::sayJournalNoticesNow();
        say(why);
        return kExitUsage;
    }
    journal.sayAtOnce = kind == kvplay::HostKind::Headless;
    pc::setHost(*host);
    if (options.virtualClock) pc::useVirtualClock(options.start);
    // The time left of a timed section, beside the screen (a title, a row).
    kvplay::installLiveClock();

    // Registered after the hosts above were made, so they run at the exit
    // after the host has put the terminal back and before the host goes. A
    // headless run's printer file is its caller's own, read by the script
    // that named it; the line is for the person who watched the screen.
    // The journal's lines come last (handlers run in the reverse order).
    kvplay::sayJournalNoticesAtEnd(kind, journal);
    printerShown = options.printer;
    if (kind != kvplay::HostKind::Headless) std::atexit(reportPrinting);
    if (const int status = kvplay::beginRunJournal(journal); status != kGoOn) pc::endProgram(status);
    kv::runCourse(course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
