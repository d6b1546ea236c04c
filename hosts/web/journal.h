// The journal of the run in the browser: the web host's sink (the page keeps
// the bytes in its storage as they come) and the choice, at start, between
// resuming the session the page has kept and starting a new one.
#pragma once

namespace kvplay {

// What the page learns of the journal at start (Module.page.journalOpened).
enum class WebJournalStart {
    Fresh = 0,     // nothing was kept: a new session
    Resumed = 1,   // the kept session is being replayed
    SetAside = 2,  // the kept bytes could not be replayed (damaged, another course ...): set aside
    AfterEnd = 3,  // the kept session had ended normally: a new session
    NotKept = 4,   // the storage refused the journal: the run goes on without one
    NoCourse = 5,  // the course files cannot be read: no journal (start-up says why)
};

// Before the course starts: reads what the page has put at `storedPath` (no
// file when it kept nothing), then resumes it or starts a new journal for the
// course `base` under `player` (the player's version text).
void openWebJournal(const char* base, const char* player, const char* storedPath);

}  // namespace kvplay
