// The window host lives in a module of its own (kvplay-window.so beside the
// player), loaded only when a window is wanted: SDL2 and the fifty libraries it
// brings cost a headless or terminal run more start-up time than the course
// itself. This is what the module and the player agree on.
#pragma once

#include <cstddef>
#include <string>

#include "hosts/host_options.h"
#include "platform/host.h"

namespace kvplay {

// The file name of the module, in the player's own directory.
constexpr const char* kWindowModuleName = "kvplay-window.so";

// The one entry point of the module. The module is built with the player, so
// both pass their version and the size of the options they were built with: a
// module left over from another build refuses instead of misreading them.
using OpenWindowHostFunction = pc::Host* (*)(const char* version, std::size_t optionsSize, const Options& options,
                                             std::string& why);
constexpr const char* kOpenWindowHostSymbol = "kvplay_open_window_host";

// The version both sides compare: the build's own (KV_VERSION comes from the
// project's version in CMake).
constexpr const char* kModuleVersion = "kvplay " KV_VERSION;

}  // namespace kvplay
