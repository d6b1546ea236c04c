// The player's version, shown by --version and checked by the window module.
#pragma once

namespace kvplay {

constexpr const char* kVersion = "kvplay " KV_VERSION;  // KV_VERSION: the project's version in CMake

}  // namespace kvplay
