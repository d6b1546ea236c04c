// SDL's key and text events as the PC's key bytes: an ordinary key is its
// character code, an extended key 0 and its scan code. Printable characters
// come from text events (so keyboard layouts and dead keys work); key events
// give only the keys that type no text. What reaches the run-time is what a
// PC keyboard gives without the Alt-and-keypad trick: ASCII characters, the
// control keys and the extended keys. A code of 128 or more would be read as
// a function key (246, a typed division sign, as F10: the end of the run).
#pragma once

#include <cstdint>

#include <SDL_keycode.h>

#include "hosts/escape_digits.h"

namespace kvplay {

struct KeyBytes {
    int length = 0;  // 0: not a key of the PC's, 1 or 2 bytes
    std::uint8_t bytes[2] = {};
};

// The PC key for a pressed key, or length 0 when a text event carries it
// (letters, digits, punctuation) or the PC has no such key.
KeyBytes pcKeyOfKeysym(SDL_Keycode sym, std::uint16_t mod);

// Alt+Enter switches the window to full screen and back; it is no key.
bool togglesFullScreen(SDL_Keycode sym, std::uint16_t mod);

// The codes of the ASCII characters of `utf8` (a text event), in order; every
// other character (é, ÷, ⁿ ...) and broken sequences are left out. Returns how
// many codes were written (at most `capacity`).
int pcCodesOfText(const char* utf8, std::uint8_t* out, int capacity);

// Esc and a digit for a function key, as in every host.
template <>
struct EscapeKeyTraits<KeyBytes> {
    static bool none(const KeyBytes& k) { return k.length == 0; }
    static int character(const KeyBytes& k) { return k.length == 1 ? k.bytes[0] : -1; }
    static KeyBytes ordinary(std::uint8_t code) { return {1, {code, 0}}; }
    static KeyBytes extended(std::uint8_t scanCode) { return {2, {0, scanCode}}; }
};
using EscapeDigitKeys = EscapeDigitRule<KeyBytes>;

}  // namespace kvplay
