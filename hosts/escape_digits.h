// Desktops and terminals keep some function keys for themselves (F10 opens a
// menu in many), so in every host Esc followed by a digit stands for a
// function key: Esc 1 to Esc 9 are F1 to F9, Esc 0 is F10. An Esc is held
// back until the next key shows what it is; Esc Esc gives one Esc at once, and
// an Esc that nothing follows within kEscapeHoldMilliseconds is handed on by
// itself (expire()). One rule for every host, over each host's own key type.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace kvplay {

constexpr int kEscapeHoldMilliseconds = 1000;
constexpr std::uint8_t kEscapeCode = 27;

// What the rule needs of a host's key type, given by a specialisation:
//   static bool none(const Key&);               not a key of the PC's
//   static int character(const Key&);           its one-byte code, else -1
//   static Key ordinary(std::uint8_t code);     a one-byte key
//   static Key extended(std::uint8_t scanCode); 0 and a scan code
template <typename Key>
struct EscapeKeyTraits;

template <typename Key>
class EscapeDigitRule {
    using Traits = EscapeKeyTraits<Key>;

  public:
    // Takes the next key; writes the keys to hand on (none, one or two) to
    // `out` and returns how many.
    int take(const Key& key, Key out[2]) {
        if (Traits::none(key)) return 0;  // no key: it neither ends nor spends the wait
        const int code = Traits::character(key);
        if (!holding_) {
            if (code == kEscapeCode) {
                holding_ = true;
                return 0;
            }
            out[0] = key;
            return 1;
        }
        holding_ = false;
        if (code == kEscapeCode) {
            out[0] = key;
            return 1;
        }
        if (code >= '0' && code <= '9') {
            out[0] = Traits::extended(code == '0' ? pc::kScanF10 : static_cast<std::uint8_t>(pc::kScanF1 + code - '1'));
            return 1;
        }
        out[0] = Traits::ordinary(kEscapeCode);
        out[1] = key;
        return 2;
    }
    bool holding() const { return holding_; }
    // The wait for a digit is over: the Esc held back, or no key.
    Key expire() {
        if (!holding_) return {};
        holding_ = false;
        return Traits::ordinary(kEscapeCode);
    }

  private:
    bool holding_ = false;
};

}  // namespace kvplay
