// Which host shows the course, and opening it: a host chosen by default gives
// way to the next one when it cannot open; one asked for by name does not.
#pragma once

#include <string>

#include "hosts/host_options.h"
#include "platform/host.h"

namespace kvplay {

// The host the options ask for, or by default the best one this build and
// these standard streams allow: the window when there is a display and
// standard input is a terminal, else the terminal when standard input and
// output are terminals, else headless.
HostKind chooseHostKind(const Options& options);

// Opens the host of `kind`, falling back (a host chosen by default only) as
// far as headless; `kind` becomes the host opened. Null with `why` (one line)
// when none could be opened.
pc::Host* openHost(const Options& options, HostKind& kind, std::string& why);

}  // namespace kvplay
