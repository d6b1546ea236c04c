/*
 * Supplies the host that serves when nothing else is plugged in, and the pointer through which the
 * rest finds the host in use. setHost swaps that pointer and takes no ownership, so the host it is
 * given must outlive its use.
 */
#include "platform/host.h"

#include <unistd.h>
#include <cerrno>
#include <ctime>

namespace pc {
namespace {

class NullHost final : public Host {
  public:
    void writeOutput(const char* bytes, std::size_t count) override {
        while (count > 0) {
            ssize_t written = ::write(STDOUT_FILENO, bytes, count);
            if (written < 0) {
                if (errno == EINTR) continue;
                return;  // a closed or full standard output loses the message, not the run
            }
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
    }
    void present() override {}
    void sleep(int hundredths) override {
        if (hundredths <= 0) return;
        timespec pause{hundredths / 100, (hundredths % 100) * 10'000'000L};
        // An interrupted nanosleep leaves the remaining time in `pause`, so a retry waits out the
        // rest; 250 hundredths start as 2 s and 500'000'000 ns.
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
    }
    bool waitForKey() override { return false; }
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int) override {}
};

NullHost theNullHost;
Host* current = &theNullHost;

}  // namespace

Host& nullHost() { return theNullHost; }
Host& host() { return *current; }
void setHost(Host& newHost) { current = &newHost; }

}  // namespace pc
