// Runs of the real player for the journal's tests: with options of their own,
// with the user's data directory in the test's work directory, and either to
// their end (keys from a file) or killed with SIGKILL once the course has read
// a given number of keys (keys from a pipe), as a power cut or a crash would
// stop it, with nothing flushed by the player.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "app/version.h"
#include "platform/journal.h"
#include "tests/e2e/e2e_player.h"

namespace e2e::journal {

struct PlayerRun {
    int status = -1;
    int signal = 0;
    std::string out, err;
    std::vector<std::string> screens;  // text dumps in order
    std::string screenDir;
};

// kvplay with `options` (before BASE), its standard input `input` opened read
// only, XDG_DATA_HOME set to `data`.
inline pid_t spawnPlayer(const std::string& work, const std::string& data, const std::vector<std::string>& options,
                         const std::string& base, int inputFd) {
    std::vector<std::string> args = {KV_PLAYER};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(base);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) environment.emplace_back(*e);
    environment.push_back("XDG_DATA_HOME=" + data);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (work + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (work + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, KV_PLAYER, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " KV_PLAYER);
    return pid;
}

inline PlayerRun collect(pid_t pid, const std::string& work, const std::string& screenDir) {
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    PlayerRun run;
    if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) run.signal = WTERMSIG(waitStatus);
    run.out = readWholeFile(work + "/out.txt");
    run.err = readWholeFile(work + "/err.txt");
    run.screenDir = screenDir;
    if (!screenDir.empty()) run.screens = detail::readScreens(screenDir);
    return run;
}

// A run to its end, `keys` its whole standard input. `screenDir` ("" for
// none) is emptied first and given to --screens.
inline PlayerRun runToEnd(const std::string& work, const std::string& data, std::vector<std::string> options,
                          const std::string& base, const std::string& keys, const std::string& screenDir = "") {
    std::error_code ignored;
    if (!screenDir.empty()) {
        std::filesystem::remove_all(screenDir, ignored);
        options.push_back("--screens=" + screenDir);
    }
    writeWholeFile(work + "/keys.bin", keys);
    const int input = ::open((work + "/keys.bin").c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t pid = spawnPlayer(work, data, options, base, input);
    ::close(input);
    return collect(pid, work, screenDir);
}

// The whole records of keys in the journal at `path` (of the course `identity`).
inline int journalKeys(const std::string& path, const pc::JournalIdentity& identity) {
    const std::string bytes = readWholeFile(path);
    return pc::checkJournal(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), identity).keys;
}

// The player is blocked reading its standard input: waiting for a key.
inline bool waitingForKey(pid_t pid) {
    const std::string call = readWholeFile("/proc/" + std::to_string(pid) + "/syscall");
    return call.rfind(std::to_string(SYS_read) + " 0x0 ", 0) == 0;
}

// A run given `keys` through a pipe and killed with SIGKILL once its journal
// at `journal` holds `count` keys: at once (`atRest` false: the course may be
// anywhere in its work on the last key) or once it waits for the next key.
// False when it never got there.
inline bool runAndKill(const std::string& work, const std::string& data, std::vector<std::string> options,
                       const std::string& base, const std::string& keys, const std::string& journal, int count,
                       bool atRest, const std::string& screenDir = "", PlayerRun* killed = nullptr) {
    pc::JournalIdentity identity;
    std::string error;
    if (!pc::courseIdentity(base, kvplay::kVersion, identity, error)) throw std::runtime_error(error);
    std::error_code ignored;
    if (!screenDir.empty()) {
        std::filesystem::remove_all(screenDir, ignored);
        options.push_back("--screens=" + screenDir);
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = spawnPlayer(work, data, options, base, pipeFds[0]);
    ::close(pipeFds[0]);
    // At rest it is given exactly `count` keys and killed as it waits for
    // more. Otherwise it is given more than that and killed the moment its
    // journal holds `count`, busy with the keys after them: where it stands
    // then is the journal's to say (the caller reads the count again).
    const std::string given = keys.substr(0, static_cast<std::size_t>(count) + (atRest ? 0 : 64));
    bool reached = ::write(pipeFds[1], given.data(), given.size()) == static_cast<ssize_t>(given.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (reached) {
        if (journalKeys(journal, identity) >= count && (!atRest || waitingForKey(pid))) break;
        if (std::chrono::steady_clock::now() > deadline) reached = false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(pid, SIGKILL);
    ::close(pipeFds[1]);
    const PlayerRun run = collect(pid, work, screenDir);
    if (killed != nullptr) *killed = run;
    return reached && run.signal == SIGKILL;
}

// The journal file at `path` judged against the course at `base`.
inline pc::JournalCheck checkFile(const std::string& path, const std::string& base) {
    pc::JournalIdentity identity;
    std::string error;
    pc::courseIdentity(base, kvplay::kVersion, identity, error);
    const std::string bytes = readWholeFile(path);
    return pc::checkJournal(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), identity);
}

// The names in the folder `dir`, sorted.
inline std::vector<std::string> fileNames(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(dir, error)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// True when `tail` is the end of `all`.
inline bool endsWith(const std::vector<std::string>& all, const std::vector<std::string>& tail) {
    if (tail.size() > all.size()) return false;
    return std::equal(tail.begin(), tail.end(), all.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

}  // namespace e2e::journal
