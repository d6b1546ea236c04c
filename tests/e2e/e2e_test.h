// What the end-to-end tests share: the fixture course written once for the
// whole program, a run of the player on it, and screens compared as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/e2e_keys.h"
#include "tests/e2e/e2e_player.h"
#include "tests/e2e/e2e_screens.h"

// Built with AddressSanitizer (and so the player too): runs are slower.
#if defined(__SANITIZE_ADDRESS__)
#define KV_E2E_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_E2E_SANITIZED 1
#endif
#endif

namespace e2e {

#ifdef KV_E2E_SANITIZED
constexpr std::chrono::milliseconds kRunTimeLimit{60000};
#else
constexpr std::chrono::milliseconds kRunTimeLimit{20000};
#endif

// The fixture course, written on first use into a directory of its own.
inline const std::string& fixtureBase() {
    static TempDir dir;
    static const std::string base = fixture::writeCourse(dir.path());
    return base;
}

// One run of the player, with the work directory that holds its dumps for as
// long as the result lives.
struct Played : RunResult {
    std::shared_ptr<TempDir> work;
};

inline Played play(const std::string& script, double keySeconds = 0, const std::string& base = fixtureBase(),
                   bool dumpScreens = true) {
    Played run;
    run.work = std::make_shared<TempDir>();
    RunOptions options;
    options.player = KV_PLAYER;
    options.base = base;
    options.keySeconds = keySeconds;
    options.dumpScreens = dumpScreens;
    options.timeLimit = kRunTimeLimit;
    static_cast<RunResult&>(run) = runPlayer(options, script, run.work->path());
    return run;
}

// A run without screen dumps, for when only the end of the run matters (the
// dumps are by far the dearest part of a run).
inline Played playQuietly(const std::string& script, double keySeconds = 0) {
    return play(script, keySeconds, fixtureBase(), false);
}

// A run whose script ends while the course waits: it must end with the status
// of ended input and without a message, and its last screen is the one the
// course waits on.
inline Played playUntilWait(const std::string& script, double keySeconds = 0, const std::string& base = fixtureBase()) {
    Played result = play(script, keySeconds, base);
    EXPECT_EQ(result.status, kStatusEndOfInput) << result.err;
    EXPECT_EQ(result.err, "kvplay: end of input\n");
    EXPECT_EQ(result.out, "");  // no message of the run-time
    return result;
}

// A whole screen written as 25 lines: each line of `rows` is padded with
// blanks to `columns`; missing lines are blank.
inline std::string screen(const std::vector<std::string>& rows, int columns = 80) {
    std::string text;
    for (int row = 0; row < kRows; ++row) {
        std::string line = row < static_cast<int>(rows.size()) ? rows[row] : "";
        line.resize(static_cast<std::size_t>(columns), ' ');
        text += line + "\n";
    }
    return text;
}

// One line of a text dump (without its line end).
inline std::string screenLine(const std::string& dump, int row) {
    std::size_t start = 0;
    for (int r = 0; r < row && start != std::string::npos; ++r) {
        start = dump.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return {};
    const std::size_t end = dump.find('\n', start);
    return dump.substr(start, end - start);
}

// A line with the blanks at its end taken off.
inline std::string trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The last screen of a run whose row `row` reads `text` (trailing blanks
// aside), or "" when there is none.
inline std::string lastScreenWith(const RunResult& run, int row, const std::string& text) {
    for (auto it = run.screens.rbegin(); it != run.screens.rend(); ++it)
        if (trimmed(screenLine(*it, row)) == text) return *it;
    return {};
}

// Keys that go from the start of a run into each state of the menus.
inline const std::string toSectionMenu = entry("1");
inline const std::string toTimedTest = entry("2");

// A whole screen kept as tests/fixtures/e2e/<name>.txt, for the screens whose
// dots (circles, boxes, pointers as Braille) are too many to write by hand.
// With KV_E2E_UPDATE=1 in the environment the file is written from the run
// instead; check it by eye before keeping it.
inline void expectScreenFile(const std::string& dump, const std::string& name) {
    const std::string path = std::string(KV_FIXTURES) + "/e2e/" + name + ".txt";
    const char* update = std::getenv("KV_E2E_UPDATE");
    if (update != nullptr && std::string(update) == "1") {
        writeWholeFile(path, dump);
        return;
    }
    EXPECT_EQ(dump, readWholeFile(path)) << "screen " << name;
}

}  // namespace e2e
