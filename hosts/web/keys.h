// Keys of the browser as the PC's key bytes: the page hands over each keydown
// as the DOM names it (KeyboardEvent.key) with its modifiers.
#pragma once

#include <cstdint>

namespace kvplay {

// Modifier bits as the page passes them.
constexpr int kWebShift = 1, kWebCtrl = 2, kWebAlt = 4, kWebMeta = 8;

struct WebKey {
    int length;             // 0: not a key of the PC (the browser keeps it)
    std::uint8_t bytes[2];  // an ordinary key's code, or 0 and an extended key's scan code
};

// `key` is KeyboardEvent.key in UTF-8: a typed character ("a", "7", " ", "é"),
// or a key's name ("Enter", "F4", "ArrowUp"). Function keys F1 to F10 give 0
// and their scan code (the shifted ones their own), the cursor and page keys
// theirs, Enter 13, Backspace 8, Escape 27, Tab 9, Ctrl with a letter the
// control codes 1 to 26, and a character the PC's code for it. Anything with
// the Meta key, and characters the PC does not have, are left to the browser.
WebKey pcKeyOfDomKey(const char* key, int modifiers);

}  // namespace kvplay
