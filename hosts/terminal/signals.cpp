#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/io.h"

namespace kvplay {
namespace {

// Ended by these, the process leaves no core: the terminal is given back and
// the signal raised again, so the parent sees how the process ended.
// Every signal whose default ends the process without a core is one of them.
constexpr int kTerminationSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGALRM, SIGUSR1, SIGUSR2,
                                       SIGPIPE, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};
// Crashes: the terminal is given back, then the signal's own action (a core).
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

constexpr std::size_t kMaxRestoreBytes = 512;

// Written once before arming; read only by the handlers.
char restoreBytes[kMaxRestoreBytes];
std::size_t restoreCount = 0;
int restoreFd = -1;
termios restoreModes;
bool restoreHasModes = false;
volatile std::sig_atomic_t armed = 0;

int resizePipe[2] = {-1, -1};

// Only async-signal-safe calls from here on.
void endBySignal(int signal) {
    const int savedErrno = errno;
    if (armed) {
        armed = 0;
        pc::writeAll(restoreFd, restoreBytes, restoreCount);  // a terminal gone has nothing left to restore
        if (restoreHasModes) ::tcsetattr(restoreFd, TCSADRAIN, &restoreModes);
    }
    errno = savedErrno;
    // The handler was installed to reset itself: raised again, the signal takes
    // its default action at once.
    ::raise(signal);
}

void noteResize(int) {
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(resizePipe[1], &byte, 1);  // a full pipe has said it already
    errno = savedErrno;
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, nullptr);
}

void makeResizePipe() {
    if (resizePipe[0] >= 0 || ::pipe(resizePipe) != 0) return;
    for (int fd : resizePipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

// A signal the process was set to ignore (by nohup, or the player for a
// file-size limit it handles itself) stays ignored.
bool ignored(int signal) {
    struct sigaction old;
    return ::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

void installSignalHandlers() {
    for (int signal : kTerminationSignals)
        if (!ignored(signal)) install(signal, endBySignal, SA_RESETHAND | SA_NODEFER);
    for (int signal : kFatalSignals)
        if (!ignored(signal)) install(signal, endBySignal, SA_RESETHAND | SA_NODEFER);
    makeResizePipe();
    install(SIGWINCH, noteResize, SA_RESTART);
}

void armRestore(int fd, const termios& modes, bool haveModes, const char* bytes, std::size_t count) {
    armed = 0;
    restoreFd = fd;
    restoreModes = modes;
    restoreHasModes = haveModes;
    restoreCount = count < kMaxRestoreBytes ? count : kMaxRestoreBytes;
    std::memcpy(restoreBytes, bytes, restoreCount);
    armed = 1;
}

void disarmRestore() { armed = 0; }

int resizeDescriptor() { return resizePipe[0]; }

bool drainResizes() {
    bool any = false;
    char bytes[64];
    while (resizePipe[0] >= 0 && ::read(resizePipe[0], bytes, sizeof bytes) > 0) any = true;
    return any;
}

}  // namespace kvplay
