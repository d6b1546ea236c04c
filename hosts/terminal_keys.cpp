#include "hosts/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace kvplay {
namespace {

struct ExtendedKey {
    int keyCode;
    std::uint8_t scanCode;
};

// The keypad's own codes (A1 top left ... C3 bottom right) are the same keys
// with Num Lock off.
constexpr ExtendedKey kExtendedKeys[] = {
    {KEY_F(1), pc::kScanF1},         {KEY_F(2), pc::kScanF1 + 1},     {KEY_F(3), pc::kScanF1 + 2},
    {KEY_F(4), pc::kScanF1 + 3},     {KEY_F(5), pc::kScanF1 + 4},     {KEY_F(6), pc::kScanF1 + 5},
    {KEY_F(7), pc::kScanF1 + 6},     {KEY_F(8), pc::kScanF1 + 7},     {KEY_F(9), pc::kScanF1 + 8},
    {KEY_F(10), pc::kScanF10},       {KEY_UP, pc::kScanUp},           {KEY_DOWN, pc::kScanDown},
    {KEY_LEFT, pc::kScanLeft},       {KEY_RIGHT, pc::kScanRight},     {KEY_HOME, pc::kScanHome},
    {KEY_END, pc::kScanEnd},         {KEY_PPAGE, pc::kScanPageUp},    {KEY_NPAGE, pc::kScanPageDown},
    {KEY_IC, pc::kScanInsert},       {KEY_DC, pc::kScanDelete},       {KEY_A1, pc::kScanHome},
    {KEY_A3, pc::kScanPageUp},       {KEY_C1, pc::kScanEnd},          {KEY_C3, pc::kScanPageDown},
};

// Ctrl-@ (and Ctrl-space) is the extended key 3 on the PC: its character code
// 0 would otherwise start an extended key.
constexpr std::uint8_t kScanCtrlAt = 3;
constexpr std::uint32_t kDelete = 127;   // what most terminals send for Backspace
constexpr std::uint32_t kLastAscii = 127;

PcKey character(std::uint8_t code) { return {PcKey::Kind::Character, code}; }
PcKey extended(std::uint8_t scanCode) { return {PcKey::Kind::Extended, scanCode}; }

PcKey fromKeyCode(int keyCode) {
    if (keyCode == KEY_ENTER) return character(kEnter);
    if (keyCode == KEY_BACKSPACE) return character(kBackspace);
    for (const ExtendedKey& key : kExtendedKeys)
        if (key.keyCode == keyCode) return extended(key.scanCode);
    return {};
}

PcKey fromCharacter(std::uint32_t ch) {
    if (ch == 0) return extended(kScanCtrlAt);
    if (ch == '\r' || ch == '\n') return character(kEnter);
    if (ch == kDelete || ch == '\b') return character(kBackspace);
    if (ch < kLastAscii) return character(static_cast<std::uint8_t>(ch));  // controls are keys too (Tab, Esc)
    const int code = pc::unicodeToCp437(static_cast<char32_t>(ch));
    return code > 0 ? character(static_cast<std::uint8_t>(code)) : PcKey{};
}

}  // namespace

PcKey pcKeyOf(bool keyCode, std::uint32_t value) {
    return keyCode ? fromKeyCode(static_cast<int>(value)) : fromCharacter(value);
}

int EscapeDigits::take(PcKey key, PcKey out[2]) {
    const bool isEscape = key.kind == PcKey::Kind::Character && key.code == kEscape;
    if (!holding_) {
        if (isEscape) {
            holding_ = true;
            return 0;
        }
        out[0] = key;
        return key.kind == PcKey::Kind::None ? 0 : 1;
    }
    if (key.kind == PcKey::Kind::None) return 0;  // an unknown key neither ends nor spends the wait
    holding_ = false;
    if (isEscape) {
        out[0] = key;
        return 1;
    }
    if (key.kind == PcKey::Kind::Character && key.code >= '0' && key.code <= '9') {
        out[0] = extended(key.code == '0' ? pc::kScanF10 : static_cast<std::uint8_t>(pc::kScanF1 + key.code - '1'));
        return 1;
    }
    out[0] = character(kEscape);
    out[1] = key;
    return 2;
}

PcKey EscapeDigits::expire() {
    if (!holding_) return {};
    holding_ = false;
    return character(kEscape);
}

}  // namespace kvplay
