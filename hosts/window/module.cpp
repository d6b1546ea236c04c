// The module's entry point: opens the one window host of the run.
#include "hosts/window/module.h"

#include <cstring>

#include "hosts/window/host.h"

extern "C" __attribute__((visibility("default"))) pc::Host* kvplay_open_window_host(const char* version,
                                                                                    std::size_t optionsSize,
                                                                                    const kvplay::Options& options,
                                                                                    std::string& why) {
    if (std::strcmp(version, kvplay::kModuleVersion) != 0 || optionsSize != sizeof(kvplay::Options)) {
        why = std::string("the window module does not belong to this player (") + kvplay::kWindowModuleName +
              " of another build)";
        return nullptr;
    }
    static kvplay::WindowHost window(options);
    return window.open(why) ? &window : nullptr;
}

// The player's own check of its type, at compile time.
[[maybe_unused]] static constexpr kvplay::OpenWindowHostFunction kEntryHasTheAgreedType = kvplay_open_window_host;
