/*
 * Finds out where a recorded session stopped by replaying its journal in a forked child, and puts
 * the answer into words. The child runs the course under a host that shows nothing; at the first
 * wait for a key after the replay, or at the program's end, it writes the course's state down a
 * pipe and exits. The parent reads the pipe until it closes or the time is up, kills and reaps the
 * child, and takes the fields apart by position. The writer and the reader must therefore agree on
 * the number and order of the lines.
 */
#include "app/session_summary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "course/course.h"
#include "engine/clock.h"
#include "engine/symbols.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/io.h"
#include "platform/video.h"
#include "runtime/startup.h"

namespace kvplay {
namespace {

// The limit for the whole report, not for a single read.
constexpr int kReplayMilliseconds = 5000;

// The pipe's write end, set in the child alone before the replay starts. It is a global because
// report() is reached from inside the running course, through the host's calls.
int reportFd = -1;

std::string text(const char* name) { return kv::stringText(kv::declaredVariable(name)); }

int number(const char* name) { return static_cast<int>(kv::numericValue(kv::declaredVariable(name))); }

// Counts only the letters A to E, so blanks in the responses are passed over: "AB C" gives 3.
int letters(const std::string& responses) {
    int count = 0;
    for (char c : responses) count += c >= 'A' && c <= 'E';
    return count;
}

// The course's state where the replay ended, one field a line.
void report(bool ended) {
    // An ended session sends this one line; a live one sends seven, in the order summarizeSession
    // reads them.
    std::string out = ended ? "ended\n" : "live\n";
    if (!ended) {
        const std::string mode = text("MODE"), title = text("TITLE");
        const bool graphics = pc::videoState().kind != pc::VideoKind::Text;
        const bool onSheet = mode == "T" && graphics && !text("STIME").empty();
        // The minutes left as the course would show them at the next entry.
        if (onSheet) course::TIMCHK();
        // A title that starts "SECTION 3 --" gives "Section 3"; one without the dashes gives an
        // empty name.
        const std::size_t dashes = title.find(" --");
        std::string section = dashes == std::string::npos ? std::string() : title.substr(0, dashes);
        if (section.rfind("SECTION ", 0) == 0) section = "Section " + section.substr(8);
        int answers = letters(text("RESPAR"));
        if (onSheet) answers += letters(text("TEMPAR"));
        // An empty section still takes up its line, so the count stays at seven. Minutes of -1
        // mean that no time applies, and describePlace then leaves them out.
        out += mode + "\n" + (onSheet ? "1" : "0") + "\n" + section + "\n" + std::to_string(number("ITEM")) + "\n" +
               std::to_string(onSheet ? number("REMAIN") : -1) + "\n" + std::to_string(answers) + "\n";
    }
    // The child ends right after this by _exit, which skips the exit handlers and stdio buffers it
    // inherited from the parent.
    pc::writeAll(reportFd, out.data(), out.size());
    ::_exit(0);
}

// The child's host: shows nothing, and reports at the first wait for a key
// after the replay (the place where the session stopped).
class SummaryHost final : public pc::Host {
  public:
    void writeOutput(const char*, std::size_t) override {}
    void present() override {}
    void sleep(int) override {}
    bool waitForKey() override {
        // Does not come back, so the course never sees the false below.
        report(false);
        return false;
    }
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int) override { report(true); }
};

// Tells the platform that the bytes were written, so the replay goes on while nothing reaches the
// real journal.
bool discard(void*, const std::uint8_t*, std::size_t, bool) { return true; }

[[noreturn]] void replayInChild(const std::string& base, const std::vector<std::uint8_t>& bytes,
                                const pc::JournalIdentity& identity) {
    // The child shares the parent's terminal, so its standard streams are turned away before any
    // of the course runs.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
    // Files of its own: the parent's share their read positions with it.
    if (!kv::openCourse(base.c_str())) ::_exit(1);
    pc::setPrinterPath("");
    static SummaryHost host;
    pc::setHost(host);
    pc::useVirtualClock(pc::DateTime{2026, 1, 5, 9, 0, 0, 0});
    std::string problem;
    const pc::JournalSink sink{discard, nullptr, nullptr, nullptr};
    // Has to come before the course starts, so that its first clock readings and key looks are
    // answered from the journal.
    if (!pc::resumeJournal(bytes.data(), bytes.size(), identity, sink, problem)) ::_exit(1);
    // Normally left through report(). Should the course return, the child exits without a report.
    kv::runCourse(course::courseMain);
    ::_exit(1);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // Only text closed by a line end is kept, so a report cut off in its last field comes out one
    // line short and is refused.
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        out.push_back(text.substr(from, end - from));
    return out;
}

}  // namespace

SessionSummary summarizeSession(const std::string& base, const std::vector<std::uint8_t>& bytes,
                                const pc::JournalIdentity& identity) {
    SessionSummary summary;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return summary;
    // Empties the stdio buffers first, so that the child does not start with a copy of output
    // still waiting to be written.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return summary;
    }
    if (pid == 0) {
        ::close(fds[0]);
        reportFd = fds[1];
        replayInChild(base, bytes, identity);
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now; without that, read would not see the end of
    // the pipe when the child exits.
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplayMilliseconds);
    for (;;) {
        // Worked out afresh on each pass, so that interruptions and partial reads do not stretch
        // the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);  // gone already, unless it outlived its time
    // Reaps the child so that no zombie stays behind; a signal may interrupt the wait, which is
    // then taken up again.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    const std::vector<std::string> fields = lines(got);
    // An ended session, a failed replay and a broken report all fail this test and leave the
    // summary as it was made.
    if (fields.size() == 7 && fields[0] == "live") {
        summary.known = true;
        summary.timed = fields[1] == "T";
        summary.practice = fields[1] == "P";
        summary.onSheet = fields[2] == "1";
        summary.section = fields[3];
        summary.question = std::atoi(fields[4].c_str());
        summary.minutesLeft = std::atoi(fields[5].c_str());
        summary.answers = std::atoi(fields[6].c_str());
    }
    return summary;
}

std::string describePlace(const SessionSummary& s) {
    if (!s.known) return "where it stopped is not known";
    if (s.onSheet) {
        std::string place = s.section + ", question " + std::to_string(s.question);
        if (s.minutesLeft >= 0)
            place += ", " + std::to_string(s.minutesLeft) + (s.minutesLeft == 1 ? " minute" : " minutes") + " left";
        return place;
    }
    if (s.timed) return "the timed test, between its parts or at its results";
    if (s.practice && !s.section.empty()) return "the practice, " + s.section;
    return "a menu";
}

std::string describeClock(const pc::DateTime& t) {
    char out[8];
    std::snprintf(out, sizeof out, "%02d:%02d", t.hour % 24, t.minute % 60);
    return out;
}

std::string describeTime(const pc::DateTime& t) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char out[48];
    const int weekday = kv::weekday(t.year, t.month, t.day);
    // The double remainder brings a negative weekday into the table's range: -1 becomes 6, "Sat".
    std::snprintf(out, sizeof out, "%s %d %s %d %s", kDays[(weekday % 7 + 7) % 7], t.day, kMonths[(t.month - 1) % 12],
                  t.year, describeClock(t).c_str());
    return out;
}

}  // namespace kvplay
