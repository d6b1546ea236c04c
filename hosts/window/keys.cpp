#include "hosts/window/keys.h"

#include <iterator>

#include "platform/keyboard.h"

namespace kvplay {
namespace {

constexpr std::uint8_t kEnter = 13, kBackspace = 8, kEscape = 27, kTab = 9;
constexpr long kFirstPrintable = 32, kLastPrintable = 126;
constexpr int kFunctionKeys = 10;
// The PC's shifted function keys have scan codes of their own.
constexpr std::uint8_t kScanShiftF1 = 84, kScanCtrlF1 = 94, kScanAltF1 = 104;

struct ExtendedKey {
    SDL_Keycode sym;
    std::uint8_t scanCode;
};

constexpr ExtendedKey kCursorKeys[] = {
    {SDLK_UP, pc::kScanUp},         {SDLK_DOWN, pc::kScanDown},         {SDLK_LEFT, pc::kScanLeft},
    {SDLK_RIGHT, pc::kScanRight},   {SDLK_HOME, pc::kScanHome},         {SDLK_END, pc::kScanEnd},
    {SDLK_PAGEUP, pc::kScanPageUp}, {SDLK_PAGEDOWN, pc::kScanPageDown}, {SDLK_INSERT, pc::kScanInsert},
    {SDLK_DELETE, pc::kScanDelete},
};

// With Num Lock off the keypad is the PC's second set of cursor keys; with it
// on, its digits come as text.
constexpr ExtendedKey kKeypadCursorKeys[] = {
    {SDLK_KP_8, pc::kScanUp},          {SDLK_KP_2, pc::kScanDown},     {SDLK_KP_4, pc::kScanLeft},
    {SDLK_KP_6, pc::kScanRight},       {SDLK_KP_7, pc::kScanHome},     {SDLK_KP_1, pc::kScanEnd},
    {SDLK_KP_9, pc::kScanPageUp},      {SDLK_KP_3, pc::kScanPageDown}, {SDLK_KP_0, pc::kScanInsert},
    {SDLK_KP_PERIOD, pc::kScanDelete},
};

KeyBytes ordinary(std::uint8_t code) { return {1, {code, 0}}; }
KeyBytes extended(std::uint8_t scanCode) { return {2, {0, scanCode}}; }

bool findScanCode(const ExtendedKey* keys, int count, SDL_Keycode sym, std::uint8_t& scanCode) {
    for (int i = 0; i < count; ++i) {
        if (keys[i].sym == sym) {
            scanCode = keys[i].scanCode;
            return true;
        }
    }
    return false;
}

KeyBytes functionKey(int n, std::uint16_t mod) {  // n from 0 for F1
    if (mod & KMOD_ALT) return extended(static_cast<std::uint8_t>(kScanAltF1 + n));
    if (mod & KMOD_CTRL) return extended(static_cast<std::uint8_t>(kScanCtrlF1 + n));
    if (mod & KMOD_SHIFT) return extended(static_cast<std::uint8_t>(kScanShiftF1 + n));
    return extended(static_cast<std::uint8_t>(pc::kScanF1 + n));
}

// One character of UTF-8 from `s`; advances `s`. Gives -1 for a broken
// sequence, whose first byte alone is skipped.
long decodeUtf8(const unsigned char*& s) {
    const unsigned char lead = *s++;
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (lead >= 0xF8) extra = -1;
    if (extra < 0) return -1;
    long ch = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return -1;
        ch = (ch << 6) | (s[i] & 0x3F);
    }
    s += extra;
    return ch;
}

}  // namespace

KeyBytes pcKeyOfKeysym(SDL_Keycode sym, std::uint16_t mod) {
    if (sym >= SDLK_F1 && sym < SDLK_F1 + kFunctionKeys) return functionKey(sym - SDLK_F1, mod);
    std::uint8_t scanCode = 0;
    if (findScanCode(kCursorKeys, static_cast<int>(std::size(kCursorKeys)), sym, scanCode)) return extended(scanCode);
    if (!(mod & KMOD_NUM) &&
        findScanCode(kKeypadCursorKeys, static_cast<int>(std::size(kKeypadCursorKeys)), sym, scanCode))
        return extended(scanCode);
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return ordinary(kEnter);
        case SDLK_BACKSPACE: return ordinary(kBackspace);
        case SDLK_ESCAPE: return ordinary(kEscape);
        case SDLK_TAB: return ordinary(kTab);
        default: break;
    }
    // Ctrl with a letter types the PC's control codes 1 to 26; with Alt as
    // well it is AltGr on some systems, and the text event has the character.
    if (sym >= SDLK_a && sym <= SDLK_z && (mod & KMOD_CTRL) && !(mod & KMOD_ALT))
        return ordinary(static_cast<std::uint8_t>(sym - SDLK_a + 1));
    return {};
}

bool togglesFullScreen(SDL_Keycode sym, std::uint16_t mod) {
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT);
}

int pcCodesOfText(const char* utf8, std::uint8_t* out, int capacity) {
    int count = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s != '\0' && count < capacity) {
        const long ch = decodeUtf8(s);
        if (ch >= kFirstPrintable && ch <= kLastPrintable) out[count++] = static_cast<std::uint8_t>(ch);
    }
    return count;
}

}  // namespace kvplay
