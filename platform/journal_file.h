// The native player's journal: a file in the user's data directory (or one the
// command line names), written record by record with fdatasync after every
// key; an unfinished one kept aside when a new run starts, a finished one kept
// as the last session. The format and the replay are platform/journal.h's.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/journal.h"

namespace pc {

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
    std::string resumeHint;  // the command that resumes a journal, "%s" for its path
};

// Opens the journal file of the run, before the host starts (its lines go to
// standard error). For a new run a journal already at the path is kept aside
// under a name of its own (one line says how to resume it), or replaced when
// it is finished, and a new file is made; for a resume the file is read and
// checked, and a record the file ends inside is dropped. The file is locked
// for as long as the run lasts, so that two players never share one.
enum class JournalFileResult {
    Opened,
    NotKept,  // the default place cannot be written: the run goes on without a journal (`message` says why)
    Refused,  // the run must not start (`message` says why)
};
JournalFileResult openJournalFile(const JournalFileRequest& request, const JournalIdentity& identity,
                                  std::string& message);

// Once the host is in place: writes the header of a new journal (`started` is
// the clock at the start) or sets up the replay. False with `message` when the
// header cannot be written (the run goes on without a journal).
bool beginJournalFile(const DateTime& started, std::string& message);

}  // namespace pc
