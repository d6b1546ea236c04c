#include "platform/keyboard.h"

#include "platform/host.h"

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

void clearKeys() { head = count = 0; }

int readKey() {
    if (count == 0) host().present();
    while (count == 0)
        if (!host().waitForKey() && count == 0) return -1;
    const std::uint8_t byte = at(0);
    head = (head + 1) % kKeyQueueSize;
    --count;
    return byte;
}

int keyAvailable() {
    host().pollInput();
    if (count == 0) return 0;
    if (at(0) != 0) return at(0);
    return count >= 2 ? at(1) << 8 : 0;
}

}  // namespace pc
