// The native player's journal: a file in the user's data directory (or one the
// command line names), written record by record with fdatasync after every
// key; an unfinished one kept aside when a new run starts, a finished one kept
// as the last session. The format and the replay are platform/journal.h's.
//
// Only a regular file is ever taken for a journal: a device, a FIFO, a folder
// or a symbolic link at the path is refused and left as it is. A player locks
// the file before it judges what the file holds, and a new journal takes its
// place by the rename of a file it has already locked, so two players never
// share one.
#pragma once

#include <sys/stat.h>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/journal.h"

namespace pc {

// The largest file read as a journal (a key a second for a month is a tenth
// of it): anything longer is refused unread.
constexpr std::size_t kLongestJournalFile = 64u << 20;

// How many set-aside sessions of a course are kept, newest first.
constexpr int kKeptSessions = 20;

// $XDG_DATA_HOME/kvplay when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/kvplay; "" when neither is known.
std::string journalDirectory();

// DIR/<course>.journal: the session being played, or the one interrupted.
std::string sessionJournalPath(const std::string& directory, const std::string& course);
// DIR/<course>.last.journal: the last session that ended normally.
std::string finishedJournalPath(const std::string& sessionPath);

struct JournalFileRequest {
    std::string path;        // the journal file
    bool named = false;      // given on the command line: it stays where it is at the end
    bool resume = false;     // replay it, rather than start a new one
    bool offer = false;      // a new run that may offer an unfinished session back (see below)
    std::string resumeHint;  // the command that resumes a journal, "%s" for its path
};

// Opens the journal file of the run, before the host starts. For a new run a
// journal already at the path is kept aside under a name of its own (a
// notice says how to resume it; one that holds no key is not kept), or
// replaced when it is finished, and a new file is made; for a resume the file
// is read and checked, and a record the file ends inside is dropped. The file
// is locked for as long as the run lasts.
//
// With `offer` set, an unfinished session found at the path is neither kept
// aside nor replaced yet: it stays locked and journalOffered() is true, and
// the player asks the student before beginJournalFile (decideOffer).
enum class JournalFileResult {
    Opened,
    NotKept,  // the default place cannot be written: the run goes on without a journal (`message` says why)
    Refused,  // the run must not start (`message` says why, one line)
};
JournalFileResult openJournalFile(const JournalFileRequest& request, const JournalIdentity& identity,
                                  std::string& message);

// What openJournalFile had to say besides its result (a session kept aside, a
// cut record dropped), one line each, without "kvplay: ": the player shows
// them where the student looks.
const std::vector<std::string>& journalFileNotices();

// An unfinished session waits for the student's answer: its check, and its
// bytes (for a summary).
bool journalOffered();
const JournalCheck& offeredCheck();
const std::vector<std::uint8_t>& offeredBytes();
// The answer: go on with it (it is resumed), or start afresh (it is kept
// aside, and a new journal takes its place). False with `message` when the
// new journal cannot be made.
bool decideOffer(bool resume, std::string& message);

// Once the host is in place: writes the header of a new journal (`started` is
// the clock at the start) or sets up the replay. False with `message` when the
// header cannot be written (the run goes on without a journal).
bool beginJournalFile(const DateTime& started, std::string& message);

// The journal file of the run, "" when none is open.
const std::string& journalFilePath();
// Whether `info` (of an open file) is the run's journal file.
bool isJournalFile(const struct stat& info);

// The sessions of the course kept in `directory` that can be resumed and hold
// a key: the unfinished one at the default place and those kept aside, newest
// first (by the last time each holds).
struct KeptSession {
    std::string path;
    JournalCheck check;
};
std::vector<KeptSession> keptSessions(const std::string& directory, const JournalIdentity& identity);

// Reads a journal file safely (a regular file, at most kLongestJournalFile
// bytes) into `bytes`; false with `message` (one line) otherwise.
bool readJournalFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& message);

}  // namespace pc
