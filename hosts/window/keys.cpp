#include "hosts/window/keys.h"

#include <iterator>

namespace kvplay {
namespace {

using pc::Key;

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

Key findKey(const ExtendedKey* keys, int count, SDL_Keycode sym) {
    for (int i = 0; i < count; ++i)
        if (keys[i].sym == sym) return Key::extended(keys[i].scanCode);
    return {};
}

}  // namespace

pc::Modifiers modifiersOf(std::uint16_t mod) {
    pc::Modifiers modifiers = 0;
    if (mod & KMOD_SHIFT) modifiers |= pc::kShift;
    if (mod & KMOD_CTRL) modifiers |= pc::kCtrl;
    if (mod & KMOD_ALT) modifiers |= pc::kAlt;
    return modifiers;
}

Key pcKeyOfKeysym(SDL_Keycode sym, std::uint16_t mod) {
    if (sym >= SDLK_F1 && sym < SDLK_F1 + pc::kFunctionKeys)
        return pc::functionKey(static_cast<int>(sym - SDLK_F1) + 1, modifiersOf(mod));
    if (const Key key = findKey(kCursorKeys, static_cast<int>(std::size(kCursorKeys)), sym); !key.none()) return key;
    if (!(mod & KMOD_NUM))
        if (const Key key = findKey(kKeypadCursorKeys, static_cast<int>(std::size(kKeypadCursorKeys)), sym);
            !key.none())
            return key;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::ordinary(pc::kKeyEnter);
        case SDLK_BACKSPACE: return Key::ordinary(pc::kKeyBackspace);
        case SDLK_ESCAPE: return Key::ordinary(pc::kKeyEscape);
        case SDLK_TAB: return pc::tabKey(modifiersOf(mod));
        default: break;
    }
    // Ctrl with a letter types no text: its control code comes from here.
    // With Alt as well it is AltGr on some systems, and the text event has
    // the character.
    if (sym >= SDLK_a && sym <= SDLK_z && (mod & KMOD_CTRL) && !(mod & KMOD_ALT))
        return pc::characterKey(static_cast<char32_t>(sym), modifiersOf(mod));
    return {};
}

bool togglesFullScreen(SDL_Keycode sym, std::uint16_t mod) {
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT);
}

int pcKeysOfText(const char* utf8, Key* out, int capacity) {
    int count = 0;
    while (*utf8 != '\0' && count < capacity) {
        const long ch = pc::nextUtf8Character(utf8);
        if (ch < 0) continue;
        const Key key = pc::characterKey(static_cast<char32_t>(ch), 0);  // the text is what was typed
        if (!key.none()) out[count++] = key;
    }
    return count;
}

}  // namespace kvplay
