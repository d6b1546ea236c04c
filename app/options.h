// The kvplay command line: kvplay [OPTION]... BASE
#pragma once

#include <string>

#include "hosts/host_options.h"

namespace kvplay {

// Parses argv. Returns false with `error` set for an unknown option or a bad
// value.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

const char* usageText();

}  // namespace kvplay
