// Keys of the browser as the PC's keys: the page hands over each keydown as
// the DOM names it (KeyboardEvent.key) with its modifiers. Which PC key a
// character or a function key with its modifiers is, is the platform's rule
// (platform/keys.h), the same in every host.
#pragma once

#include "platform/keys.h"

namespace kvplay {

// Modifier bits as the page passes them (the PC's own for Shift, Ctrl, Alt).
constexpr int kWebShift = 1, kWebCtrl = 2, kWebAlt = 4, kWebMeta = 8;
static_assert(kWebShift == pc::kShift && kWebCtrl == pc::kCtrl && kWebAlt == pc::kAlt);

// `key` is KeyboardEvent.key in UTF-8: a typed character ("a", "7", " ", "é"),
// or a key's name ("Enter", "F4", "ArrowUp"). Function keys F1 to F10 give
// their extended keys, the cursor and page keys theirs, Enter 13, Backspace 8,
// Escape 27, Tab 9, and a character the PC key that types it. Anything with
// the Meta key, and keys the PC does not have, are no key: the browser keeps
// them.
pc::Key pcKeyOfDomKey(const char* key, int modifiers);

}  // namespace kvplay
