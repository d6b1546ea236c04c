// What every fuzz harness shares: a host that swallows output, never waits and
// turns the end of the program into an exception the harness catches, and a
// run-time set up afresh for each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host.h"

namespace kvfuzz {

struct ProgramEnded {
    int status;
};

class FuzzHost final : public pc::Host {
  public:
    void writeOutput(const char*, std::size_t) override {}
    void present() override {}
    void sleep(int) override {}
    bool waitForKey() override { return false; }
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int status) override { throw ProgramEnded{status}; }
};

// Installs the host and a virtual clock, empties the tables and takes a
// settings record of the course's kind.
void freshRunTime();

// The course's own declarations: the 58 variables.
void declareCourseVariables();

// A directory of the harness's own, made once.
const std::string& scratchDirectory();

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace kvfuzz
