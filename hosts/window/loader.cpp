#include "hosts/window/loader.h"

#include <dlfcn.h>
#include <cstdlib>
#include <filesystem>

#include "hosts/window/module.h"

namespace kvplay {
namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The installed layout's module folder, relative to the player's own folder
// (set by the build from its install layout).
#ifndef KV_MODULE_INSTALLED
#define KV_MODULE_INSTALLED "../lib/kvplay"
#endif

// Only the module beside the player (its build folder) or at the installed
// layout's fixed place relative to it is loaded, never one a search path or
// the environment names: nothing outside the installation decides what code
// runs.
std::string modulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path beside = self.parent_path() / kWindowModuleName;
    const std::filesystem::path installed =
        (self.parent_path() / KV_MODULE_INSTALLED / kWindowModuleName).lexically_normal();
    return (std::filesystem::exists(beside, error) || !std::filesystem::exists(installed, error) ? beside : installed)
        .string();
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
