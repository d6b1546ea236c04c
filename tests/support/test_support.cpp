/*
 * Gives the tests one recording host for the whole program and the helpers that feed and read it.
 * freshRunTime installs that host and puts the run-time in a known state; keys then go in through
 * the queue or the script, and output, screens and sleeps are read back from the host or from
 * video memory. Frame files are written first and attached afterwards. The host is a global, so
 * what one test leaves in it stays until freshRunTime clears it, while temporary directories stay
 * until the program ends.
 */
#include "support/test_support.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/settings.h"
#include "frames/frames.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/reset.h"
#include "runtime/startup.h"

namespace kvtest {
namespace {
RecordingHost theHost;

// Temporary directories made by the tests, removed when the program ends.
struct TempDirectories {
    // Must stand above ownDataFolder: globals of one file are initialised in order, and the folder
    // made there is added to this list before main starts.
    std::vector<std::string> paths;
    ~TempDirectories() {
        // With an error code a failed removal does not throw out of the destructor, which would
        // terminate the program.
        std::error_code ignored;
        for (const auto& path : paths) std::filesystem::remove_all(path, ignored);
    }
} tempDirectories;

// Every player a test starts, and the journal code the test runs itself, keep
// their journals in a data folder of the test program's own: never the
// user's, and never one that another test, running at the same time, has in
// use. The programs the host tests start (a window manager) keep their caches
// there too. A test that wants another folder sets the variable itself.
const bool ownDataFolder = [] {
    const std::string folder = makeTempDirectory();
    return ::setenv("XDG_DATA_HOME", folder.c_str(), 1) == 0 && ::setenv("XDG_CACHE_HOME", folder.c_str(), 1) == 0;
}();
}  // namespace

void RecordingHost::present() {
    ++presents;
    if (!keepScreens) return;
    const pc::VideoState& state = pc::videoState();
    // The first line reads like "3 0 24,5"; the raw memory follows with explicit lengths because
    // it may hold zero bytes.
    std::string screen = std::to_string(state.mode) + " " + std::to_string(state.colourSelect) + " " +
                         std::to_string(state.cursorRow) + "," + std::to_string(state.cursorColumn) + "\n";
    screen.append(reinterpret_cast<const char*>(pc::cgaMemory()), pc::kCgaMemoryBytes);
    screen.append(reinterpret_cast<const char*>(pc::egaMemory()), pc::kEgaMemoryBytes);
    screens.push_back(std::move(screen));
}

bool RecordingHost::waitForKey() {
    // A script that has run out answers false and queues nothing. Otherwise each call queues one
    // key: the bytes 'a', 0, 72 give the plain key 'a' first and the extended key 72 next. A 0 at
    // the very end has no scan code after it and goes in as a plain byte.
    if (scriptAt >= script.size()) return false;
    const auto byte = static_cast<std::uint8_t>(script[scriptAt++]);
    if (byte == 0 && scriptAt < script.size())
        pc::pushExtendedKey(static_cast<std::uint8_t>(script[scriptAt++]));
    else
        pc::pushKey(byte);
    return true;
}

void RecordingHost::sleep(int hundredths) {
    sleeps.push_back(hundredths);
    pc::nullHost().sleep(hundredths);
}

RecordingHost& freshRunTime() {
    pc::setHost(theHost);
    pc::useVirtualClock(pc::DateTime{2026, 12, 21, 15, 4, 5, 6});
    kv::resetRunTime();
    const std::string record = settingsRecord();
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record.data()), static_cast<int>(record.size()));
    // Cleared after the reset and the settings, so that whatever those steps sent to the host is
    // dropped as well.
    theHost.output.clear();
    theHost.presents = 0;
    theHost.keepScreens = false;
    theHost.screens.clear();
    theHost.script.clear();
    theHost.scriptAt = 0;
    theHost.sleeps.clear();
    theHost.tones.clear();
    pc::clearKeys();
    pc::setVideoMode(3);
    pc::setCursorShape(pc::kCursorHidden, 13);
    return theHost;
}

std::string takeOutput() {
    std::string output;
    output.swap(theHost.output);
    return output;
}

std::string makeTempDirectory() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp writes the chosen name over the six X's, so the string must be writable and holds
    // the real path afterwards. An unset or empty TMPDIR means /tmp.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kvtest-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    tempDirectories.paths.push_back(pattern);
    return pattern;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFileText(const std::string& path) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

bool commandSucceeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Fields are found by position: 7 + 3 + 40 + 1 = 51 bytes. A print target shorter than three
// characters would shift every field after it.
std::string settingsRecord(char frameTerminator, const std::string& printTarget) {
    // C, reserved, print target, demoDelay 050, enterKey 013, altKey 032, mark ^,
    // key mode N, reserved, scan codes 073 and 081, the single-line border,
    // typed-ahead keys kept, the terminator.
    std::string record = "C      " + printTarget.substr(0, 3) + "050013032^N 073   081218196191179192217Y";
    record += frameTerminator;
    return record;
}

// Each index entry takes nine bytes: a number right-aligned in seven, then CR LF. The offset is
// noted before the frame is added, and terminators count, so the frames "AB", none and "C" are
// entered as 0, -1 and 3.
void writeFrameFiles(const std::string& base, const std::vector<std::optional<std::string>>& frames, char terminator) {
    std::string text, index;
    for (const auto& frame : frames) {
        char entry[16];
        if (frame) {
            std::snprintf(entry, sizeof entry, "%7zu\r\n", text.size());
            text += *frame;
            text += terminator;
        } else {
            std::snprintf(entry, sizeof entry, "%7s\r\n", "-1");
        }
        index += entry;
    }
    writeFile(base + ".FRM", text);
    writeFile(base + ".IND", index);
}

void attachFrames(const std::string& base) {
    kv::closeFrameFiles();
    kv::attachFrameFiles(pc::openFile((base + ".FRM").c_str()), pc::openFile((base + ".IND").c_str()));
}

std::string screenRow(int row, int columns) {
    std::string text;
    for (int column = 0; column < columns; ++column)
        text += static_cast<char>(pc::cgaMemory()[pc::textCellOffset(row, column, columns)]);
    return text;
}

int attributeAt(int row, int column, int columns) {
    return pc::cgaMemory()[pc::textCellOffset(row, column, columns) + 1];
}

void typeKeys(const std::string& text) {
    for (char c : text) pc::pushKey(static_cast<std::uint8_t>(c));
}

void typeExtended(int scanCode) { pc::pushExtendedKey(static_cast<std::uint8_t>(scanCode)); }

void changeSettings(int offset, const std::string& bytes) {
    // Starts from the settings in force, so successive changes add up. The length stays right only
    // while offset plus the new bytes lie inside the record.
    std::string record(reinterpret_cast<const char*>(kv::settings.raw), kv::kSettingsRecordSize);
    record.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record.data()), static_cast<int>(record.size()));
}

namespace {
std::function<void()> courseBody;  // start-up takes a plain function
}

int runAsCourse(const std::string& base, std::function<void()> body) {
    // Only a lambda without captures converts to a plain function, so the body travels through
    // this global. ProgramEnded, thrown by the recording host, unwinds through start-up to the
    // catch below; other exceptions reach the caller.
    courseBody = std::move(body);
    int status = -1;
    try {
        kv::startUp(base.c_str(), [] {
            courseBody();
            kv::ENDRUN("1");
        });
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }
    return status;
}

}  // namespace kvtest
