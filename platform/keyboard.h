// The PC's keyboard as the program reads it: a queue of key bytes that the host
// fills. An ordinary key is its character code; an extended key (function,
// cursor and page keys) is the byte 0 followed by its scan code.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace pc {

constexpr int kKeyQueueSize = 4096;
constexpr int kExitInputEnded = 3;  // standard input ended while the program waited for a key

// Host side: queue one byte, or an extended key's two. False when the queue is
// full (the key is dropped, as a full keyboard buffer drops it).
bool pushKey(std::uint8_t byte);
bool pushExtendedKey(std::uint8_t scanCode);
bool pushKey(const Key& key);  // no key: nothing queued, false
void clearKeys();

// Program side. readKey waits for a byte without echo; it gives -1 when the host
// says no key will ever come (the caller ends the program). keyAvailable tells
// without waiting whether a key is there: 0 when none, else its code (the
// scan code times 256 for an extended key, the character code for another).
int readKey();
int keyAvailable();

}  // namespace pc
