/*
 * Turns a DOM key name into a PC key by trying function keys, Tab, a table of fixed names and last
 * a single typed character. The first stage that matches returns, and a name none of them takes
 * gives an empty Key.
 */
#include "hosts/web/keys.h"

#include <cstring>

namespace kvplay {
namespace {

using pc::Key;

struct NamedKey {
    const char* name;
    Key key;
};

// Modifiers play no part here: Ctrl with ArrowLeft gives the same key as ArrowLeft alone.
constexpr NamedKey kNamedKeys[] = {
    {"ArrowUp", Key::extended(pc::kScanUp)},     {"ArrowDown", Key::extended(pc::kScanDown)},
    {"ArrowLeft", Key::extended(pc::kScanLeft)}, {"ArrowRight", Key::extended(pc::kScanRight)},
    {"Home", Key::extended(pc::kScanHome)},      {"End", Key::extended(pc::kScanEnd)},
    {"PageUp", Key::extended(pc::kScanPageUp)},  {"PageDown", Key::extended(pc::kScanPageDown)},
    {"Insert", Key::extended(pc::kScanInsert)},  {"Delete", Key::extended(pc::kScanDelete)},
    {"Enter", Key::ordinary(pc::kKeyEnter)},     {"Backspace", Key::ordinary(pc::kKeyBackspace)},
    {"Escape", Key::ordinary(pc::kKeyEscape)},
};

// "F1" to "F10": the number, else 0.
int functionKeyNumber(const char* key) {
    // A lone "F" fails on its terminator, so key[2] is not read and the letter is later typed as a
    // character.
    if (key[0] != 'F' || key[1] < '1' || key[1] > '9') return 0;
    if (key[2] == '\0') return key[1] - '0';
    if (key[1] == '1' && key[2] == '0' && key[3] == '\0') return 10;
    return 0;
}

}  // namespace

Key pcKeyOfDomKey(const char* key, int modifiers) {
    if (key == nullptr || key[0] == '\0' || (modifiers & kWebMeta)) return {};
    const auto pcModifiers = static_cast<pc::Modifiers>(modifiers) & (pc::kShift | pc::kCtrl | pc::kAlt);
    if (const int n = functionKeyNumber(key); n > 0) return pc::functionKey(n, pcModifiers);
    if (std::strcmp(key, "Tab") == 0) return pc::tabKey(pcModifiers);
    for (const NamedKey& named : kNamedKeys)
        if (std::strcmp(key, named.name) == 0) return named.key;
    // "F12" gets this far: 'F' is decoded, "12" is left over, and the result is no key.
    const char* at = key;
    const long ch = pc::nextUtf8Character(at);
    if (ch < 0 || *at != '\0') return {};  // a name of a key the PC lacks, or broken UTF-8
    return pc::characterKey(static_cast<char32_t>(ch), pcModifiers);
}

}  // namespace kvplay
