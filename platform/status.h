// What the player shows beside the PC's screen, never on it: the time left of
// a timed section, moving by itself, and what the student must know about the
// journal (it stopped writing, it could not be kept). The player says what
// they are; each host shows them where the student looks (the window's title,
// a row below the screen in a terminal taller than 25 rows, the page's bar).
// The course's own screens never change for them.
#pragma once

#include <string>

#include "platform/clock.h"

namespace pc {

// The live clock's text at `now` ("Section II · 21:13 left"), or "" while no
// timed section runs. The player sets it; it reads the run's state and never
// changes it.
using ClockStatus = std::string (*)(const DateTime& now);
void setClockStatus(ClockStatus source);

// The clock's text at clockNow(); "" when no source is set. A host asks at each
// present and about once a second while it waits (only while the text is not
// empty: an idle menu costs nothing).
std::string clockStatus();

// A warning about the journal, "" for none; it stands until it is replaced.
void setJournalWarning(const std::string& text);
const std::string& journalWarning();

// Changes with every new warning, so that a host redraws only what changed.
unsigned statusVersion();

// What a host shows beside the screen now: the clock's text and the journal's
// warning, joined ("" for neither); and whether the host is to look again
// about once a second while it waits (and call whileWaiting): the clock runs,
// or a journal is kept.
struct StatusView {
    std::string line;
    bool ticking = false;
};
StatusView statusNow();

// Hosts call this about once a second while they wait for a key (the web page
// from its timer), and only while a journal is kept or the clock's text is not
// empty: it lets the journal keep the time that passes without a key, so that
// a run cut while the student reads gives back only a few seconds.
void whileWaiting();
using WaitingHook = void (*)();
void setWaitingHook(WaitingHook hook);  // the journal's; null for none

}  // namespace pc
