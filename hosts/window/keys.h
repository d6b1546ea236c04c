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

// Desktops and terminals keep some function keys for themselves (F10 opens a
// menu in many), so in every host Esc followed by a digit stands for a
// function key: Esc 1 to Esc 9 are F1 to F9, Esc 0 is F10. An Esc is held
// back until the next key shows what it is; Esc Esc gives one Esc at once, and
// an Esc that nothing follows within kEscapeHoldMilliseconds is handed on by
// itself (expire()).
constexpr int kEscapeHoldMilliseconds = 1000;

class EscapeDigitKeys {
  public:
    // Takes the next key; writes the keys to hand on (none, one or two) to
    // `out` and returns how many.
    int take(const KeyBytes& key, KeyBytes out[2]);
    bool holding() const { return holding_; }
    // The wait for a digit is over: the Esc held back, or a key of length 0.
    KeyBytes expire();

  private:
    bool holding_ = false;
};

}  // namespace kvplay
