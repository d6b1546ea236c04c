/*
 * Turns what a host saw typed into the PC's key values and flattens each into the bytes the key
 * queue holds. The key-making functions keep no state, and give an empty Key for what has no PC
 * equivalent. EscapeDigits alone remembers something between calls, so a host passes its keys
 * through take and also calls expire as time passes.
 */
#include "platform/keys.h"

namespace pc {
namespace {

constexpr char32_t kFirstPrintable = 32, kLastPrintable = 126;

}  // namespace

int Key::bytes(std::uint8_t out[2]) const {
    switch (kind) {
        case Kind::NoKey: return 0;
        case Kind::Ordinary: out[0] = code; return 1;
        case Kind::Extended:
            out[0] = 0;
            out[1] = code;
            return 2;
    }
    return 0;
}

Key functionKey(int n, Modifiers modifiers) {
    if (n < 1 || n > kFunctionKeys) return {};
    std::uint8_t first = kScanF1;
    if (modifiers & kAlt)
        first = kScanAltF1;
    else if (modifiers & kCtrl)
        first = kScanCtrlF1;
    else if (modifiers & kShift)
        first = kScanShiftF1;
    // The largest result is Alt with n = 10, 104 + 9 = 113, so the sum fits the byte.
    return Key::extended(static_cast<std::uint8_t>(first + n - 1));
}

Key tabKey(Modifiers modifiers) { return modifiers & kShift ? Key::extended(kScanShiftTab) : Key::ordinary(kKeyTab); }

Key characterKey(char32_t character, Modifiers modifiers) {
    const bool ctrl = (modifiers & kCtrl) != 0, alt = (modifiers & kAlt) != 0;
    if (ctrl && !alt) {
        if (character >= 'a' && character <= 'z') return Key::ordinary(static_cast<std::uint8_t>(character - 'a' + 1));
        if (character >= 'A' && character <= 'Z') return Key::ordinary(static_cast<std::uint8_t>(character - 'A' + 1));
        return {};
    }
    if (alt && !ctrl) return {};
    if (character < kFirstPrintable || character > kLastPrintable) return {};
    return Key::ordinary(static_cast<std::uint8_t>(character));
}

long nextUtf8Character(const char*& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = *s++;
    const int extra = lead < 0x80                   ? 0
                      : lead >= 0xC2 && lead < 0xE0 ? 1
                      : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xF0 && lead < 0xF5 ? 3
                                                    : -1;
    text = reinterpret_cast<const char*>(s);
    if (extra < 0) return -1;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07. For C3 B7 that is 3, then 3 *
    // 64 + 0x37 = 247.
    long ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A terminating zero fails this test too, so a sequence cut short by the end of the string
        // is not read past it.
        if ((s[i] & 0xC0) != 0x80) return -1;
        ch = (ch << 6) | (s[i] & 0x3F);
    }
    text = reinterpret_cast<const char*>(s + extra);
    return ch;
}

int EscapeDigits::take(const Key& key, std::int64_t now, Key out[2]) {
    if (key.none()) return 0;
    if (!holding_) {
        if (key.is(kKeyEscape)) {
            holding_ = true;
            deadline_ = now + kHoldMilliseconds;
            return 0;
        }
        out[0] = key;
        return 1;
    }
    // Cleared before any branch, so the second Esc of a pair starts no new wait. The deadline is
    // not looked at here: until expire is called, a late digit still makes a function key.
    holding_ = false;
    if (key.is(kKeyEscape)) {
        out[0] = key;
        return 1;
    }
    if (key.kind == Key::Kind::Ordinary && key.code >= '0' && key.code <= '9') {
        out[0] = functionKey(key.code == '0' ? kFunctionKeys : key.code - '0', 0);
        return 1;
    }
    out[0] = Key::ordinary(kKeyEscape);
    out[1] = key;
    return 2;
}

Key EscapeDigits::expire(std::int64_t now, bool force) {
    if (!holding_ || (!force && now < deadline_)) return {};
    holding_ = false;
    return Key::ordinary(kKeyEscape);
}

}  // namespace pc
