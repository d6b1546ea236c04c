// Where an unfinished session stopped, found by replaying its journal unseen
// in a child process: the section and question, the minutes left, the answers
// marked. What the offer screen and --sessions say about a kept session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal.h"

namespace kvplay {

struct SessionSummary {
    bool known = false;     // the replay came to its end
    bool timed = false;     // in the timed test
    bool onSheet = false;   // on a section's answer sheet
    bool practice = false;  // in the practice
    std::string section;    // "Section II", "" when none has begun
    int question = 0;       // on the sheet: the question the pointer is at
    int minutesLeft = -1;   // on the sheet: the section's minutes left
    int answers = 0;        // answers marked in the timed test
};

// Replays `bytes` (a Resumable journal of the course at `base`) to its end in
// a child process and reads the course's state there. Nothing is shown and
// nothing is written; a replay that does not come to its end in a few
// seconds, or does not fit, gives a summary that is not `known`.
SessionSummary summarizeSession(const std::string& base, const std::vector<std::uint8_t>& bytes,
                                const pc::JournalIdentity& identity);

// "Section II, question 12, 21 minutes left", "the practice, Section III",
// "a menu" ...: the summary's place in a few words.
std::string describePlace(const SessionSummary& summary);

// "Mon 5 Jan 2026 09:42": a journal's time for the student.
std::string describeTime(const pc::DateTime& t);
std::string describeClock(const pc::DateTime& t);  // "09:42"

}  // namespace kvplay
