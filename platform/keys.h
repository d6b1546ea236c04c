// One key of the PC's keyboard, whatever host it was typed on: an ordinary key
// (its character code, one byte in the key queue) or an extended key (the byte
// 0, then its scan code). Hosts turn their own events (a terminal's bytes, a
// window's key events, a page's keydown) into these and nothing else; every
// rule that decides which PC key a native key is lives here, once.
#pragma once

#include <cstdint>

namespace pc {

// The control keys every host has.
constexpr std::uint8_t kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27;

// Scan codes of the extended keys.
constexpr std::uint8_t kScanF1 = 59;  // F1 to F10 are 59 to 68
constexpr std::uint8_t kScanF10 = 68;
constexpr std::uint8_t kScanHome = 71, kScanUp = 72, kScanPageUp = 73, kScanLeft = 75, kScanRight = 77, kScanEnd = 79,
                       kScanDown = 80, kScanPageDown = 81, kScanInsert = 82, kScanDelete = 83;
// Ctrl-@ (and Ctrl-space) is the extended key 3: its character code 0 would
// start an extended key.
constexpr std::uint8_t kScanCtrlAt = 3;
constexpr std::uint8_t kScanShiftTab = 15;
// F1 to F10 with Shift, Ctrl and Alt have scan codes of their own.
constexpr std::uint8_t kScanShiftF1 = 84, kScanCtrlF1 = 94, kScanAltF1 = 104;
constexpr int kFunctionKeys = 10;

// The modifier keys held with a key, as a set of bits.
using Modifiers = unsigned;
constexpr Modifiers kShift = 1, kCtrl = 2, kAlt = 4;

struct Key {
    enum class Kind : std::uint8_t { NoKey, Ordinary, Extended };
    Kind kind = Kind::NoKey;  // no key of the PC's
    std::uint8_t code = 0;    // the character code, or the scan code

    static constexpr Key ordinary(std::uint8_t character) { return {Kind::Ordinary, character}; }
    static constexpr Key extended(std::uint8_t scanCode) { return {Kind::Extended, scanCode}; }
    constexpr bool none() const { return kind == Kind::NoKey; }
    constexpr bool is(std::uint8_t character) const { return kind == Kind::Ordinary && code == character; }
    // The bytes the key puts in the key queue (0, 1 or 2); `out` holds two.
    int bytes(std::uint8_t out[2]) const;

    friend bool operator==(const Key&, const Key&) = default;
};

// F`n` (1 to 10) with `modifiers`; no key for any other n (F11 and F12 are no
// keys the program reads). With more than one modifier held, one wins, as the
// PC's keyboard tables rank them: Alt, then Ctrl, then Shift. So Ctrl+Alt+F1
// is Alt+F1 (104) in every host.
Key functionKey(int n, Modifiers modifiers);

// Tab, and with Shift the PC's back-tab (the extended key 15).
Key tabKey(Modifiers modifiers);

// A typed character (a Unicode code point) with `modifiers`. What reaches the
// program is what a PC keyboard types without the Alt-and-keypad trick: the
// printable ASCII characters, and with Ctrl alone a letter's control code 1 to
// 26. Everything else is no key: a code of 128 or more would be read as a
// function key (a typed division sign, 246, as F10: the end of the run); with
// Alt alone a character is a shortcut of the host's (menus), and Ctrl with
// anything but a letter one too (zoom). Ctrl with Alt is AltGr on many
// keyboards, and the character is what was typed.
Key characterKey(char32_t character, Modifiers modifiers);

// One character of the UTF-8 text at `text` (a window's text event, a page's
// key name); advances `text` past it. -1 for a broken sequence, of which only
// the first byte is skipped.
long nextUtf8Character(const char*& text);

// Desktops and terminals keep some function keys for themselves (F10 opens a
// menu in many), so in every host Esc followed by a digit stands for a
// function key: Esc 1 to Esc 9 are F1 to F9, Esc 0 is F10. An Esc is held back
// until the next key shows what it is; Esc Esc gives one Esc at once, and an
// Esc that nothing follows within kHoldMilliseconds is handed on by itself.
// Times are any milliseconds clock of the host's.
class EscapeDigits {
  public:
    static constexpr int kHoldMilliseconds = 1000;

    // Takes the next key typed at `now`; writes the keys to hand on (none, one
    // or two) to `out` and returns how many. No key neither ends nor spends
    // the wait.
    int take(const Key& key, std::int64_t now, Key out[2]);
    bool holding() const { return holding_; }
    // When the Esc held back is due on its own; only while holding().
    std::int64_t deadline() const { return deadline_; }
    // The Esc held back once `now` is past its deadline (or `force`: input has
    // ended), else no key.
    Key expire(std::int64_t now, bool force = false);

  private:
    bool holding_ = false;
    std::int64_t deadline_ = 0;
};

}  // namespace pc
