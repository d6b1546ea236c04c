// The run's journal as the player sets it up: which file (the default place,
// --journal, --resume and its choices), the offer of an unfinished session
// before the course starts, --sessions, and every notice about it said where
// the student looks: at once in a headless run, else once the host has given
// the terminal back.
#pragma once

#include <string>

#include "app/locations.h"
#include "app/options.h"
#include "app/session_summary.h"

namespace kvplay {

struct JournalPlan {
    bool open = false;          // a journal file is open for this run
    bool offered = false;       // an unfinished session waits for the student's answer
    bool sayAtOnce = true;      // headless: notices go out as they come
    std::string resumeCommand;  // what goes on with the session later
    SessionSummary summary;     // of the offered session
};

// Opens the run's journal before any host. Returns -1 to go on, else the exit
// status (its one line said).
int openRunJournal(const PlayerOptions& options, const CourseChoice& course, HostKind kind, JournalPlan& plan);

// Once the host is installed: the offer, when there is one, then the journal
// begun. Returns -1 to go on, else the status to end with (F10 at the offer).
int beginRunJournal(JournalPlan& plan);

// --sessions: the kept sessions on standard output, newest first.
int listKeptSessions(const CourseChoice& course);

// A line for the student (without "kvplay: "), said as the plan says.
void sayAboutJournal(const JournalPlan& plan, const std::string& line);

// The notices at the end of the run (after the host has given the terminal
// back): those kept for then, why the journal stopped, and whether the test
// is kept. Also on the signals that end the run (interrupt, termination,
// hang-up) in the terminal and headless, after the terminal's own handler
// has given it back.
void sayJournalNoticesAtEnd(HostKind kind, const JournalPlan& plan);

// The notices kept for the end, said now (a run that ends before its host).
void sayJournalNoticesNow();

}  // namespace kvplay
