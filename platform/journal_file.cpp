/*
 * Finds, locks and opens the file that holds a run's journal, and hands the journal code a sink
 * that writes to it. openJournalFile must come first: it fills theFile, the one record of the open
 * descriptor, path, identity and stored bytes, by way of openNew or openForResume.
 * beginJournalFile then reads that shared state to write a header or set up the replay. From there
 * appendToFile adds each record, and finishFile renames and closes the file at a normal end. The
 * flock taken on opening belongs to the descriptor, so it lasts until that descriptor is closed.
 */
#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pc {
namespace {

constexpr const char* kSuffix = ".journal";

// What openJournalFile leaves for beginJournalFile and the sink functions. An fd of -1 means that
// no journal is open, and the functions that use it test for that first.
struct OpenJournal {
    int fd = -1;
    std::string path;
    bool named = false;
    bool resume = false;
    JournalIdentity identity;
    std::vector<std::uint8_t> bytes;  // a resumed journal's whole records
};

OpenJournal theFile;

std::string errorText() { return std::strerror(errno); }

// The part before the last slash: "/a/b.journal" gives "/a", "b.journal" gives "." and
// "/b.journal" gives "/", where an empty string would name no directory.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The sizes are compared first because the subtraction is unsigned and would wrap for a text
    // shorter than its tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A rename or a new file is on stable storage only once its directory is.
void syncDirectory(const std::string& path) {
    const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a directory that cannot be opened is not reported, and the file itself stays
    // usable.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The directory and those above it, private to the user (the journal holds
// the student's answers).
bool makeDirectories(const std::string& directory, std::string& message) {
    std::string partial;
    std::size_t from = 0;
    // Each pass makes one longer prefix: "/home/u" gives an empty prefix, which is skipped, then
    // "/home", then "/home/u". The last pass sets `from` to size + 1, which ends the loop.
    while (from <= directory.size()) {
        std::size_t slash = directory.find('/', from);
        if (slash == std::string::npos) slash = directory.size();
        partial = directory.substr(0, slash);
        from = slash + 1;
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            message = "cannot make " + partial + ": " + errorText();
            return false;
        }
    }
    // EEXIST was accepted above, and mkdir gives it for a plain file too, so the end result must
    // be checked to be a directory.
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        message = directory + " is not a directory";
        return false;
    }
    return true;
}

// Reads from the descriptor's current offset to the end and leaves the offset there, which matters
// to openForResume.
bool readWhole(int fd, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

// write may take fewer bytes than asked, so the rest is offered again until none is left. A result
// of 0 counts as failure, or the loop could spin for ever. After a failure part of a record may
// already be in the file.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// The sink: each record written as it comes, and on the disk before the
// course goes on when it is a key's.
bool appendToFile(void*, const std::uint8_t* bytes, std::size_t count, bool durable) {
    if (theFile.fd < 0 || !writeAll(theFile.fd, bytes, count)) return false;
    // fdatasync covers the whole file, so one durable record also brings the earlier, non-durable
    // ones to the disk.
    return !durable || ::fdatasync(theFile.fd) == 0;
}

// A normal end: a journal in the default place becomes the last finished
// session (the one before it goes), so that it is never taken for one to
// resume; a journal named on the command line stays where it is, its end
// record saying it is finished.
void finishFile(void*, int) {
    if (theFile.fd < 0) return;
    if (!theFile.named) {
        const std::string last = finishedJournalPath(theFile.path);
        // Done while the descriptor is still open: the lock follows the file, not its name. Should
        // the rename fail, the finished journal stays at its path, and openNew moves it on at the
        // next new run.
        if (::rename(theFile.path.c_str(), last.c_str()) == 0) syncDirectory(last);
    }
    ::close(theFile.fd);
    theFile.fd = -1;
}

std::string stamp(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

// Moves the journal at `path` to a name of its own beside it, never over
// another file. Returns the new name, "" when it could not be moved.
std::string keepAside(const std::string& path, const DateTime& started) {
    // The suffix is taken off and put back after the stamp. KV12.journal, started on 5 March 2024
    // at 14:07:09, becomes KV12.20240305-140709.journal, then KV12.20240305-140709-2.journal if
    // that name is taken.
    const std::string stem = endsWith(path, kSuffix) ? path.substr(0, path.size() - std::strlen(kSuffix)) : path;
    for (int n = 1; n < 1000; ++n) {
        std::string candidate =
            stem + "." + stamp(started) + (n > 1 ? "-" + std::to_string(n) : std::string()) + kSuffix;
        // link fails with EEXIST when the name is taken, where rename would silently replace the
        // file there. The old name goes only once the new one exists, so the journal has a name
        // throughout.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            syncDirectory(candidate);
            return candidate;
        }
        if (errno == EEXIST) continue;
        // No hard links here: a rename, once nothing stands at the new name.
        if (::access(candidate.c_str(), F_OK) == 0) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) {
            syncDirectory(candidate);
            return candidate;
        }
        return "";
    }
    return "";
}

std::string hint(const JournalFileRequest& request, const std::string& path) {
    std::string text = request.resumeHint;
    // Only the first "%s" is replaced, as plain text, so a percent sign in the path has no effect.
    // A hint without "%s" comes back unchanged.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path);
    return text;
}

// Locks the open journal for this run; false when another player holds it.
bool lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

std::string inUse(const std::string& path) {
    return "another kvplay is playing with the journal " + path +
           " (name another with --journal=FILE, or play without one with --no-journal)";
}

// A new run: what stands at the path is kept aside (an unfinished or foreign
// journal), replaced (a finished one, an empty file) or refused (anything
// else); then the new file.
bool openNew(const JournalFileRequest& request, const JournalIdentity& identity, std::string& message, bool& notKept) {
    const std::string& path = request.path;
    const int old = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (old >= 0) {
        // Getting the lock shows that no running player is still writing to this journal, before
        // it is moved or removed.
        if (!lock(old)) {
            ::close(old);
            message = inUse(path);
            return false;
        }
        std::vector<std::uint8_t> bytes;
        const bool read = readWhole(old, bytes);
        ::close(old);
        if (!read) {
            message = "cannot read " + path + ": " + errorText();
            return false;
        }
        const JournalCheck check = checkJournal(bytes.data(), bytes.size(), identity);
        if (check.state == JournalState::Finished && !request.named) {
            const std::string last = finishedJournalPath(path);
            // If it cannot become the last session it is removed, because the path must be free
            // for the O_EXCL open below.
            if (::rename(path.c_str(), last.c_str()) != 0) ::unlink(path.c_str());
        } else if (check.state == JournalState::Finished || bytes.empty()) {
            ::unlink(path.c_str());
        } else if (check.state == JournalState::NotAJournal) {
            message = path + " is not a kvplay journal: it is left as it is (name another with --journal=FILE)";
            return false;
        } else {
            // Every other state comes here: unfinished, damaged, cut in the header, of an unknown
            // version, or of another course, data or player. None of these is deleted.
            const std::string aside = keepAside(path, check.started);
            if (aside.empty()) {
                message = "cannot keep the journal " + path + " aside: " + errorText();
                return false;
            }
            if (check.state == JournalState::Resumable)
                std::fprintf(stderr, "kvplay: an unfinished session was kept in %s; to resume it: %s\n", aside.c_str(),
                             hint(request, aside).c_str());
            else
                std::fprintf(stderr, "kvplay: %s %s; it was kept in %s\n", path.c_str(), check.problem.c_str(),
                             aside.c_str());
        }
    } else if (errno == ELOOP) {
        message = path + " is a symbolic link: it is left as it is";
        return false;
    }
    // O_EXCL makes this fail if anything stands at the path, so an existing file is never opened
    // and written over as if it were new.
    theFile.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (theFile.fd < 0) {
        message = "cannot make the journal " + path + ": " + errorText();
        notKept = true;
        return false;
    }
    if (!lock(theFile.fd)) {  // another player made it in the meantime
        ::close(theFile.fd);
        // Marks it closed, so that openJournalFile does not close the same descriptor number a
        // second time.
        theFile.fd = -1;
        message = inUse(path);
        return false;
    }
    return true;
}

// On failure the descriptor may still be open; openJournalFile closes it, and the lock goes with
// it.
bool openForResume(const JournalFileRequest& request, const JournalIdentity& identity, std::string& message) {
    const std::string& path = request.path;
    theFile.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (theFile.fd < 0) {
        if (errno == ENOENT)
            message =
                "there is no unfinished session of " + identity.course + " to resume (" + path + " does not exist)";
        else
            message = "cannot open " + path + ": " + errorText();
        return false;
    }
    if (!lock(theFile.fd)) {
        message = inUse(path);
        return false;
    }
    if (!readWhole(theFile.fd, theFile.bytes)) {
        message = "cannot read " + path + ": " + errorText();
        return false;
    }
    const JournalCheck check = checkJournal(theFile.bytes.data(), theFile.bytes.size(), identity);
    if (check.state != JournalState::Resumable) {
        message = path + " " + check.problem;
        return false;
    }
    // The run goes on after the last whole record.
    if (check.wholeBytes < theFile.bytes.size()) {
        if (::ftruncate(theFile.fd, static_cast<off_t>(check.wholeBytes)) != 0 || ::fdatasync(theFile.fd) != 0) {
            message = "cannot drop the cut end of " + path + ": " + errorText();
            return false;
        }
        std::fprintf(stderr, "kvplay: %s was cut short in its last record; it is resumed from the one before\n",
                     path.c_str());
        // resumeJournal needs the sink to hold exactly the whole records, so the bytes in memory
        // are cut to the same length as the file.
        theFile.bytes.resize(check.wholeBytes);
    }
    // ftruncate does not move the offset. With 830 bytes read and 812 kept, the next record would
    // land at 830 and leave 18 zero bytes in between, which would spoil the journal.
    if (::lseek(theFile.fd, 0, SEEK_END) < 0) {
        message = "cannot open " + path + ": " + errorText();
        return false;
    }
    return true;
}

}  // namespace

std::string journalDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over, since it would make the place depend on the
    // current directory.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/kvplay";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/kvplay";
    return "";
}

// The directory must not be empty, as journalDirectory's result can be: the path would then lie in
// the root directory.
std::string sessionJournalPath(const std::string& directory, const std::string& course) {
    return directory + "/" + course + kSuffix;
}

std::string finishedJournalPath(const std::string& sessionPath) {
    // KV12.journal gives KV12.last.journal. A path without the suffix is used whole as the stem.
    const std::string stem =
        endsWith(sessionPath, kSuffix) ? sessionPath.substr(0, sessionPath.size() - std::strlen(kSuffix)) : sessionPath;
    return stem + ".last" + kSuffix;
}

JournalFileResult openJournalFile(const JournalFileRequest& request, const JournalIdentity& identity,
                                  std::string& message) {
    // Closing a journal left open by an earlier call also gives up its lock, before the state is
    // reset.
    if (theFile.fd >= 0) ::close(theFile.fd);
    theFile = OpenJournal{};
    theFile.path = request.path;
    theFile.named = request.named;
    theFile.resume = request.resume;
    theFile.identity = identity;
    // Directories are made only for a new journal in the default place. For a named one a missing
    // directory shows up as a failed create.
    if (!request.resume && !request.named && !makeDirectories(directoryOf(request.path), message)) {
        message = "no journal is kept: " + message;
        return JournalFileResult::NotKept;
    }
    bool notKept = false;
    const bool opened =
        request.resume ? openForResume(request, identity, message) : openNew(request, identity, message, notKept);
    if (!opened && theFile.fd >= 0) {
        ::close(theFile.fd);
        theFile.fd = -1;
    }
    if (opened && !request.resume) syncDirectory(request.path);
    if (opened) return JournalFileResult::Opened;
    // A journal the user named must be kept or the run is refused; only the default place may fail
    // and let the run go on without one.
    if (notKept && !request.named) {
        message = "no journal is kept: " + message;
        return JournalFileResult::NotKept;
    }
    return JournalFileResult::Refused;
}

bool beginJournalFile(const DateTime& started, std::string& message) {
    if (theFile.fd < 0) return false;
    // No context is passed, because both sink functions work on theFile.
    const JournalSink sink{appendToFile, finishFile, nullptr};
    bool begun;
    if (theFile.resume) {
        begun = resumeJournal(theFile.bytes.data(), theFile.bytes.size(), theFile.identity, sink, message);
        // The problem is a phrase that follows the journal's name, so the path is put before it.
        if (!begun) message = theFile.path + " " + message;
        // The stored bytes are needed only to set up the replay, and shrink_to_fit asks for their
        // memory back for the rest of the run.
        theFile.bytes.clear();
        theFile.bytes.shrink_to_fit();
    } else {
        begun = startJournal(theFile.identity, started, sink);
        if (!begun) message = "cannot write the journal " + theFile.path + ": " + errorText();
    }
    return begun;
}

}  // namespace pc
