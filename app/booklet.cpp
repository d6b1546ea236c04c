/*
 * Looks up the booklet's path, prints it and, only when asked, hands it to the desktop's opener. A
 * failure at any of these steps says one line on standard error and ends with status 2, even when
 * the path has already gone to standard output.
 */
#include "app/booklet.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/locations.h"

extern char** environ;

namespace kvplay {
namespace {

constexpr int kExitUsage = 2;

void say(const std::string& line) { std::fprintf(stderr, "kvplay: %s\n", line.c_str()); }

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset: DISPLAY="" alone gives no display.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// The opener in a session of its own, its standard streams on /dev/null: the
// browser it starts outlives this command, and its messages never reach the
// terminal. False when it cannot be started.
bool spawnDetached(const char* program, const std::string& path) {
    // argv takes writable char pointers, so both strings are copied here and must live until the
    // spawn call returns.
    std::string name = program, argument = path;
    char* argv[] = {name.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno. 0
    // means that the opener started, not that a browser opened.
    const int spawned = ::posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
}

}  // namespace

int showBooklet(const Options& options) {
    std::string looked;
    const std::string path = findBooklet(chooseCourse(options.base), looked);
    if (path.empty()) {
        say("the booklet is not there: looked for " + looked);
        return kExitUsage;
    }
    std::printf("%s\n", path.c_str());
    // Flushed so that the path comes out before a later line on standard error that speaks of "the
    // file above".
    std::fflush(stdout);
    if (!options.openBooklet) return 0;
    if (!displayAvailable()) {
        say("no display to open the booklet on: open the file above in a browser");
        return kExitUsage;
    }
    if (!spawnDetached("xdg-open", path)) {
        say("cannot open the booklet: xdg-open was not found (Debian package xdg-utils); open the file above in "
            "a browser");
        return kExitUsage;
    }
    return 0;
}

}  // namespace kvplay
