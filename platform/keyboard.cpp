#include "platform/keyboard.h"

#include "platform/host.h"
#include "platform/journal.h"

namespace pc {
namespace {

std::uint8_t queue[kKeyQueueSize];
int head = 0;   // next byte to read
int count = 0;  // bytes waiting

std::uint8_t at(int i) { return queue[(head + i) % kKeyQueueSize]; }

}  // namespace

bool pushKey(std::uint8_t byte) {
    if (count == kKeyQueueSize) return false;
    queue[(head + count) % kKeyQueueSize] = byte;
    ++count;
    return true;
}

bool pushExtendedKey(std::uint8_t scanCode) {
    if (count > kKeyQueueSize - 2) return false;
    pushKey(0);
    pushKey(scanCode);
    return true;
}

bool pushKey(const Key& key) {
    std::uint8_t bytes[2];
    const int length = key.bytes(bytes);
    if (length == 0 || length > kKeyQueueSize - count) return false;
    for (int i = 0; i < length; ++i) pushKey(bytes[i]);
    return true;
}

void clearKeys() { head = count = 0; }

// Every byte the program takes, and every answer to its look for a waiting
// key (its path depends on both), goes into the journal; a replay takes them
// from there instead.
int readKey() {
    std::uint8_t replayed;
    if (journal::replayKey(replayed)) return replayed;
    if (count == 0) host().present();
    while (count == 0)
        if (!host().waitForKey() && count == 0) return -1;
    const std::uint8_t byte = at(0);
    head = (head + 1) % kKeyQueueSize;
    --count;
    journal::recordKey(byte);
    return byte;
}

int keyAvailable() {
    int answer;
    if (journal::replayKeyWaiting(answer)) return answer;
    host().pollInput();
    if (count == 0)
        answer = 0;
    else if (at(0) != 0)
        answer = at(0);
    else
        answer = count >= 2 ? at(1) << 8 : 0;
    journal::recordKeyWaiting(answer);
    return answer;
}

}  // namespace pc
