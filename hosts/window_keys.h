// SDL's key and text events as the PC's key bytes: an ordinary key is its
// character code, an extended key 0 and its scan code. Printable characters
// come from text events (so keyboard layouts and dead keys work); key events
// give only the keys that type no text.
#pragma once

#include <cstdint>

#include <SDL_keycode.h>

namespace kvplay {

struct PcKey {
    int length = 0;  // 0: not a key of the PC's, 1 or 2 bytes
    std::uint8_t bytes[2] = {};
};

// The PC key for a pressed key, or length 0 when a text event carries it
// (letters, digits, punctuation) or the PC has no such key.
PcKey pcKeyOfKeysym(SDL_Keycode sym, std::uint16_t mod);

// Alt+Enter switches the window to full screen and back; it is no key.
bool togglesFullScreen(SDL_Keycode sym, std::uint16_t mod);

// The PC codes of the characters of `utf8` (a text event) that the PC's
// character set has, in order; characters it lacks and broken sequences are
// left out. Returns how many codes were written (at most `capacity`).
int pcCodesOfText(const char* utf8, std::uint8_t* out, int capacity);

}  // namespace kvplay
