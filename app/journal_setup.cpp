/*
 * Carries a run's journal through three calls that share the plan and this namespace's globals.
 * openRunJournal picks the file and fills the plan before a host exists, sayJournalNoticesAtEnd
 * registers the exit and signal notices, and beginRunJournal puts the offer and starts the
 * journal. The order matters: the signal handlers wrap those an opened host has installed, and the
 * kept-test line reads the plan pointer set by the second call. A refusal ends the run with status
 * 2, while a journal that merely cannot be kept is reported and the run goes on.
 */
#include "app/journal_setup.h"

#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/offer_screen.h"
#include "app/version.h"
#include "platform/io.h"
#include "platform/journal.h"
#include "platform/journal_file.h"
#include "platform/status.h"

namespace kvplay {
namespace {

constexpr int kExitUsage = 2;
// Not 0, which is a status of its own: quitting at the offer ends the run with 0.
constexpr int kGoOn = -1;

// Filled by pc::courseIdentity in openRunJournal and listKeptSessions. The helpers below read it,
// so they may run only after that call has succeeded.
pc::JournalIdentity theIdentity;
std::vector<std::string> laterNotices;
// The caller's own plan, not a copy: what beginRunJournal changes later is seen at exit, so the
// plan must outlive the exit handlers (main keeps it static).
const JournalPlan* thePlan = nullptr;
HostKind theKind = HostKind::Headless;

void say(const std::string& line) { std::fprintf(stderr, "kvplay: %s\n", line.c_str()); }

// The journal cannot be used: its one line, and the status that ends the run.
int refuse(const std::string& line) {
    say(line);
    return kExitUsage;
}

// Tells a session number from a file name: "12" is a number, "./12" and "" are not.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the file at `path` holds a session to go on with.
bool holdsSession(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string ignored;
    if (!pc::readJournalFile(path, bytes, ignored)) return false;
    const pc::JournalCheck check = pc::checkJournal(bytes.data(), bytes.size(), theIdentity);
    // A journal without a single key is passed over even when it could be resumed, as it holds no
    // work to go on with.
    return check.state == pc::JournalState::Resumable && check.keys > 0;
}

std::string withBase(std::string command, const CourseChoice& course) {
    if (!course.given.empty()) command += " " + course.given;
    return command;
}

// The journal --resume takes: --resume=FILE, --resume=N of --sessions, the
// one named by --journal, the one at the default place, else the newest kept
// aside. Returns "" with `problem` set when there is none to take.
std::string resumePath(const PlayerOptions& options, const std::string& directory, bool& named, std::string& notice,
                       std::string& problem) {
    named = false;
    if (allDigits(options.resumeFrom)) {
        const std::vector<pc::KeptSession> sessions = pc::keptSessions(directory, theIdentity);
        // A number too large for long becomes LONG_MAX, which the range check turns away like "0".
        // With three sessions, 1 to 3 are taken, and 3 reads index 2.
        const long n = std::strtol(options.resumeFrom.c_str(), nullptr, 10);
        if (n < 1 || n > static_cast<long>(sessions.size())) {
            problem = "there is no kept session " + options.resumeFrom + " of " + theIdentity.course +
                      " (kvplay --sessions lists them)";
            return "";
        }
        return sessions[static_cast<std::size_t>(n - 1)].path;
    }
    // A file given to --resume goes before one given to --journal. A session number has already
    // been dealt with above, so it goes before both.
    if (!options.resumeFrom.empty() || !options.journal.empty()) {
        named = true;
        return options.resumeFrom.empty() ? options.journal : options.resumeFrom;
    }
    std::string standing = pc::sessionJournalPath(directory, theIdentity.course);
    if (holdsSession(standing)) return standing;
    const std::vector<pc::KeptSession> sessions = pc::keptSessions(directory, theIdentity);
    if (sessions.empty()) return standing;  // its own reason follows
    notice = "going on with the session of " + describeTime(sessions.front().check.started) + " kept in " +
             sessions.front().path;
    return sessions.front().path;
}

// What goes on with the session of `request` later.
std::string resumeCommandFor(const pc::JournalFileRequest& request, const std::string& directory,
                             const CourseChoice& course) {
    // A file /tmp/a with base KV12 gives "kvplay --resume --journal=/tmp/a KV12". This form spells
    // out the base that was opened; the two below add a BASE only when one was typed.
    if (request.named) return "kvplay --resume --journal=" + request.path + " " + course.base;
    if (request.path != pc::sessionJournalPath(directory, theIdentity.course))
        return withBase("kvplay --resume=" + request.path, course);
    return withBase("kvplay --resume", course);
}

// --- the end -------------------------------------------------------------------

std::string keptLine() {
    // Reads thePlan unchecked, so sayJournalNoticesAtEnd must have run before this is called.
    std::string line =
        pc::journalProblem().empty()
            ? "your test is kept; to go on with it: " + thePlan->resumeCommand
            : "your test up to where the journal stopped is kept; to go on from there: " + thePlan->resumeCommand;
    // Only the plain command earns this addition. An offer is made just for the journal at the
    // default place and with a host other than headless, so a run started without options would
    // not offer a session from another file.
    if (theKind != HostKind::Headless && thePlan->resumeCommand.rfind("kvplay --resume", 0) == 0 &&
        thePlan->resumeCommand.find("--journal") == std::string::npos &&
        thePlan->resumeCommand.find("--resume=") == std::string::npos)
        line += " (kvplay alone offers it back)";
    return line;
}

bool testIsKept() {
    // beginRunJournal clears `open` when the student quits at the offer or the journal cannot
    // begin, so the exit adds no second line about the test.
    return thePlan != nullptr && thePlan->open && pc::journalEnd() != pc::JournalEnd::Finished && pc::journalKeys() > 0;
}

volatile sig_atomic_t offerShown = 0;  // the offer is on the screen: the kept test is not begun yet

void atEnd() {
    sayJournalNoticesNow();
    pc::sayJournalProblem();
    if (testIsKept()) say(keptLine());
}

// Written by the signal handler, so made before.
char signalNotice[1024];
// 0 means that there is no notice to write.
std::size_t signalNoticeLength = 0;
// Indexed by signal number; an entry is filled only for a signal that prepareSignalNotice takes
// over.
struct sigaction before[NSIG];

void endBySignal(int signal) {
    const int savedErrno = errno;
    // The terminal host's handler gives the terminal back and raises the
    // signal again: blocked while this handler runs, it ends the process as
    // this handler returns.
    const struct sigaction& previous = before[signal];
    // A handler set with SA_SIGINFO takes three arguments and cannot be called through sa_handler,
    // so it counts as none here.
    const bool handler =
        previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && (previous.sa_flags & SA_SIGINFO) == 0;
    if (handler) previous.sa_handler(signal);
    // While the offer is up the journal is not begun, yet the earlier test is still kept:
    // offerShown lets the notice out in that case too.
    if (((pc::journalRecording() && pc::journalKeys() > 0) || offerShown) && signalNoticeLength > 0) {
        pc::writeAll(STDERR_FILENO, signalNotice, signalNoticeLength);  // safe in a handler
    }
    errno = savedErrno;
    // SA_RESETHAND has already restored the default action, and the signal stays blocked until
    // this handler returns. The raised signal then ends the process, so its parent sees the true
    // cause.
    if (!handler) ::raise(signal);
}

void prepareSignalNotice() {
    const std::string line = "kvplay: " + keptLine() + "\n";
    // A line of 1024 bytes or more is dropped whole, since a resume command cut short would be of
    // no use. No terminator is counted: the handler writes by length.
    signalNoticeLength = line.size() < sizeof signalNotice ? line.size() : 0;
    std::memcpy(signalNotice, line.data(), signalNoticeLength);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        // A signal that is ignored stays ignored, such as SIGHUP under nohup.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        // Saved before the new handler goes in, because the signal may arrive straight after.
        before[signal] = current;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = endBySignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void sayJournalNoticesNow() {
    for (const std::string& line : laterNotices) say(line);
    // Emptied so that a second call, such as the one at exit, repeats nothing.
    laterNotices.clear();
}

// The plan is read at each call, and main sets sayAtOnce again once the host is known. Lines
// queued for a terminal that gave way to headless still wait for the exit.
void sayAboutJournal(const JournalPlan& plan, const std::string& line) {
    if (plan.sayAtOnce)
        say(line);
    else
        laterNotices.push_back(line);
}

int openRunJournal(const PlayerOptions& options, const CourseChoice& course, HostKind kind, JournalPlan& plan) {
    plan = JournalPlan{};
    plan.sayAtOnce = kind == HostKind::Headless;
    const bool resume = options.resume;
    // --resume or a named journal asks for one outright; otherwise only a headless run on the
    // virtual clock goes without. noJournal outweighs them all, even a resume.
    if (options.noJournal ||
        !(resume || !options.journal.empty() || !(kind == HostKind::Headless && options.virtualClock)))
        return kGoOn;
    // Without its identity or a place for it, a resume cannot be, and a new
    // run goes on without a journal.
    std::string problem;
    const std::string directory = pc::journalDirectory();
    // A session number does not name a file: it picks from the list in the journal directory, so
    // that directory is needed.
    const bool named = !options.journal.empty() || (!options.resumeFrom.empty() && !allDigits(options.resumeFrom));
    if (!pc::courseIdentity(course.base, kVersion, theIdentity, problem) || (!named && directory.empty())) {
        if (problem.empty()) problem = "neither XDG_DATA_HOME nor HOME names a directory for the journal";
        if (resume) return refuse(problem);
        sayAboutJournal(plan, "no journal is kept: " + problem);
        return kGoOn;
    }
    pc::JournalFileRequest request;
    request.resume = resume;
    request.resumeHint = "kvplay --resume --journal=%s " + course.base;
    if (resume) {
        std::string notice;
        request.path = resumePath(options, directory, request.named, notice, problem);
        // An empty path comes from a session number outside the list, with `problem` already set.
        if (request.path.empty()) return refuse(problem);
        if (!notice.empty()) sayAboutJournal(plan, notice);
    } else {
        request.named = named;
        request.path = named ? options.journal : pc::sessionJournalPath(directory, theIdentity.course);
        // Only a journal at the default place is offered back, and only where someone can answer;
        // a headless run has nobody to ask.
        request.offer = !named && kind != HostKind::Headless;
    }
    const pc::JournalFileResult opened = pc::openJournalFile(request, theIdentity, problem);
    for (const std::string& line : pc::journalFileNotices()) sayAboutJournal(plan, line);
    if (opened == pc::JournalFileResult::Refused) return refuse(problem);
    // Unlike a refusal, this lets the course run. The warning is set besides the notice because
    // the notice may not be read until the exit.
    if (opened == pc::JournalFileResult::NotKept) {
        sayAboutJournal(plan, problem);
        pc::setJournalWarning("No journal is kept: if the player stops, this test is lost");
        return kGoOn;
    }
    plan.open = true;
    plan.resumeCommand = resumeCommandFor(request, directory, course);
    plan.offered = pc::journalOffered();
    // Summarized now, from the bytes of the waiting session, so that beginRunJournal has it ready
    // for the offer screen.
    if (plan.offered) plan.summary = summarizeSession(course.base, pc::offeredBytes(), theIdentity);
    return kGoOn;
}

// Needs the host in place, since the offer is shown on its screen. Every failure here clears
// plan.open and still returns kGoOn: the course is played without a journal.
int beginRunJournal(JournalPlan& plan) {
    if (!plan.open) return kGoOn;
    std::string problem;
    if (plan.offered) {
        // Headless (a host that gave way to it), keys are a script's: the
        // session is set aside as a headless run always does.
        offerShown = plan.sayAtOnce ? 0 : 1;
        const OfferAnswer answer =
            plan.sayAtOnce ? OfferAnswer::StartAfresh : offerSession(pc::offeredCheck(), plan.summary, pc::clockNow());
        offerShown = 0;
        // The waiting session is left undecided, so it stays kept. Clearing `open` stops the exit
        // handler from saying the same line again.
        if (answer == OfferAnswer::Quit) {
            sayAboutJournal(plan, keptLine());
            plan.open = false;
            return 0;
        }
        // True takes the waiting session up again, false starts afresh. This must come before
        // pc::beginJournalFile, which starts the journal on the outcome.
        if (!pc::decideOffer(answer == OfferAnswer::GoOn, problem)) {
            sayAboutJournal(plan, "no journal is kept: " + problem);
            pc::setJournalWarning("No journal is kept: if the player stops, this test is lost");
            plan.open = false;
            return kGoOn;
        }
        // Asked for again because the decision can bring notices of its own, after those
        // openRunJournal passed on.
        for (const std::string& line : pc::journalFileNotices()) sayAboutJournal(plan, line);
    }
    if (!pc::beginJournalFile(pc::clockNow(), problem)) {
        sayAboutJournal(plan, problem);
        pc::setJournalWarning("No journal is kept: if the player stops, this test is lost");
        plan.open = false;
    }
    return kGoOn;
}

void sayJournalNoticesAtEnd(HostKind kind, const JournalPlan& plan) {
    // Set before prepareSignalNotice, which builds its text from the plan.
    thePlan = &plan;
    theKind = kind;
    // Exit handlers run in reverse order, so those registered after this call speak before the
    // journal's lines.
    std::atexit(atEnd);
    // The text is built now because making strings allocates memory, which a signal handler must
    // not do.
    if (plan.open && kind != HostKind::Window) prepareSignalNotice();
}

int listKeptSessions(const CourseChoice& course) {
    std::string problem;
    // The identity comes first, as pc::keptSessions takes it to pick out this course's sessions.
    if (!pc::courseIdentity(course.base, kVersion, theIdentity, problem)) return refuse(problem);
    const std::string directory = pc::journalDirectory();
    if (directory.empty()) return refuse("neither XDG_DATA_HOME nor HOME names a directory for the journal");
    const std::vector<pc::KeptSession> sessions = pc::keptSessions(directory, theIdentity);
    // Nothing kept is an answer, not an error: it goes to standard output with status 0.
    if (sessions.empty()) {
        std::printf("No unfinished session of %s is kept in %s.\n", theIdentity.course.c_str(), directory.c_str());
        return 0;
    }
    int n = 0;
    for (const pc::KeptSession& session : sessions) {
        std::vector<std::uint8_t> bytes;
        pc::readJournalFile(session.path, bytes, problem);
        const SessionSummary summary = summarizeSession(course.base, bytes, theIdentity);
        // Numbers start at 1 and follow the order of pc::keptSessions, the same list resumePath
        // indexes with N - 1, so the two must keep using one order. The second line gives the
        // path, which --resume=FILE takes as well.
        std::printf("%2d  %s to %s  %s; %d %s marked\n    %s\n", ++n, describeTime(session.check.started).c_str(),
                    describeClock(session.check.stopped).c_str(), describePlace(summary).c_str(), summary.answers,
                    summary.answers == 1 ? "answer" : "answers", session.path.c_str());
    }
    std::printf("kvplay --resume=N goes on with session N (--resume alone: the first).\n");
    return 0;
}

}  // namespace kvplay
