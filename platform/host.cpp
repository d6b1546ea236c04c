/*
 * Keeps the pointer through which callers reach the current host, starting at a fallback that
 * writes, sleeps and otherwise does nothing.
 */
#include "platform/host.h"

#include <unistd.h>
#include <cerrno>
#include <ctime>

#include "platform/io.h"

namespace pc {
namespace {

class NullHost final : public Host {
  public:
    void writeOutput(const char* bytes, std::size_t count) override {
        // A closed or full standard output loses the message, not the run.
        writeAll(STDOUT_FILENO, bytes, count);
    }
    void present() override {}
    void sleep(int hundredths) override {
        if (hundredths <= 0) return;
        // 250 gives 2 s and 500,000,000 ns, under the full second nanosleep rejects.
        timespec pause{hundredths / 100, (hundredths % 100) * 10'000'000L};
        // The unslept remainder lands back in `pause`, so a signal doesn't restart the whole wait.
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
// Only the address is kept: `newHost` must outlive its use.
void setHost(Host& newHost) { current = &newHost; }

}  // namespace pc
