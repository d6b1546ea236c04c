// Random picture files of every type through PICTUR in every mode.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_host.h"
#include "runtime/commands.h"
#include "runtime/startup.h"
#include "screen/screen_state.h"

namespace {

// Start-up sets the course's directory, where PICTUR looks for "B:" files.
void enterCourseDirectory() {
    // PICTUR needs a course directory, so one start-up serves the whole process; inputs after the
    // first return at once.
    static bool entered = false;
    if (entered) return;
    entered = true;
    const std::string base = kvfuzz::scratchDirectory() + "/PICS";
    static const std::uint8_t settings[] = "C      LPT000013032\x1eN 000   000201205187186200188Y\x1a";
    static const std::uint8_t index[] = "      0\r\n";
    static const std::uint8_t frame[] = "x\x1a";
    // The sizes 51, 9 and 2 leave out each literal's closing zero byte.
    kvfuzz::writeFile(base + ".CFG", settings, 51);
    kvfuzz::writeFile(base + ".IND", index, 9);
    kvfuzz::writeFile(base + ".FRM", frame, 2);
    kvfuzz::freshRunTime();
    try {
        kv::startUp(base.c_str(), [] { kv::ENDRUN("1"); });
    } catch (const kvfuzz::ProgramEnded&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enterCourseDirectory();
    // Start-up is not repeated here, so the directory set for the first input has to outlast this
    // reset.
    kvfuzz::freshRunTime();
    kvfuzz::writeFile(kvfuzz::scratchDirectory() + "/FUZZ.PIC", data, size);
    // M,16000 leaves room for 384 bytes in a 16,384-byte buffer, and the last rectangle reaches
    // past the screen on all four sides.
    static const char* const kStatements[] = {
        "\"B:FUZZ.PIC\",C",           "\"B:FUZZ.PIC\",C,F",         "\"B:FUZZ.PIC\",X,F",
        "\"B:FUZZ.PIC\",X",           "\"B:FUZZ.PIC\",V",           "\"B:FUZZ.PIC\",E",
        "\"B:FUZZ.PIC\",e",           "\"B:FUZZ.PIC\",M,100",       "\"B:FUZZ.PIC\",M,16000",
        "\"B:FUZZ.PIC\",W,2,10,3,11", "\"B:FUZZ.PIC\",W,0,0,24,79", "\"B:FUZZ.PIC\",W,-5,-5,40,200",
    };
    // Five modes by twelve statements make 60 loads of one file. Nothing is caught here, so a
    // statement that ended the program would count as a crash.
    for (const char* mode : {"3", "4", "6", "13", "16"}) {
        kv::SCREEN(mode);
        for (const char* statement : kStatements) kv::PICTUR(statement);
    }
    return 0;
}
