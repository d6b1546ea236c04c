// Helpers the run-time tests share: a host that records standard output and
// turns the end of the program into an exception, fresh run-time state, and
// small course files written to a temporary directory.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace kvtest {

struct ProgramEnded : std::runtime_error {
    int status;
    explicit ProgramEnded(int s) : std::runtime_error("program ended"), status(s) {}
};

class RecordingHost final : public pc::Host {
  public:
    std::string output;
    int presents = 0;
    std::vector<int> sleeps;  // every sleep asked for, in hundredths
    // With keepScreens, what every present shows: the video mode, palette and
    // cursor, then the whole of video memory.
    bool keepScreens = false;
    std::vector<std::string> screens;
    void writeOutput(const char* bytes, std::size_t count) override { output.append(bytes, count); }
    void present() override;
    void sleep(int hundredths) override;
    std::vector<std::pair<int, int>> tones;  // (half-period, cycles) of every tone
    // Tests queue their keys beforehand, or give a script: its next key (a
    // byte, or 0 and a scan code) each time the run-time waits for one, as a
    // student would type them.
    std::string script;
    std::size_t scriptAt = 0;
    bool waitForKey() override;
    void pollInput() override {}
    void tone(int halfPeriod, int cycles) override { tones.emplace_back(halfPeriod, cycles); }
    void endProgram(int status) override { throw ProgramEnded(status); }
};

// Installs a RecordingHost and a virtual clock, and empties the run-time's
// tables, as start-up would. Returns the host, whose output starts empty (and
// which keeps no screens).
RecordingHost& freshRunTime();

// Takes what was written to standard output since the last call.
std::string takeOutput();

// A directory of its own under the system's temporary directory.
std::string makeTempDirectory();

void writeFile(const std::string& path, const std::string& bytes);
std::string readFileText(const std::string& path);

// A shell command's standard output; whether a command succeeds (its output
// thrown away). For the tests that drive tmux and the X tools.
std::string commandOutput(const std::string& command);
bool commandSucceeds(const std::string& command);

// A 51-byte settings record with the given frame terminator and print target;
// the other fields hold the course's usual values.
std::string settingsRecord(char frameTerminator = '\x1a', const std::string& printTarget = "PRT");

// Writes <base>.FRM and <base>.IND holding `frames` (frame number i is frames[i];
// an empty optional entry is written as -1).
void writeFrameFiles(const std::string& base, const std::vector<std::optional<std::string>>& frames,
                     char terminator = '\x1a');

// Opens <base>.FRM and <base>.IND as the run-time's frame files (closing any
// that were open).
void attachFrames(const std::string& base);

}  // namespace kvtest

namespace kvtest {

// The text of a screen row (text mode, 80 columns unless told), and one cell's
// attribute.
std::string screenRow(int row, int columns = 80);
int attributeAt(int row, int column, int columns = 80);

// Queue keys for the next input: the bytes of `text` as they are, and extended
// keys by scan code.
void typeKeys(const std::string& text);
void typeExtended(int scanCode);

// Replace the settings with a record changed at `offset` (the record of
// settingsRecord(), as start-up would take it).
void changeSettings(int offset, const std::string& bytes);

}  // namespace kvtest

namespace kvtest {

// Runs start-up on the course at `base` with `body` as the course's statements,
// then ENDRUN "1"; returns the status the program ended with (-1 if it did not).
int runAsCourse(const std::string& base, std::function<void()> body);

}  // namespace kvtest
