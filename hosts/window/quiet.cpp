#include "hosts/window/quiet.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

#include <SDL.h>

namespace kvplay {
namespace {

void dropMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

// Whatever the player itself has buffered for standard error goes out first,
// so that none of it lands in /dev/null.
QuietStandardError::QuietStandardError(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
    ::close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

void routeLibraryLog(bool verbose) {
    if (!verbose) SDL_LogSetOutputFunction(dropMessage, nullptr);
}

}  // namespace kvplay
