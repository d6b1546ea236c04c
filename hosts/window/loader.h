// Finds and opens the window host when a window is wanted (see window_module.h).
#pragma once

#include <string>

#include "hosts/host_options.h"
#include "platform/host.h"

namespace kvplay {

// Whether a window can be shown at all: a desktop session is there. Asks the
// environment only, so choosing a host loads nothing.
bool windowDisplayAvailable();

// Loads the window module from the player's own directory and opens its host.
// Null with `why` set when there is no module or no window to be had.
pc::Host* openWindowHost(const Options& options, std::string& why);

}  // namespace kvplay
