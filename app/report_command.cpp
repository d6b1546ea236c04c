/*
 * Carries out --report: chooses the journals, replays each through the course and writes the
 * results as three files. runReport parses the command line, identifies the course and takes the
 * named journals or, with none, the finished ones in the data folder. The replays run in this
 * process or in forked children, whose results come back through pipes as text that one shared
 * function, transfer, both writes and reads. A journal that fails carries a `problem` in its own
 * result and does not stop the others.
 */
#include "app/report_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/locations.h"
#include "app/version.h"
#include "platform/io.h"
#include "platform/journal.h"
#include "platform/journal_file.h"

namespace kvplay {
namespace {

namespace fs = std::filesystem;
using report::JournalReport;

// Serves for every failure of runReport, also when an output file cannot be written.
constexpr int kExitUsage = 2;

void say(const std::string& line) { std::fprintf(stderr, "kvplay: %s\n", line.c_str()); }

bool isFile(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts as a file; a path that does
    // not exist gives false.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool readBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // A folder can be opened for reading, and only the read would fail; testing here gives a
    // clearer message.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        problem = "is a folder, not a journal";
        return false;
    }
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    bytes.clear();
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The message is made before the descriptor is closed, because close may change errno.
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // Zero bytes mean the end of the file, so only here is `bytes` complete; after a failure
        // it may hold a part.
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return true;
}

JournalReport replayFile(const std::string& path, const report::Course& course) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!readBytes(path, bytes, problem)) {
        // A file that cannot be read becomes a report with `problem` set, so callers treat it like
        // a journal that could not be replayed.
        JournalReport unread;
        unread.name = path;
        unread.problem = problem;
        return unread;
    }
    return report::replayJournal(path, bytes, course);
}

// --- a replay's result through a pipe ----------------------------------------

// Both ends of the pipe go through one list of the fields (`transfer`), so the
// child's writing and the parent's reading cannot drift apart.
class Writer {
  public:
    // A number goes out in decimal with one space after it, so 42 is "42 ". Reader insists on that
    // space.
    void field(long long value) { out_ += std::to_string(value) + " "; }
    void field(const int& value) { field(static_cast<long long>(value)); }
    void field(const bool& value) { field(static_cast<long long>(value)); }
    // A character travels as its number, 'A' as "65 ", so a blank response cannot be confused with
    // the space between fields.
    void field(const char& value) { field(static_cast<long long>(value)); }
    void field(const std::string& value) {
        // The length goes first and the raw bytes follow without a separator: "Verbal" is sent as
        // "6 Verbal". The text may therefore hold spaces and digits.
        field(static_cast<long long>(value.size()));
        out_ += value;
    }
    void field(const pc::DateTime& t) {
        for (int part : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths}) field(part);
    }
    template <class T>
    void list(const std::vector<T>& items) {
        // Only the size is sent here; transfer then walks the elements itself.
        field(static_cast<long long>(items.size()));
    }
    const std::string& bytes() const { return out_; }

  private:
    std::string out_;
};

// Takes the fields back in the order Writer sent them. After the first fault each further read
// gives 0, an empty string or an empty list, so transfer can run to its end and ok() is asked
// once. The input is held by reference and must outlive the Reader.
class Reader {
  public:
    explicit Reader(const std::string& in) : in_(in) {}
    void field(int& value) { value = small(); }
    void field(bool& value) { value = number() != 0; }
    void field(char& value) { value = static_cast<char>(small()); }
    void field(std::string& value) {
        const std::size_t n = count();
        // `at_` does not go past the end of the input, so the subtraction cannot wrap around.
        if (!ok_ || n > in_.size() - at_) {
            fail();
            value.clear();
            return;
        }
        value = in_.substr(at_, n);
        at_ += n;
    }
    void field(pc::DateTime& t) {
        for (int* part : {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second, &t.hundredths}) *part = small();
    }
    template <class T>
    void list(std::vector<T>& items) {
        // Makes the elements that transfer's loop then fills. After a fault the count is 0 and
        // that loop does nothing.
        items.resize(count());
    }
    bool ok() const { return ok_; }

  private:
    long long number() {
        char* end = nullptr;
        if (at_ >= in_.size()) return fail();
        const long long value = std::strtoll(in_.c_str() + at_, &end, 10);
        // The space proves that the number is whole. Input cut off after "12" is refused, since it
        // may have been the start of "123 ".
        if (end == in_.c_str() + at_ || *end != ' ') return fail();
        at_ = static_cast<std::size_t>(end - in_.c_str()) + 1;
        return value;
    }
    // Bounds the value so that the cast to int cannot overflow.
    int small() { return static_cast<int>(std::clamp(number(), -1000000000LL, 1000000000LL)); }
    std::size_t count() {
        const long long n = number();
        // Holds for string lengths and list sizes alike, so a damaged count is refused before
        // memory is set aside for it.
        return n < 0 || n > 100000 ? (fail(), 0) : static_cast<std::size_t>(n);
    }
    long long fail() {
        ok_ = false;
        // With the position at the end, every later number() fails at once.
        at_ = in_.size();
        return 0;
    }
    const std::string& in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Every field of a replay's result, in the order the pipe carries them;
// `Journal` is JournalReport or const JournalReport.
template <class Pipe, class Journal>
void transfer(Pipe& p, Journal& journal) {
    // The journal's name is not sent: the parent sets it from the path. A field added to the
    // report's structs has to be added here too, or it comes back from a child with its default
    // value.
    p.field(journal.problem);
    p.field(journal.sessionEnded);
    p.field(journal.started);
    // A list's size has to come before the loop over it, because on the reading side the loop runs
    // over the elements that list has just made.
    p.list(journal.attempts);
    for (auto& a : journal.attempts) {
        p.field(a.started);
        p.field(a.finished);
        p.field(a.scored);
        p.list(a.sections);
        for (auto& s : a.sections) {
            p.field(s.number);
            p.field(s.title);
            p.field(s.handedIn);
            p.field(s.started);
            p.field(s.spentHundredths);
            p.field(s.right);
            p.field(s.wrong);
            p.field(s.omitted);
            p.list(s.questions);
            for (auto& q : s.questions) {
                p.field(q.response);
                p.field(q.key);
                p.field(q.hundredths);
            }
        }
        p.list(a.scores);
        for (auto& k : a.scores) {
            p.field(k.kind);
            p.field(k.scaled);
            p.field(k.percentile);
        }
        p.list(a.strengths);
        for (auto& st : a.strengths) {
            p.field(st.kind);
            p.field(st.type);
            p.field(st.questions);
            p.field(st.right);
            p.field(st.percent);
            p.field(st.judgement);
        }
    }
}

std::string encode(const JournalReport& journal) {
    Writer w;
    transfer(w, journal);
    return w.bytes();
}

// On false `journal` may be half filled, so the caller has to reset it.
bool decode(const std::string& bytes, JournalReport& journal) {
    Reader r(bytes);
    transfer(r, journal);
    return r.ok();
}

bool writeAll(int fd, const std::string& bytes) { return pc::writeAll(fd, bytes.data(), bytes.size()); }

// --- the replays on every core -----------------------------------------------

// The run-time is one set of global tables: each replay runs in a child of its
// own, which sends its result back through a pipe; at most `jobs` at a time.
std::vector<JournalReport> replayInChildren(const std::vector<std::string>& paths, const report::Course& course,
                                            int jobs) {
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        // The place in `paths`, so results keep the order of the arguments although children
        // finish in any order.
        std::size_t index = 0;
        std::string bytes;
    };
    std::vector<JournalReport> results(paths.size());
    std::vector<Child> running;
    std::size_t next = 0;
    // Empties the output buffers before the first fork; otherwise a child would inherit pending
    // text and could print it a second time.
    std::fflush(nullptr);
    // Called once a child's pipe has ended or failed. The read end is closed before the wait, so a
    // child that is still writing gets an error and does not hang on a full pipe.
    auto finish = [&](Child& child) {
        ::close(child.fd);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        JournalReport& result = results[child.index];
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Both must hold: the child left with status 0, and its text decodes in full.
        if (!clean || !decode(child.bytes, result)) {
            // Throws away what a failed decode may have filled in.
            result = JournalReport{};
            result.problem = WIFSIGNALED(status) ? "could not be replayed (the replay ended with signal " +
                                                       std::to_string(WTERMSIG(status)) + ")"
                                                 : "could not be replayed";
        }
        result.name = paths[child.index];
    };
    while (next < paths.size() || !running.empty()) {
        // Starts children until `jobs` of them run or no path is left.
        while (next < paths.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) break;
            // The parent closes its write end straight after the fork. The pipe ends only when no
            // process holds that end open, and children forked later would inherit it.
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // In the child `next` still points at its own path, as the parent moves on only
                // after the fork. The child leaves through _exit, which skips the exit handlers
                // and buffers it shares with the parent.
                const bool sent = writeAll(fds[1], encode(replayFile(paths[next], course)));
                ::_exit(sent ? 0 : 1);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            // `next` advances only here, so a path whose pipe or fork failed is tried again in the
            // next round.
            running.push_back(Child{pid, fds[0], next++, {}});
        }
        // Without this branch poll would wait for ever on an empty list.
        if (running.empty()) {  // no child could be made: replay here
            results[next] = replayFile(paths[next], course);
            ++next;
            continue;
        }
        std::vector<pollfd> polled;
        polled.reserve(running.size());
        for (const Child& child : running) polled.push_back(pollfd{child.fd, POLLIN, 0});
        // An interrupted poll may go on: revents was set to 0 above, so the loop below passes over
        // those entries.
        if (::poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR) break;
        // Goes backwards so that erasing an entry does not shift those still to come, and
        // polled[i] keeps matching running[i].
        for (std::size_t i = running.size(); i-- > 0;) {
            // poll reports a hang-up without being asked, so a child that ended without sending
            // anything is noticed as well.
            if (polled[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t got = ::read(running[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                // Results are collected while the children run. A pipe holds a limited amount, and
                // a child with a long result would block if it were read only after its exit.
                running[i].bytes.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            finish(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return results;
}

// --- the command line -------------------------------------------------------

struct Request {
    std::string directory;
    std::vector<std::string> journals;
    std::string base;  // "" for the course the player came with
    int jobs = 0;      // 0: one a core
};

bool parse(int argc, const char* const* argv, Request& request, std::string& error) {
    bool ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!ended && arg == "--") {
            ended = true;
            continue;
        }
        if (ended || arg.empty() || arg[0] != '-' || arg == "-") {
            const CourseChoice choice = chooseCourse(arg);
            // An existing file is taken as a journal first, and a course is considered only after
            // that. A mistyped journal name stays in the list and is reported when it cannot be
            // read.
            if (!isFile(arg) && isFile(choice.base + ".CFG")) {
                if (!request.base.empty())
                    return error = "two courses named: '" + request.base + "' and '" + arg + "'", false;
                request.base = arg;
            } else {
                request.journals.push_back(arg);
            }
            continue;
        }
        const std::size_t equals = arg.find('=');
        // With no '=', `equals` is npos and substr returns the whole argument.
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (name == "--report" || name == "--jobs") {
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            // Catches both "--jobs=" and a "--jobs" that ends the command line.
            if (value.empty()) return error = "option '" + name + "' needs a value", false;
        }
        if (name == "--report") {
            request.directory = value;
        } else if (name == "--jobs") {
            char* end = nullptr;
            const long jobs = std::strtol(value.c_str(), &end, 10);
            // The value is not empty here, so reaching its end means all of it was a number; "4x"
            // stops at the x. A number too big for long comes back as the largest long and fails
            // the upper limit.
            if (*end != '\0' || jobs < 1 || jobs > 1024) return error = "bad number of jobs '" + value + "'", false;
            request.jobs = static_cast<int>(jobs);
        } else {
            return error = "option '" + name + "' does not go with --report", false;
        }
    }
    return true;
}

// With no journal named: every finished journal of the course in the data
// folder, oldest first.
std::vector<std::string> historyJournals(const pc::JournalIdentity& identity, std::string& looked) {
    // Set even when nothing is found, so that runReport can name the folder in its message.
    looked = pc::journalDirectory();
    std::vector<std::pair<pc::DateTime, std::string>> found;
    std::error_code error;
    if (looked.empty()) return {};
    // With the error code, a folder that cannot be opened gives an empty loop and not an
    // exception.
    for (const auto& entry : fs::directory_iterator(looked, error)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".journal" || !isFile(path)) continue;
        std::vector<std::uint8_t> bytes;
        std::string problem;
        if (!readBytes(path, bytes, problem)) continue;
        const pc::JournalCheck check = pc::checkJournal(bytes.data(), bytes.size(), identity);
        if (check.state == pc::JournalState::Finished) found.emplace_back(check.started, path);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const auto& x = a.first;
        const auto& y = b.first;
        // The parts run from year to hundredths, so comparing them in turn compares the times: for
        // 5 and 12 January 2026 the day decides, 5 < 12.
        const int ax[] = {x.year, x.month, x.day, x.hour, x.minute, x.second, x.hundredths};
        const int bx[] = {y.year, y.month, y.day, y.hour, y.minute, y.second, y.hundredths};
        // Equal times are ordered by path, which keeps the result independent of the order in
        // which the folder lists its files.
        return std::lexicographical_compare(ax, ax + 7, bx, bx + 7) ||
               (!std::lexicographical_compare(bx, bx + 7, ax, ax + 7) && a.second < b.second);
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (const auto& f : found) paths.push_back(f.second);
    return paths;
}

bool writeText(const std::string& path, const std::string& text, std::string& problem) {
    // The text is written under another name and then renamed, so `path` does not show a
    // half-written file.
    const std::string partial = path + ".partial";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    // The chain stops at the first failure: the rename happens only after everything was written
    // and closed, and errno still belongs to the step that failed. O_NOFOLLOW makes the open fail
    // when the partial name is a symbolic link.
    if (fd < 0 || !writeAll(fd, text) || ::close(fd) != 0 || ::rename(partial.c_str(), path.c_str()) != 0) {
        problem = "cannot write " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::unlink(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool reportRequested(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // What follows "--" is a name, even when it is spelled like an option.
        if (arg == "--") return false;
        if (arg == "--report" || arg.rfind("--report=", 0) == 0) return true;
    }
    return false;
}

int runReport(int argc, const char* const* argv, report::CourseProgram program) {
    Request request;
    std::string error;
    if (!parse(argc, argv, request, error)) {
        std::fprintf(stderr, "kvplay: %s\nTry 'kvplay --help' for more information.\n", error.c_str());
        return kExitUsage;
    }
    const CourseChoice choice = chooseCourse(request.base);
    const report::Course course{choice.base, kVersion, program};
    pc::JournalIdentity identity;
    if (!pc::courseIdentity(course.base, course.version, identity, error)) {
        say("the course cannot be read: " + error);
        return kExitUsage;
    }
    // Has to be settled before the list is filled below, because it depends on whether journals
    // were named on the command line.
    const report::Audience audience = request.journals.empty() ? report::Audience::Student : report::Audience::Class;
    if (request.journals.empty()) {
        std::string looked;
        request.journals = historyJournals(identity, looked);
        if (request.journals.empty()) {
            say(looked.empty() ? "no journal named, and neither XDG_DATA_HOME nor HOME names the data folder"
                               : "no finished journal of " + identity.course + " in " + looked);
            return kExitUsage;
        }
    }

    int jobs = request.jobs;
    if (jobs == 0) {
        // sysconf returns -1 when it cannot tell, and one job is used then.
        const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
        jobs = cores > 0 ? static_cast<int>(cores) : 1;
    }
    std::vector<JournalReport> journals;
    // A single job needs no children, but a replay that crashes then ends the whole run, where a
    // child's crash would cost one journal.
    if (jobs == 1) {
        for (const std::string& path : request.journals) journals.push_back(replayFile(path, course));
    } else {
        journals = replayInChildren(request.journals, course, jobs);
    }

    int read = 0, attempts = 0;
    for (const JournalReport& journal : journals) {
        if (!journal.problem.empty()) {
            say(journal.name + " " + journal.problem);
            continue;
        }
        // A journal without a timed test still counts as read, so a report with no attempts is
        // possible.
        ++read;
        attempts += static_cast<int>(journal.attempts.size());
        if (journal.attempts.empty()) say(journal.name + " holds no timed test");
    }
    if (read == 0) {
        say("no journal could be read: no report is written");
        return kExitUsage;
    }

    const report::Files files = report::writeFiles(journals, audience);
    std::error_code made;
    // `made` is not examined: if the folder could not be created, the first writeText fails and
    // gives the reason.
    fs::create_directories(request.directory, made);
    std::string problem;
    // The index goes last, so it is replaced only after both tables have been written.
    for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"answers.csv", &files.answers},
                                     {"items.csv", &files.items},
                                     {"index.html", &files.index}}) {
        if (!writeText(request.directory + "/" + name, *text, problem)) {
            say(problem);
            return kExitUsage;
        }
    }
    std::printf("%s/index.html: %d %s of %d %s\n", request.directory.c_str(), attempts,
                attempts == 1 ? "attempt" : "attempts", read, read == 1 ? "journal" : "journals");
    return 0;
}

}  // namespace kvplay
