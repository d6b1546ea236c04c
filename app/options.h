// The kvplay command line: kvplay [OPTION]... [BASE]
#pragma once

#include <string>

#include "hosts/host_options.h"

namespace kvplay {

// Parses argv: options anywhere before "--", at most one BASE. Returns false
// with `error` set (one line, no "kvplay: " and no new line) for an unknown
// option, a bad or missing value, or an argument too many.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// --help: the usage, every option, the keys of every host, the exit statuses.
const char* usageText();

// --list-keys: the keys of the course and of each host.
const char* keysText();

// The line after a command-line error.
constexpr const char* kTryHelp = "Try 'kvplay --help' for more information.\n";

}  // namespace kvplay
