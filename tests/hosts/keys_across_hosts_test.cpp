// One key, typed in any host, is the same key of the PC's: the same keys go
// through the terminal's decoder (its escape sequences), the window's (SDL's
// key and text events) and the page's (the DOM's key names), each then through
// the Esc-and-digit rule, and the same PC bytes must come out of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/web/keys.h"
#include "platform/keys.h"

#if KV_HAVE_TERMINAL_HOST
#include "hosts/terminal/keys.h"
#endif
#if KV_HAVE_WINDOW_HOST
#include <SDL_keyboard.h>

#include "hosts/window/keys.h"
#endif

namespace {

using Bytes = std::vector<int>;

// What the window gets for a key: a key event, or the text event it makes.
struct WindowEvent {
    const char* key;   // SDL's name of the key pressed, null for a text event
    unsigned mod;      // its modifiers: S Shift, C Ctrl, A Alt
    const char* text;  // the text event's UTF-8
};
// Separate bits, so a row can combine them: C | A is 6 and sets both Ctrl and Alt in windowBytes.
constexpr unsigned S = 1, C = 2, A = 4;

// One event carries both the key's name and its modifiers, so text and function keys need no
// separate forms here as they do in WindowEvent.
struct DomEvent {
    const char* key;
    int modifiers;
};

// One case, told once in each host's own terms. An empty `expected` means that every host tested
// must drop the key without a byte.
struct Row {
    const char* name;
    // In the xterm sequences the modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4:
    // "\x1b[1;7P" is 1 + 2 + 4, Ctrl-Alt-F1, and the 6 in "\x1b[21;6~" is Ctrl-Shift.
    std::vector<std::string> terminal;  // each one read of the terminal's bytes
    std::vector<WindowEvent> window;
    std::vector<DomEvent> web;
    Bytes expected;
};

// The keys handed on after `keys`, the rule's wait for a digit then over.
class HandedOn {
  public:
    // One key in can give none, one or two out. An Esc is held back at first; an "x" after it
    // releases both, 27 and 120, while a "4" turns the pair into F4, 0 and 62. The time passed is
    // 0 throughout, so no wait runs out between keys.
    void take(const pc::Key& key) {
        pc::Key out[2];
        const int count = escape_.take(key, 0, out);
        for (int i = 0; i < count; ++i) add(out[i]);
    }
    // Call this once, after the last key: it releases an Esc still held, without which the row
    // "Esc alone" would come out empty instead of as 27.
    Bytes end() {
        add(escape_.expire(0, true));
        return bytes_;
    }

  private:
    // A plain key adds one byte, an extended key two, 0 and then its code. A key that gives no
    // bytes leaves the result as it was, which is how dropped keys end in an empty list.
    void add(const pc::Key& key) {
        std::uint8_t bytes[2];
        const int count = key.bytes(bytes);
        bytes_.insert(bytes_.end(), bytes, bytes + count);
    }
    // Remembers an Esc between calls of take, so each row and host needs a HandedOn of its own.
    pc::EscapeDigits escape_;
    Bytes bytes_;
};

#if KV_HAVE_TERMINAL_HOST
Bytes terminalBytes(const Row& row) {
    kvplay::KeyDecoder decoder;
    HandedOn out;
    // Drains the decoder until it reports None, passing on key events and skipping other kinds.
    // With `waitOver` true, the decoder no longer holds out for more bytes of an unfinished
    // sequence.
    auto takeEvents = [&](bool waitOver) {
        for (kvplay::TerminalEvent event; (event = decoder.next(waitOver)).kind != kvplay::TerminalEvent::Kind::None;)
            if (event.kind == kvplay::TerminalEvent::Kind::Key) out.take(event.key);
    };
    for (const std::string& read : row.terminal) {
        decoder.feed(read.data(), read.size());
        // Complete sequences come out first; the second call then settles a lone "\x1b" as Esc. In
        // "Esc then 4" that must happen before "4" is fed, so that the two reads reach the Esc
        // rule as two keys.
        takeEvents(false);
        takeEvents(true);  // the next read comes after the wait for the rest of a sequence
    }
    return out.end();
}
#endif

#if KV_HAVE_WINDOW_HOST
Bytes windowBytes(const Row& row) {
    HandedOn out;
    for (const WindowEvent& event : row.window) {
        if (event.key == nullptr) {
            // One text event may hold several characters, so it can give several keys, or none, as
            // for e acute.
            pc::Key keys[32];
            const int count = kvplay::pcKeysOfText(event.text, keys, 32);
            for (int i = 0; i < count; ++i) out.take(keys[i]);
            continue;
        }
        std::uint16_t mod = 0;
        if (event.mod & S) mod |= KMOD_LSHIFT;
        if (event.mod & C) mod |= KMOD_LCTRL;
        if (event.mod & A) mod |= KMOD_LALT;
        // SDL gives a letter the keycode of its lower case, so the name "A" with Ctrl stands for
        // the same key as the page's "a" with kCtrl.
        const SDL_Keycode sym = SDL_GetKeyFromName(event.key);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns Bytes.
        EXPECT_NE(sym, SDLK_UNKNOWN) << event.key;
        out.take(kvplay::pcKeyOfKeysym(sym, mod));
    }
    return out.end();
}
#endif

Bytes webBytes(const Row& row) {
    HandedOn out;
    for (const DomEvent& event : row.web) out.take(kvplay::pcKeyOfDomKey(event.key, event.modifiers));
    return out.end();
}

constexpr int kShift = kvplay::kWebShift, kCtrl = kvplay::kWebCtrl, kAlt = kvplay::kWebAlt;

TEST(KeysAcrossHosts, EveryHostGivesThePcTheSameBytes) {
    // Function keys count up from a base for each modifier: 59 plain, 84 Shift, 94 Ctrl, 104 Alt.
    // Ctrl-F4 is 94 + 3 = 97, and Shift-Alt-F5, where Alt wins, is 104 + 4 = 108.
    const Row rows[] = {
        {"a letter", {"a"}, {{nullptr, 0, "a"}}, {{"a", 0}}, {97}},
        {"a capital", {"A"}, {{nullptr, S, "A"}}, {{"A", kShift}}, {65}},
        {"a digit", {"7"}, {{nullptr, 0, "7"}}, {{"7", 0}}, {55}},
        {"the space bar", {" "}, {{nullptr, 0, " "}}, {{" ", 0}}, {32}},
        {"Enter", {"\r"}, {{"Return", 0, nullptr}}, {{"Enter", 0}}, {13}},
        {"the keypad's Enter", {"\x1bOM"}, {{"Keypad Enter", 0, nullptr}}, {{"Enter", 0}}, {13}},
        {"Backspace", {"\x7f"}, {{"Backspace", 0, nullptr}}, {{"Backspace", 0}}, {8}},
        {"Tab", {"\t"}, {{"Tab", 0, nullptr}}, {{"Tab", 0}}, {9}},
        {"Shift-Tab", {"\x1b[Z"}, {{"Tab", S, nullptr}}, {{"Tab", kShift}}, {0, 15}},
        {"Ctrl-A", {"\x01"}, {{"A", C, nullptr}}, {{"a", kCtrl}}, {1}},
        {"Ctrl-\\ is no key (nor a signal)", {"\x1c"}, {{"\\", C, nullptr}}, {{"\\", kCtrl}}, {}},
        {"Esc alone", {"\x1b"}, {{"Escape", 0, nullptr}}, {{"Escape", 0}}, {27}},
        {"F1", {"\x1bOP"}, {{"F1", 0, nullptr}}, {{"F1", 0}}, {0, 59}},
        {"F4", {"\x1bOS"}, {{"F4", 0, nullptr}}, {{"F4", 0}}, {0, 62}},
        {"F10", {"\x1b[21~"}, {{"F10", 0, nullptr}}, {{"F10", 0}}, {0, 68}},
        {"Shift-F1", {"\x1b[1;2P"}, {{"F1", S, nullptr}}, {{"F1", kShift}}, {0, 84}},
        {"Ctrl-F4", {"\x1b[1;5S"}, {{"F4", C, nullptr}}, {{"F4", kCtrl}}, {0, 97}},
        {"Alt-F2", {"\x1b[1;3Q"}, {{"F2", A, nullptr}}, {{"F2", kAlt}}, {0, 105}},
        {"Ctrl-Alt-F1: Alt wins", {"\x1b[1;7P"}, {{"F1", C | A, nullptr}}, {{"F1", kCtrl | kAlt}}, {0, 104}},
        {"Ctrl-Shift-F10: Ctrl wins", {"\x1b[21;6~"}, {{"F10", C | S, nullptr}}, {{"F10", kCtrl | kShift}}, {0, 103}},
        {"Shift-Alt-F5: Alt wins", {"\x1b[15;4~"}, {{"F5", S | A, nullptr}}, {{"F5", kShift | kAlt}}, {0, 108}},
        {"Up", {"\x1b[A"}, {{"Up", 0, nullptr}}, {{"ArrowUp", 0}}, {0, 72}},
        {"Down", {"\x1bOB"}, {{"Down", 0, nullptr}}, {{"ArrowDown", 0}}, {0, 80}},
        {"Left", {"\x1b[D"}, {{"Left", 0, nullptr}}, {{"ArrowLeft", 0}}, {0, 75}},
        {"Right", {"\x1b[C"}, {{"Right", 0, nullptr}}, {{"ArrowRight", 0}}, {0, 77}},
        {"Home", {"\x1b[H"}, {{"Home", 0, nullptr}}, {{"Home", 0}}, {0, 71}},
        {"End", {"\x1b[F"}, {{"End", 0, nullptr}}, {{"End", 0}}, {0, 79}},
        {"PgUp", {"\x1b[5~"}, {{"PageUp", 0, nullptr}}, {{"PageUp", 0}}, {0, 73}},
        {"PgDn", {"\x1b[6~"}, {{"PageDown", 0, nullptr}}, {{"PageDown", 0}}, {0, 81}},
        {"Insert", {"\x1b[2~"}, {{"Insert", 0, nullptr}}, {{"Insert", 0}}, {0, 82}},
        {"Delete", {"\x1b[3~"}, {{"Delete", 0, nullptr}}, {{"Delete", 0}}, {0, 83}},
        {"Esc then 0 is F10",
         {"\x1b", "0"},
         {{"Escape", 0, nullptr}, {nullptr, 0, "0"}},
         {{"Escape", 0}, {"0", 0}},
         {0, 68}},
        {"Esc then 4 is F4",
         {"\x1b", "4"},
         {{"Escape", 0, nullptr}, {nullptr, 0, "4"}},
         {{"Escape", 0}, {"4", 0}},
         {0, 62}},
        {"Esc Esc is one Esc",
         {"\x1b", "\x1b"},
         {{"Escape", 0, nullptr}, {"Escape", 0, nullptr}},
         {{"Escape", 0}, {"Escape", 0}},
         {27}},
        {"Esc then a letter: both",
         {"\x1b", "x"},
         {{"Escape", 0, nullptr}, {nullptr, 0, "x"}},
         {{"Escape", 0}, {"x", 0}},
         {27, 120}},
        {"e acute is no PC key", {"\xc3\xa9"}, {{nullptr, 0, "\xc3\xa9"}}, {{"\xc3\xa9", 0}}, {}},
        {"the division sign neither (246 would be F10)",
         {"\xc3\xb7"},
         {{nullptr, 0, "\xc3\xb7"}},
         {{"\xc3\xb7", 0}},
         {}},
        {"F11 is no key the program reads", {"\x1b[23~"}, {{"F11", 0, nullptr}}, {{"F11", 0}}, {}},
    };
    for (const Row& row : rows) {
#if KV_HAVE_TERMINAL_HOST
        EXPECT_EQ(terminalBytes(row), row.expected) << "terminal: " << row.name;
#endif
#if KV_HAVE_WINDOW_HOST
        EXPECT_EQ(windowBytes(row), row.expected) << "window: " << row.name;
#endif
        // Not conditional, so the page's keys are checked in every build, even one with neither of
        // the other hosts.
        EXPECT_EQ(webBytes(row), row.expected) << "web: " << row.name;
    }
}

}  // namespace
