// Random statements over the course's symbol table: each line of the input is
// a command chosen by its first byte and an operand string made of the rest.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_host.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/screen_state.h"

namespace {

using Command = void (*)(const char*);

void inpkey(const char* operands) { kv::INPKEY(operands); }
void inpnum(const char* operands) { kv::INPNUM(operands); }
void inpstr(const char* operands) { kv::INPSTR(operands); }
void iftest(const char* operands) { kv::IFTEST(2, operands); }
void iftestLabelled(const char* operands) { kv::IFTEST(0, operands); }
void dclnum(const char* operands) { kv::DCLNUM(100, operands); }
void dclstr(const char* operands) { kv::DCLSTR(100, 2000, operands); }

const Command kCommands[] = {
    kv::COMPUT, kv::SETNUM, kv::INCNUM,     kv::DECNUM, kv::STRNUM, kv::NUMSTR, kv::SETSTR, kv::SUBSTR,
    kv::OVLSTR, kv::GETTIM, kv::ELAPSE,     kv::WAIT,   kv::GETFRM, kv::DISPLY, kv::SCREEN, kv::BKGRND,
    kv::CLRSCR, kv::WINDOW, kv::LINE,       kv::RECTNG, kv::TRIANG, kv::CIRCLE, kv::FILL,   kv::CLRFIL,
    kv::TXTBOX, kv::UNDLIN, kv::RADICL,     kv::GLYPH,  kv::PICTUR, kv::FUNKEY, inpkey,     inpnum,
    inpstr,     iftest,     iftestLabelled, dclnum,     dclstr,
};
constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::freshRunTime();
    kvfuzz::declareCourseVariables();
    // Keys for the input commands: a few of the course's, then the input ends.
    for (const char* k = "1\rA\r\r "; *k != '\0'; ++k) pc::pushKey(static_cast<std::uint8_t>(*k));
    char operand[400];
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t which = data[at++];
        std::size_t length = 0;
        while (at < size && data[at] != '\n' && length < sizeof operand - 1)
            operand[length++] = static_cast<char>(data[at++]);
        if (at < size && data[at] == '\n') ++at;
        operand[length] = '\0';
        try {
            kCommands[which % kCommandCount](operand);
        } catch (const kvfuzz::ProgramEnded&) {
            // an input command found no more keys: the run would end here
            return 0;
        }
    }
    return 0;
}
