// The journal reader on any bytes: the check must answer without a crash, and
// a journal it finds resumable must replay (keys, looks and readings asked for
// in the order the input's first byte picks) without one, ending the run with
// status 2 as soon as what is asked does not fit.
#include <cstddef>
#include <cstdint>

#include "fuzz_host.h"
#include "platform/clock.h"
#include "platform/journal.h"
#include "platform/keyboard.h"

namespace {

// The identity of the seed corpus's journals.
pc::JournalIdentity seedIdentity() {
    pc::JournalIdentity id;
    id.course = "KV12";
    id.cfg = {51, 0x11111111};
    id.frm = {90000, 0x22222222};
    id.ind = {7200, 0x33333333};
    id.player = "kvplay 0.1.0";
    return id;
}

bool keep(void*, const std::uint8_t*, std::size_t, bool) { return true; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const pc::JournalIdentity identity = seedIdentity();
    const pc::JournalCheck check = pc::checkJournal(data, size, identity);
    if (check.wholeBytes > size) __builtin_trap();
    if (check.keys < 0 || check.looks < 0 || check.readings < 0) __builtin_trap();  // a withdrawal beyond its run
    if (check.state != pc::JournalState::Resumable) return 0;
    kvfuzz::freshRunTime();
    std::string problem;
    if (!pc::resumeJournal(data, check.wholeBytes, identity, pc::JournalSink{keep, nullptr, nullptr}, problem))
        __builtin_trap();  // what the check found resumable must resume
    const std::uint8_t order = size > 0 ? data[size - 1] : 0;
    try {
        for (int i = 0; pc::journalReplaying(); ++i) {
            switch ((order >> (i % 4 * 2)) & 3) {
                case 0: pc::readKey(); break;
                case 1: pc::keyAvailable(); break;
                default: pc::getDateTime(); break;
            }
        }
    } catch (const kvfuzz::ProgramEnded&) {
    }
    pc::closeJournal();
    return 0;
}
