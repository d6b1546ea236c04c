// Random settings files (of any length) through start-up, then statements that
// consult the settings: display, windows, input, frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/commands.h"
#include "fuzz_host.h"
#include "platform/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::freshRunTime();
    const std::string base = kvfuzz::scratchDirectory() + "/SET";
    static const std::uint8_t index[] = "      0\r\n      4\r\n";
    static const std::uint8_t frames[] = "a^b\x1a@1@\r\n@2@\x1e";
    kvfuzz::writeFile(base + ".CFG", data, size);
    kvfuzz::writeFile(base + ".IND", index, sizeof index - 1);
    kvfuzz::writeFile(base + ".FRM", frames, sizeof frames - 1);
    static const std::uint8_t keys[] = {'1', '\r', 27, ' ', 'D', 0, 68};
    for (std::uint8_t key : keys) pc::pushKey(key);
    try {
        kv::startUp(base.c_str(), [] {
            kvfuzz::declareCourseVariables();
            kv::DISPLY("4,5,6,0,H,14,0");
            kv::DISPLY("4,5,6,0,H,14,1,R");
            kv::GETFRM("DUM2,[1]1");
            kv::WINDOW("1,2,21,77,1,7,Y");
            kv::CLRSCR("7");
            kv::INPNUM("1,0,2,X,Y,7,0,Y");
            kv::INPKEY("5,X,Y");
            kv::INPKEY("4,X,N");
            kv::INPSTR("S,Y,7,0,U,Y");
            kv::ENDRUN("1");
        });
    } catch (const kvfuzz::ProgramEnded&) {
    }
    return 0;
}
