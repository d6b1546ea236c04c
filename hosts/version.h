// The player's version, shown by --version and checked by the window module.
#pragma once

namespace kvplay {

constexpr const char* kVersion = "kvplay 0.1.0";

}  // namespace kvplay
