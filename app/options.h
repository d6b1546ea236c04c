// The kvplay command line: kvplay [OPTION]... [BASE]
#pragma once

#include <string>

#include "hosts/host_options.h"

namespace kvplay {

// What only the player itself reads from the command line.
struct PlayerOptions : Options {
    std::string resumeFrom;     // --resume=FILE or --resume=N, "" for plain --resume
    bool listSessions = false;  // --sessions
};

// Parses argv: options anywhere before "--", at most one BASE. Returns false
// with `error` set (one line, no "kvplay: " and no new line) for an unknown
// option, a bad or missing value, or an argument too many.
bool parsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
// The same, keeping only what the hosts read.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// --help: the usage, every option, the keys of every host, the exit statuses.
const char* usageText();

// --list-keys: the keys of the course and of each host.
const char* keysText();

// The line after a command-line error.
constexpr const char* kTryHelp = "Try 'kvplay --help' for more information.\n";

}  // namespace kvplay
