// What the command line tells the hosts and the player: which host, its
// screens, the clock, the printer. The command line itself is read in app/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace kvplay {

enum class HostKind : std::uint8_t { Default, Window, Terminal, Headless };

// What the player is asked to do: play, or answer and stop.
enum class Action : std::uint8_t { Play, Help, Version, ListKeys, Booklet };

struct Options {
    HostKind host = HostKind::Default;
    std::string screens;                         // --screens=DIR, "" for none
    bool virtualClock = false;                   // --clock=virtual
    int keyHundredths = 0;                       // --key-seconds=S
    pc::DateTime start{2026, 1, 5, 9, 0, 0, 0};  // --start=
    std::string printer = "kvplay-print.txt";    // --printer=FILE
    bool fullRedraw = false;                     // --redraw=full
    // The journal of keys and clock readings, for resuming an interrupted run.
    std::string journal;           // --journal=FILE, "" for the default place
    bool noJournal = false;        // --no-journal
    bool resume = false;           // --resume
    bool verbose = false;          // --verbose: other libraries' messages shown
    std::string base;              // BASE, "" for the course the player came with
    Action action = Action::Play;  // --help, --version, --list-keys, --booklet
    bool openBooklet = false;      // --open (with --booklet)
};

}  // namespace kvplay
