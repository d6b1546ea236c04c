// The window host is loaded from its module only when a window is asked for;
// these run the real player and read which of the two failures it reports,
// which tells whether the module was found and its code linked into the player.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

#ifdef KV_HAVE_WINDOW_HOST

namespace {

struct PlayerRun {
    int status;
    std::string err;
};

PlayerRun runPlayer(const std::string& player, const std::string& environment, const std::string& dir) {
    // A course that opens: its files are opened before any host, so only then
    // does the player come to the window.
    kvtest::writeFile(dir + "/COURSE.CFG", kvtest::settingsRecord());
    kvtest::writeFrameFiles(dir + "/COURSE", {"hello"});
    const std::string err = dir + "/err.txt";
    // Bounded: a player that opened a window no one sees would wait for ever.
    const std::string command = "timeout -k 5 30 env " + environment + " '" + player + "' --host=window '" + dir +
                                "/COURSE' </dev/null >/dev/null 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, kvtest::readFileText(err)};
}

TEST(WindowModule, IsLoadedFromBesideThePlayerAndOnlyFromThere) {
    const std::string dir = kvtest::makeTempDirectory();
    // SDL refusing a video driver that does not exist is an error from inside
    // the module: it was found and every symbol it takes from the player resolved.
    const PlayerRun loaded = runPlayer(KV_PLAYER, "SDL_VIDEODRIVER=none", dir);
    EXPECT_EQ(loaded.status, 2);
    EXPECT_EQ(loaded.err.rfind("kvplay: cannot open a window: ", 0), 0u) << loaded.err;

    // A player copied away from its module says so and opens nothing.
    const std::string lone = dir + "/kvplay";
    std::filesystem::copy_file(KV_PLAYER, lone);
    const PlayerRun missing = runPlayer(lone, "SDL_VIDEODRIVER=none", dir);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("kvplay: cannot load the window module: ", 0), 0u) << missing.err;
    std::filesystem::remove_all(dir);
}

// Without a display SDL would fall back to a driver that draws nowhere; a
// window asked for must fail then, as it does when SDL finds no driver at all.
// The drivers SDL tries on the way complain on standard error (the Wayland
// library of the session's runtime directory): the player's line is all that
// shows, unless --verbose.
TEST(WindowModule, WithoutADisplayTheWindowIsRefused) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console's graphics device may really show the window";
    const std::string dir = kvtest::makeTempDirectory();
    const PlayerRun run =
        runPlayer(KV_PLAYER, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR", dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kvplay: cannot open a window: no display to show it on\n");
    std::filesystem::remove_all(dir);
}

}  // namespace

#endif
