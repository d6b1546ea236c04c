// Random frame files: the input is split into an index and a frame file, then
// frames, frame parts and GETFRM and DISPLY read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_host.h"
#include "platform/files.h"
#include "runtime/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::freshRunTime();
    kvfuzz::declareCourseVariables();
    if (size < 2) return 0;
    // The first two bytes say how much of the rest is the index.
    const std::size_t indexSize = ((std::size_t{data[0]} << 8) | data[1]) % (size - 1);
    const std::string base = kvfuzz::scratchDirectory() + "/FRAMES";
    kvfuzz::writeFile(base + ".IND", data + 2, indexSize);
    kvfuzz::writeFile(base + ".FRM", data + 2 + indexSize, size - 2 - indexSize);
    kv::attachFrameFiles(pc::openFile((base + ".FRM").c_str()), pc::openFile((base + ".IND").c_str()));

    for (int n : {0, 1, 2, 3, 7, 240, 799, 32767, -1}) kv::readFrame(n);
    kv::SETNUM("5,VERRIT,FRANUM");
    for (const char* item : {"[0]0", "[1]1", "[VERRIT]2", "[-1]0", "[3]FRANUM", "[9999]0", "[0000001]000000001"})
        kv::selectFramePart(item);
    kv::GETFRM("KEYSTR,0");
    kv::GETFRM("RESPAR,1");
    kv::GETFRM("DUM2,[VERRIT]2");
    kv::GETFRM("TITLE,FRANUM");
    kv::DISPLY("0,0,7,0,H,14,0");
    kv::DISPLY("4,5,6,0,H,14,1");
    kv::DISPLY("1,5,7,1,V,12,2");
    kv::DISPLY("2,3,7,1,H,12,[1]0");
    kv::SCREEN("4");
    kv::DISPLY("1,1,3,0,H,2,FRANUM");
    kv::closeFrameFiles();
    return 0;
}
