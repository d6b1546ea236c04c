#include "platform/journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/io.h"

namespace pc {
namespace {

constexpr const char* kSuffix = ".journal";
constexpr int kAttempts = 16;  // a path that changes under us this often is refused

struct OpenJournal {
    int fd = -1;
    std::string path;
    bool named = false;
    bool resume = false;
    std::string resumeHint;
    JournalIdentity identity;
    std::vector<std::uint8_t> bytes;  // a resumed (or offered) journal's whole records
    bool offered = false;             // an unfinished session waits for the student's answer
    JournalCheck offer;
    dev_t device = 0;
    ino_t inode = 0;
    std::string failure;  // why the last write failed
    std::vector<std::string> notices;
};

OpenJournal theFile;

std::string errorText(int error) { return std::strerror(error); }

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

std::string stemOf(const std::string& path) {
    return endsWith(path, kSuffix) ? path.substr(0, path.size() - std::strlen(kSuffix)) : path;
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
    while (from <= directory.size()) {
        std::size_t slash = directory.find('/', from);
        if (slash == std::string::npos) slash = directory.size();
        partial = directory.substr(0, slash);
        from = slash + 1;
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            message = "cannot make " + partial + ": " + errorText(errno);
            return false;
        }
    }
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        message = directory + " is not a directory";
        return false;
    }
    return true;
}

// What a path that is not a regular file is, for the line that refuses it.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

std::string notAFile(const std::string& path, mode_t mode) {
    return path + " is " + kindOf(mode) +
           ", not a journal file: it is left as it is (name another with --journal=FILE)";
}

std::string inUse(const std::string& path) {
    return "another kvplay is playing with the journal " + path +
           " (name another with --journal=FILE, or play without one with --no-journal)";
}

// The regular file at `path`, opened and locked, the path still naming it
// once the lock is held. Absent: `fd` stays -1 and true is returned.
bool acquire(const std::string& path, int flags, int& fd, struct stat& info, std::string& message) {
    fd = -1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat named;
        if (::lstat(path.c_str(), &named) != 0) {
            if (errno == ENOENT) return true;
            message = "cannot look at " + path + ": " + errorText(errno);
            return false;
        }
        if (!S_ISREG(named.st_mode)) {
            message = notAFile(path, named.st_mode);
            return false;
        }
        // Non-blocking: should a FIFO take the file's place in between, the
        // open neither hangs nor reads it (fstat below refuses it).
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT) continue;
            message = error == ELOOP ? notAFile(path, S_IFLNK) : "cannot open " + path + ": " + errorText(error);
            return false;
        }
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != named.st_ino ||
            info.st_dev != named.st_dev) {
            ::close(fd);
            fd = -1;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            fd = -1;
            message = error == EWOULDBLOCK ? inUse(path) : "cannot lock " + path + ": " + errorText(error);
            return false;
        }
        // The player that held the lock may have moved the file: then the
        // path names another one now, to be judged afresh.
        struct stat now;
        if (::stat(path.c_str(), &now) != 0 || now.st_ino != info.st_ino || now.st_dev != info.st_dev) {
            ::close(fd);
            fd = -1;
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return true;
    }
    message = path + " keeps changing under this player: it is left as it is";
    return false;
}

// The whole of an open regular file, at most kLongestJournalFile bytes.
bool readOpened(int fd, const std::string& path, const struct stat& info, std::vector<std::uint8_t>& bytes,
                std::string& message) {
    bytes.clear();
    if (static_cast<std::uint64_t>(info.st_size) > kLongestJournalFile) {
        message =
            path + " is too large to be a journal (" + std::to_string(info.st_size) + " bytes): it is left as it is";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            message = "cannot read " + path + ": " + errorText(errno);
            return false;
        }
        if (n == 0) break;  // shorter than it was: what is there
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count, int& error) {
    if (pc::writeAll(fd, bytes, count)) return true;
    error = errno;
    return false;
}

// The sink: each record written as it comes, and on the disk before the
// course goes on when it is a key's. A failure keeps its reason.
bool appendToFile(void*, const std::uint8_t* bytes, std::size_t count, bool durable) {
    if (theFile.fd < 0) return false;
    int error = 0;
    if (!writeAll(theFile.fd, bytes, count, error) || (durable && ::fdatasync(theFile.fd) != 0)) {
        theFile.failure = errorText(error != 0 ? error : errno);
        return false;
    }
    return true;
}

const char* failureOfFile(void*) { return theFile.failure.c_str(); }

// A normal end: a journal not named on the command line becomes the last
// finished session (the one before it goes), so that it is never taken for
// one to resume; a journal named on the command line stays where it is, its
// end record saying it is finished.
void finishFile(void*, int) {
    if (theFile.fd < 0) return;
    if (!theFile.named) {
        // A session kept aside and taken up again ends as the last one too.
        const std::string last =
            finishedJournalPath(sessionJournalPath(directoryOf(theFile.path), theFile.identity.course));
        if (::rename(theFile.path.c_str(), last.c_str()) == 0) syncDirectory(last);
    }
    ::close(theFile.fd);
    theFile.fd = -1;
}

// rename() that never replaces what stands at `to` (EEXIST then); ENOSYS
// where the system has no such rename.
int renameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    static_cast<void>(from);
    static_cast<void>(to);
    errno = ENOSYS;
    return -1;
#endif
}

std::string stamp(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

// A name of its own beside `path` for the session that started at `started`:
// <stem>.<YYYYMMDD-HHMMSS>[-n].journal.
std::string asideName(const std::string& path, const DateTime& started, int n) {
    std::string name = stemOf(path);
    name += '.';
    name += stamp(started);
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    name += kSuffix;
    return name;
}

// Moves the journal at `path` (locked by this player) to a name of its own
// beside it, never over another file. Returns the new name, "" with `error`
// set when it could not be moved.
std::string keepAside(const std::string& path, const DateTime& started, int& error) {
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = asideName(path, started, n);
        if (renameNoReplace(path, candidate) == 0) {
            syncDirectory(candidate);
            return candidate;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) break;
        // No such rename here: a hard link, then the old name goes.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            syncDirectory(candidate);
            return candidate;
        }
        if (errno == EEXIST) continue;
        break;
    }
    error = errno;
    return "";
}

std::string hint(const std::string& pattern, const std::string& path) {
    std::string text = pattern;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path);
    return text;
}

// Puts the locked new file `temporary` at `path`: over `replaced` (a file this
// player holds locked and has judged), else only where nothing stands.
bool putInPlace(const std::string& temporary, const std::string& path, bool replacing, std::string& message) {
    if (replacing) {
        if (::rename(temporary.c_str(), path.c_str()) == 0) return true;
    } else {
        if (renameNoReplace(temporary, path) == 0) return true;
        if (errno == EINVAL || errno == ENOSYS) {
            if (::link(temporary.c_str(), path.c_str()) == 0) {
                ::unlink(temporary.c_str());
                return true;
            }
        }
        if (errno == EEXIST) {  // another player made one in the meantime
            message = inUse(path);
            return false;
        }
    }
    message = "cannot make the journal " + path + ": " + errorText(errno);
    return false;
}

// A new file beside `path`, locked, under a name nobody else uses.
int makeLockedTemporary(const std::string& path, std::string& temporary, std::string& message) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    temporary = directoryOf(path) + "/." + name + ".new-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        message = "cannot make the journal " + path + ": " + errorText(errno);
        return -1;
    }
    if (::fchmod(fd, 0600) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        message = "cannot make the journal " + path + ": " + errorText(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

// What stands at the path of a new run, judged under its lock: the journal's
// check and whether the path is then free, or to be replaced.
struct Judged {
    int fd = -1;
    JournalCheck check;
    bool empty = false;
};

void prune(const std::string& directory, const JournalIdentity& identity);

// The old file at the path goes where it belongs before the new one takes
// its place. Returns false (and `message`) when the run must not start.
bool clearPath(const JournalFileRequest& request, const Judged& old, bool& replacing, std::string& message) {
    const std::string& path = request.path;
    replacing = false;
    if (old.fd < 0) return true;
    const JournalCheck& check = old.check;
    if (check.state == JournalState::Finished && !request.named) {
        if (::rename(path.c_str(), finishedJournalPath(path).c_str()) != 0) replacing = true;
        return true;
    }
    if (check.state == JournalState::Finished || old.empty ||
        (check.state == JournalState::Resumable && check.keys == 0)) {
        replacing = true;  // nothing in it worth keeping
        return true;
    }
    if (check.state == JournalState::NotAJournal) {
        message = path + " is not a kvplay journal: it is left as it is (name another with --journal=FILE)";
        return false;
    }
    int error = 0;
    const std::string aside = keepAside(path, check.started, error);
    if (aside.empty()) {
        message = "cannot keep the journal " + path + " aside: " + errorText(error);
        return false;
    }
    if (check.state == JournalState::Resumable)
        theFile.notices.push_back("an unfinished session was kept in " + aside +
                                  "; to resume it: " + hint(request.resumeHint, aside));
    else
        theFile.notices.push_back(path + " " + check.problem + "; it was kept in " + aside);
    return true;
}

// A new journal at the path, in place of what stands there (judged first).
bool makeNew(const JournalFileRequest& request, Judged& old, std::string& message, bool& notKept) {
    std::string temporary;
    const int fd = makeLockedTemporary(request.path, temporary, message);
    if (fd < 0) {
        notKept = true;
        return false;
    }
    bool replacing = false;
    const bool cleared = clearPath(request, old, replacing, message);
    const bool placed = cleared && putInPlace(temporary, request.path, replacing, message);
    if (old.fd >= 0) ::close(old.fd);
    old.fd = -1;
    if (!placed) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return false;
    }
    theFile.fd = fd;
    struct stat info;
    if (::fstat(fd, &info) == 0) {
        theFile.device = info.st_dev;
        theFile.inode = info.st_ino;
    }
    syncDirectory(request.path);
    if (!request.named) prune(directoryOf(request.path), theFile.identity);
    return true;
}

bool judge(int fd, const std::string& path, const struct stat& info, const JournalIdentity& identity, Judged& judged,
           std::vector<std::uint8_t>& bytes, std::string& message) {
    judged.fd = fd;
    if (!readOpened(fd, path, info, bytes, message)) return false;
    judged.empty = bytes.empty();
    judged.check = checkJournal(bytes.data(), bytes.size(), identity);
    return true;
}

Judged pending;  // an offered session's file, locked

bool openNew(const JournalFileRequest& request, const JournalIdentity& identity, std::string& message, bool& notKept) {
    int fd = -1;
    struct stat info;
    if (!acquire(request.path, O_RDWR, fd, info, message)) return false;
    Judged old;
    if (fd >= 0) {
        std::vector<std::uint8_t> bytes;
        if (!judge(fd, request.path, info, identity, old, bytes, message)) {
            ::close(fd);
            return false;
        }
        if (request.offer && old.check.state == JournalState::Resumable && old.check.keys > 0) {
            pending = old;
            theFile.offered = true;
            theFile.offer = old.check;
            theFile.bytes = std::move(bytes);
            theFile.device = info.st_dev;
            theFile.inode = info.st_ino;
            return true;
        }
    }
    if (!makeNew(request, old, message, notKept)) {
        if (old.fd >= 0) ::close(old.fd);
        return false;
    }
    return true;
}

bool openForResume(const JournalFileRequest& request, const JournalIdentity& identity, std::string& message) {
    const std::string& path = request.path;
    struct stat info;
    if (!acquire(path, O_RDWR, theFile.fd, info, message)) return false;
    if (theFile.fd < 0) {
        message = "there is no unfinished session of " + identity.course + " to resume (" + path + " does not exist)";
        return false;
    }
    theFile.device = info.st_dev;
    theFile.inode = info.st_ino;
    if (!readOpened(theFile.fd, path, info, theFile.bytes, message)) return false;
    const JournalCheck check = checkJournal(theFile.bytes.data(), theFile.bytes.size(), identity);
    if (check.state != JournalState::Resumable) {
        message = path + " " + check.problem;
        return false;
    }
    // The run goes on after the last whole record.
    if (check.wholeBytes < theFile.bytes.size()) {
        if (::ftruncate(theFile.fd, static_cast<off_t>(check.wholeBytes)) != 0 || ::fdatasync(theFile.fd) != 0) {
            message = "cannot drop the cut end of " + path + ": " + errorText(errno);
            return false;
        }
        theFile.notices.push_back(path + " was cut short in its last record; it is resumed from the one before");
        theFile.bytes.resize(check.wholeBytes);
    }
    if (::lseek(theFile.fd, 0, SEEK_END) < 0) {
        message = "cannot open " + path + ": " + errorText(errno);
        return false;
    }
    return true;
}

// The set-aside journals of `course` in `directory`: <course>.<stamp>[-n].journal.
std::vector<std::string> asideFiles(const std::string& directory, const std::string& course) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return names;
    const std::string prefix = course + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0 || !endsWith(name, kSuffix)) continue;
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - std::strlen(kSuffix));
        // YYYYMMDD-HHMMSS, then -n when that name was taken.
        bool stamped = middle.size() >= 15 && middle[8] == '-';
        for (std::size_t i = 0; stamped && i < middle.size(); ++i)
            stamped = i == 8 || (i == 15 && middle[i] == '-') || (middle[i] >= '0' && middle[i] <= '9');
        if (stamped) names.push_back(directory + "/" + name);
    }
    ::closedir(dir);
    return names;
}

std::int64_t order(const DateTime& t) {
    return ((((static_cast<std::int64_t>(t.year) * 13 + t.month) * 32 + t.day) * 24 + t.hour) * 60 + t.minute) * 6000 +
           t.second * 100 + t.hundredths;
}

// Set-aside journals that hold no key go; of the rest the newest are kept.
// A journal another player has locked (being resumed) is never touched.
void prune(const std::string& directory, const JournalIdentity& identity) {
    struct Candidate {
        std::string path;
        std::int64_t when;
    };
    std::vector<Candidate> kept;
    for (const std::string& path : asideFiles(directory, identity.course)) {
        int fd = -1;
        struct stat info;
        std::string ignored;
        if (!acquire(path, O_RDWR, fd, info, ignored) || fd < 0) continue;
        std::vector<std::uint8_t> bytes;
        Judged judged;
        if (judge(fd, path, info, identity, judged, bytes, ignored)) {
            const JournalCheck& c = judged.check;
            if (c.state == JournalState::NotAJournal) {
                ::close(fd);
                continue;
            }
            if ((c.state == JournalState::Resumable || c.state == JournalState::Finished) && c.keys == 0) {
                ::unlink(path.c_str());
            } else {
                kept.push_back({path, c.state == JournalState::Resumable || c.state == JournalState::Finished
                                          ? order(c.stopped)
                                          : static_cast<std::int64_t>(info.st_mtime) * 100});
            }
        }
        ::close(fd);
    }
    if (static_cast<int>(kept.size()) <= kKeptSessions) return;
    std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.when > b.when; });
    for (std::size_t i = kKeptSessions; i < kept.size(); ++i) {
        int fd = -1;
        struct stat info;
        std::string ignored;
        if (acquire(kept[i].path, O_RDWR, fd, info, ignored) && fd >= 0) ::unlink(kept[i].path.c_str());
        if (fd >= 0) ::close(fd);
    }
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

std::string finishedJournalPath(const std::string& sessionPath) { return stemOf(sessionPath) + ".last" + kSuffix; }

JournalFileResult openJournalFile(const JournalFileRequest& request, const JournalIdentity& identity,
                                  std::string& message) {
    if (theFile.fd >= 0) ::close(theFile.fd);
    if (pending.fd >= 0) ::close(pending.fd);
    pending = Judged{};
    theFile = OpenJournal{};
    theFile.path = request.path;
    theFile.named = request.named;
    theFile.resume = request.resume;
    theFile.resumeHint = request.resumeHint;
    theFile.identity = identity;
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
    if (opened) return JournalFileResult::Opened;
    theFile.path.clear();
    if (notKept && !request.named) {
        message = "no journal is kept: " + message;
        return JournalFileResult::NotKept;
    }
    return JournalFileResult::Refused;
}

const std::vector<std::string>& journalFileNotices() { return theFile.notices; }

bool journalOffered() { return theFile.offered; }
const JournalCheck& offeredCheck() { return theFile.offer; }
const std::vector<std::uint8_t>& offeredBytes() { return theFile.bytes; }

bool decideOffer(bool resume, std::string& message) {
    if (!theFile.offered) return true;
    theFile.offered = false;
    theFile.notices.clear();
    if (resume) {
        theFile.fd = pending.fd;
        pending = Judged{};
        theFile.resume = true;
        const JournalCheck& check = theFile.offer;
        if (check.wholeBytes < theFile.bytes.size()) {
            if (::ftruncate(theFile.fd, static_cast<off_t>(check.wholeBytes)) != 0) {
                message = "cannot drop the cut end of " + theFile.path + ": " + errorText(errno);
                return false;
            }
            theFile.bytes.resize(check.wholeBytes);
        }
        if (::lseek(theFile.fd, 0, SEEK_END) < 0) {
            message = "cannot open " + theFile.path + ": " + errorText(errno);
            return false;
        }
        return true;
    }
    theFile.bytes.clear();
    JournalFileRequest request;
    request.path = theFile.path;
    request.named = theFile.named;
    request.resumeHint = theFile.resumeHint;
    bool notKept = false;
    const bool made = makeNew(request, pending, message, notKept);
    pending = Judged{};
    if (!made) theFile.path.clear();
    return made;
}

bool beginJournalFile(const DateTime& started, std::string& message) {
    if (theFile.fd < 0) return false;
    const JournalSink sink{appendToFile, finishFile, nullptr, failureOfFile};
    bool begun;
    if (theFile.resume) {
        begun = resumeJournal(theFile.bytes.data(), theFile.bytes.size(), theFile.identity, sink, message);
        if (!begun) message = theFile.path + " " + message;
        theFile.bytes.clear();
        theFile.bytes.shrink_to_fit();
    } else {
        begun = startJournal(theFile.identity, started, sink);
        if (!begun) message = "cannot write the journal " + theFile.path + ": " + theFile.failure;
    }
    return begun;
}

const std::string& journalFilePath() { return theFile.path; }

bool isJournalFile(const struct stat& info) {
    return !theFile.path.empty() && info.st_dev == theFile.device && info.st_ino == theFile.inode;
}

std::vector<KeptSession> keptSessions(const std::string& directory, const JournalIdentity& identity) {
    std::vector<KeptSession> sessions;
    std::vector<std::string> paths = asideFiles(directory, identity.course);
    paths.insert(paths.begin(), sessionJournalPath(directory, identity.course));
    for (const std::string& path : paths) {
        std::vector<std::uint8_t> bytes;
        std::string ignored;
        if (!readJournalFile(path, bytes, ignored)) continue;
        const JournalCheck check = checkJournal(bytes.data(), bytes.size(), identity);
        if (check.state == JournalState::Resumable && check.keys > 0) sessions.push_back({path, check});
    }
    std::stable_sort(sessions.begin(), sessions.end(), [](const KeptSession& a, const KeptSession& b) {
        return order(a.check.stopped) > order(b.check.stopped);
    });
    return sessions;
}

bool readJournalFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& message) {
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0) {
        message = "cannot read " + path + ": " + errorText(errno);
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        message = notAFile(path, named.st_mode);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        message = "cannot read " + path + ": " + errorText(errno);
        return false;
    }
    struct stat info;
    bool read = false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        message = notAFile(path, info.st_mode);
    else
        read = readOpened(fd, path, info, bytes, message);
    ::close(fd);
    return read;
}

}  // namespace pc
