#include "hosts/web/keys.h"

#include <cstring>
#include <iterator>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace kvplay {
namespace {

constexpr std::uint8_t kEnter = 13, kBackspace = 8, kEscape = 27, kTab = 9;
constexpr int kFunctionKeys = 10;
// The PC's shifted function keys have scan codes of their own.
constexpr std::uint8_t kScanShiftF1 = 84, kScanCtrlF1 = 94, kScanAltF1 = 104;

struct NamedKey {
    const char* name;
    std::uint8_t scanCode;
};

constexpr NamedKey kCursorKeys[] = {
    {"ArrowUp", pc::kScanUp},       {"ArrowDown", pc::kScanDown},    {"ArrowLeft", pc::kScanLeft},
    {"ArrowRight", pc::kScanRight}, {"Home", pc::kScanHome},         {"End", pc::kScanEnd},
    {"PageUp", pc::kScanPageUp},    {"PageDown", pc::kScanPageDown}, {"Insert", pc::kScanInsert},
    {"Delete", pc::kScanDelete},
};

struct NamedCode {
    const char* name;
    std::uint8_t code;
};

constexpr NamedCode kControlKeys[] = {
    {"Enter", kEnter},
    {"Backspace", kBackspace},
    {"Escape", kEscape},
    {"Tab", kTab},
};

WebKey ordinary(std::uint8_t code) { return {1, {code, 0}}; }
WebKey extended(std::uint8_t scanCode) { return {2, {0, scanCode}}; }

// "F1" to "F10": the number, else 0.
int functionKeyNumber(const char* key) {
    if (key[0] != 'F' || key[1] < '1' || key[1] > '9') return 0;
    if (key[2] == '\0') return key[1] - '0';
    if (key[1] == '1' && key[2] == '0' && key[3] == '\0') return 10;
    return 0;
}

WebKey functionKey(int n, int modifiers) {  // n from 0 for F1
    if (modifiers & kWebAlt) return extended(static_cast<std::uint8_t>(kScanAltF1 + n));
    if (modifiers & kWebCtrl) return extended(static_cast<std::uint8_t>(kScanCtrlF1 + n));
    if (modifiers & kWebShift) return extended(static_cast<std::uint8_t>(kScanShiftF1 + n));
    return extended(static_cast<std::uint8_t>(pc::kScanF1 + n));
}

// The one character that `key` is, or -1 when it is a name or broken UTF-8.
long singleCharacter(const char* key) {
    const auto* s = reinterpret_cast<const unsigned char*>(key);
    const unsigned char lead = s[0];
    if (lead == 0) return -1;
    int extra = lead < 0x80                   ? 0
                : lead >= 0xC2 && lead < 0xE0 ? 1
                : lead >= 0xE0 && lead < 0xF0 ? 2
                : lead >= 0xF0 && lead < 0xF5 ? 3
                                              : -1;
    if (extra < 0) return -1;
    long ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return -1;
        ch = (ch << 6) | (s[i] & 0x3F);
    }
    return s[extra + 1] == '\0' ? ch : -1;
}

}  // namespace

WebKey pcKeyOfDomKey(const char* key, int modifiers) {
    if (key == nullptr || (modifiers & kWebMeta)) return {};
    if (const int n = functionKeyNumber(key); n > 0 && n <= kFunctionKeys) return functionKey(n - 1, modifiers);
    for (const NamedKey& named : kCursorKeys)
        if (std::strcmp(key, named.name) == 0) return extended(named.scanCode);
    for (const NamedCode& named : kControlKeys)
        if (std::strcmp(key, named.name) == 0) return ordinary(named.code);
    const long ch = singleCharacter(key);
    if (ch < 0) return {};
    // Ctrl with a letter types the PC's control codes; with Alt as well it is
    // AltGr on some keyboards, and the character is what was typed.
    const bool ctrlOnly = (modifiers & kWebCtrl) && !(modifiers & kWebAlt);
    if (ctrlOnly) {
        if (ch >= 'a' && ch <= 'z') return ordinary(static_cast<std::uint8_t>(ch - 'a' + 1));
        if (ch >= 'A' && ch <= 'Z') return ordinary(static_cast<std::uint8_t>(ch - 'A' + 1));
        return {};  // the browser's own shortcuts (Ctrl+plus, Ctrl+0) stay the browser's
    }
    if ((modifiers & kWebAlt) && !(modifiers & kWebCtrl) && ch < 0x80) return {};
    const int code = pc::unicodeToCp437(static_cast<char32_t>(ch));
    if (code < 0) return {};
    return ordinary(static_cast<std::uint8_t>(code));
}

}  // namespace kvplay
