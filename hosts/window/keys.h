// SDL's key and text events as the PC's keys. Printable characters come from
// text events (so keyboard layouts and dead keys work); key events give only
// the keys that type no text. Which PC key a character or a function key with
// its modifiers is, is the platform's rule (platform/keys.h).
#pragma once

#include <cstdint>

#include <SDL_keycode.h>

#include "platform/keys.h"

namespace kvplay {

// The PC's modifiers of SDL's.
pc::Modifiers modifiersOf(std::uint16_t mod);

// The PC key for a pressed key, or no key when a text event carries it
// (letters, digits, punctuation) or the PC has no such key.
pc::Key pcKeyOfKeysym(SDL_Keycode sym, std::uint16_t mod);

// Alt+Enter switches the window to full screen and back; it is no key.
bool togglesFullScreen(SDL_Keycode sym, std::uint16_t mod);

// The PC keys of the characters of `utf8` (a text event), in order; characters
// that are no PC key (é, ÷, ⁿ ...) and broken sequences are left out. Returns
// how many keys were written (at most `capacity`).
int pcKeysOfText(const char* utf8, pc::Key* out, int capacity);

}  // namespace kvplay
