// Random settings files (of any length) through start-up, then statements that
// consult the settings: display, windows, input, frames, and a screen
// printed. Whatever the print target says, the course's own files come out of
// the run as they went in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_host.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "runtime/commands.h"

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file but the course's three goes, so that print files of every
// possible extension do not pile up from one input to the next.
void removePrintedFiles(const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name != "SET.CFG" && name != "SET.FRM" && name != "SET.IND")
            std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::freshRunTime();
    const std::string directory = kvfuzz::scratchDirectory();
    const std::string base = directory + "/SET";
    static const std::uint8_t index[] = "      0\r\n      4\r\n";
    static const std::uint8_t frames[] = "a^b\x1a@1@\r\n@2@\x1e";
    kvfuzz::writeFile(base + ".CFG", data, size);
    kvfuzz::writeFile(base + ".IND", index, sizeof index - 1);
    kvfuzz::writeFile(base + ".FRM", frames, sizeof frames - 1);
    const std::string printer = directory + "/printer.txt";
    pc::setPrinterPath(printer.c_str());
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
            kv::PRTSCR("");
            kv::INPNUM("1,0,2,X,Y,7,0,Y");
            kv::INPKEY("5,X,Y");
            kv::INPKEY("4,X,N");
            kv::INPSTR("S,Y,7,0,U,Y");
            kv::ENDRUN("1");
        });
    } catch (const kvfuzz::ProgramEnded&) {
    }
    // No print target may empty or change a course file.
    const std::string cfg(reinterpret_cast<const char*>(data), size);
    if (contentsOf(base + ".CFG") != cfg ||
        contentsOf(base + ".FRM") != std::string(reinterpret_cast<const char*>(frames), sizeof frames - 1) ||
        contentsOf(base + ".IND") != std::string(reinterpret_cast<const char*>(index), sizeof index - 1)) {
        std::fputs("a course file was changed by the run\n", stderr);
        __builtin_trap();
    }
    removePrintedFiles(directory);
    return 0;
}
