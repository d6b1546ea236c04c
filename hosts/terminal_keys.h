// What the terminal host makes of the keys a terminal sends: the PC key bytes
// the program reads. Pure functions and a small state machine, so that they can
// be checked without a terminal.
#pragma once

#include <cstdint>

namespace kvplay {

// A key as the PC keyboard gives it: a character code, or an extended key (the
// byte 0, then its scan code).
struct PcKey {
    enum class Kind : std::uint8_t { None, Character, Extended };
    Kind kind = Kind::None;
    std::uint8_t code = 0;

    friend bool operator==(const PcKey&, const PcKey&) = default;
};

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;

// The PC key for one key that curses reported: `keyCode` true for one of its
// KEY_ codes (function, cursor and page keys), false for a character (a
// Unicode value). Kind::None for keys the PC has no code for.
PcKey pcKeyOf(bool keyCode, std::uint32_t value);

// Terminals often keep F10 (and other function keys) for themselves, so Esc
// followed by a digit stands for a function key: Esc 1 to Esc 9 are F1 to F9,
// Esc 0 is F10. An Esc is held back until the next key shows what it is; Esc
// Esc gives one Esc at once, and an Esc that nothing follows within
// kEscapeHoldMilliseconds is handed on by itself (expire()).
constexpr int kEscapeHoldMilliseconds = 1000;

class EscapeDigits {
public:
    // Takes the next key; writes the keys to hand on (none, one or two) to
    // `out` and returns how many.
    int take(PcKey key, PcKey out[2]);
    bool holding() const { return holding_; }
    // The wait for a digit is over: the Esc held back, or Kind::None.
    PcKey expire();

private:
    bool holding_ = false;
};

}  // namespace kvplay
