// The kvplay command line: kvplay [OPTION]... BASE
#pragma once

#include <string>

#include "platform/clock.h"

namespace kvplay {

enum class HostKind { Default, Window, Terminal, Headless };

struct Options {
    HostKind host = HostKind::Default;
    std::string screens;                              // --screens=DIR, "" for none
    bool virtualClock = false;                        // --clock=virtual
    int keyHundredths = 0;                            // --key-seconds=S
    pc::DateTime start{2026, 1, 5, 9, 0, 0, 0};       // --start=
    std::string printer = "kvplay-print.txt";         // --printer=FILE
    bool fullRedraw = false;                          // --redraw=full
    std::string base;                                 // BASE, "" when missing
    bool help = false;
    bool version = false;
};

// Parses argv. Returns false with `error` set for an unknown option or a bad
// value.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

const char* usageText();

}  // namespace kvplay
