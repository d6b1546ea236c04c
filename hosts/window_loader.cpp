#include "hosts/window_loader.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

#include "hosts/window_module.h"

namespace kvplay {
namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Only the module beside the player is loaded, never one a path or the
// environment names: nothing outside the installation decides what code runs.
std::string modulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (self.parent_path() / kWindowModuleName).string();
}

}  // namespace

bool windowDisplayAvailable() { return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"); }

pc::Host* openWindowHost(const Options& options, std::string& why) {
    const std::string path = modulePath();
    if (path.empty()) {
        why = "cannot find the window module: the player's own path is unknown";
        return nullptr;
    }
    // Loaded once and never unloaded: the host it gives lives to the end.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        why = std::string("cannot load the window module: ") + (reason != nullptr ? reason : path.c_str());
        return nullptr;
    }
    const auto open = reinterpret_cast<OpenWindowHostFunction>(::dlsym(module, kOpenWindowHostSymbol));
    if (open == nullptr) {
        why = "cannot load the window module: " + path + " has no entry point";
        return nullptr;
    }
    return open(kModuleVersion, sizeof(Options), options, why);
}

}  // namespace kvplay
