// The one abstract interface of the system: where a real machine is plugged in.
// The emulated PC calls it to show itself, to pass on what the program writes to
// standard output, to wait, and to end; a host (headless, terminal, window)
// implements it. Nothing above platform/ sees it.
#pragma once

#include <cstddef>

namespace pc {

class Host {
  public:
    virtual ~Host() = default;

    // Bytes the program writes to its standard output (messages, key log).
    virtual void writeOutput(const char* bytes, std::size_t count) = 0;

    // The program is about to wait: show the screen as it stands now.
    virtual void present() = 0;

    // Let up to `hundredths` of a second of real time pass without spinning,
    // keeping the window or terminal alive. May return early.
    virtual void sleep(int hundredths) = 0;

    // Block until at least one key byte has been queued (pushKey) or no key
    // will ever come; returns false in the second case. Show the screen first.
    virtual bool waitForKey() = 0;

    // Queue whatever input is already there, without waiting.
    virtual void pollInput() = 0;

    // The speaker: a square wave of `cycles` periods, each two halves of
    // `halfPeriod` rounds of the original machine's delay loop. A host plays it
    // (and may wait for it) or ignores it.
    virtual void tone(int halfPeriod, int cycles) = 0;

    // The program ends with `status`. The host restores what it changed; when it
    // returns, the process exits with that status.
    virtual void endProgram(int status) = 0;
};

// The host that runs with no screen at all: output goes to file descriptor 1,
// sleeps are real sleeps, nothing is shown, no key ever comes and the speaker
// is silent.
Host& nullHost();

// The host in use; nullHost() until a host is installed.
Host& host();
void setHost(Host& newHost);

}  // namespace pc
