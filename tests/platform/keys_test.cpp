// The PC's keys as every host hands them on: function keys with modifiers,
// typed characters, and Esc then a digit for a function key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keys.h"

namespace {

using pc::Key;

Key ch(int code) { return Key::ordinary(static_cast<std::uint8_t>(code)); }
Key ext(int scanCode) { return Key::extended(static_cast<std::uint8_t>(scanCode)); }

// Writes each key as its bytes in brackets: an ordinary key gives "[97]", an extended one
// "[0,59]", and a key without bytes "[]". An empty list gives "", so a refused key and no key at
// all stay distinct in the expectations.
std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        // Two bytes are enough: an extended key is a 0 followed by its scan code.
        std::uint8_t bytes[2];
        const int count = key.bytes(bytes);
        text += "[";
        for (int i = 0; i < count; ++i) text += (i > 0 ? "," : "") + std::to_string(bytes[i]);
        text += "]";
    }
    return text;
}

TEST(PcKeys, FunctionKeysTakeOneModifierAltThenCtrlThenShift) {
    struct Case {
        int n;
        pc::Modifiers modifiers;
        std::string expected;
    };
    // Each modifier has its own run of ten codes, starting at F1 with 59 plain, 84 for Shift, 94
    // for Ctrl and 104 for Alt. F4 with Shift is 84 + 3 = 87, and F2 with all three modifiers
    // takes Alt's run, 104 + 1 = 105. Numbers outside 1 to 10 give an empty key.
    const Case cases[] = {
        {1, 0, "[0,59]"},
        {10, 0, "[0,68]"},
        {1, pc::kShift, "[0,84]"},
        {4, pc::kShift, "[0,87]"},
        {1, pc::kCtrl, "[0,94]"},
        {10, pc::kCtrl, "[0,103]"},
        {1, pc::kAlt, "[0,104]"},
        {10, pc::kAlt, "[0,113]"},
        {1, pc::kCtrl | pc::kAlt, "[0,104]"},
        {1, pc::kShift | pc::kAlt, "[0,104]"},
        {1, pc::kShift | pc::kCtrl, "[0,94]"},
        {2, pc::kShift | pc::kCtrl | pc::kAlt, "[0,105]"},
        {0, 0, "[]"},
        {11, 0, "[]"},
        {12, pc::kShift, "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe({pc::functionKey(c.n, c.modifiers)}), c.expected) << "F" << c.n << " with " << c.modifiers;
}

TEST(PcKeys, TypedCharactersArePrintableAsciiOrCtrlWithALetter) {
    struct Case {
        const char* name;
        char32_t character;
        pc::Modifiers modifiers;
        std::string expected;
    };
    // Ctrl turns a letter of either case into its place in the alphabet: a gives 1, Z gives 26.
    // Adding Alt to Ctrl cancels that, so the @ comes through as its own code, 64.
    const Case cases[] = {
        {"a letter", U'a', 0, "[97]"},
        {"a capital with Shift", U'A', pc::kShift, "[65]"},
        {"a space", U' ', 0, "[32]"},
        {"a tilde", U'~', 0, "[126]"},
        {"Ctrl-a", U'a', pc::kCtrl, "[1]"},
        {"Ctrl-Shift-Z", U'Z', pc::kCtrl | pc::kShift, "[26]"},
        {"Ctrl with a sign is the host's (zoom)", U'+', pc::kCtrl, "[]"},
        {"Alt with a letter is the host's (menus)", U'r', pc::kAlt, "[]"},
        {"Ctrl-Alt is AltGr: the character typed", U'@', pc::kCtrl | pc::kAlt, "[64]"},
        {"a control character is no typed character", U'\x7f', 0, "[]"},
        {"e acute: the PC's 130, yet no key types it", U'\u00e9', 0, "[]"},
        {"division sign: 246 would read as F10", U'\u00f7', 0, "[]"},
        {"euro sign", U'\u20ac', 0, "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe({pc::characterKey(c.character, c.modifiers)}), c.expected) << c.name;
}

TEST(PcKeys, Utf8TextGivesItsCharactersAndSkipsBrokenBytes) {
    struct Case {
        const char* text;
        std::vector<long> characters;
    };
    // A broken byte yields -1 and uses up just itself, so in "\xE9t" the t after the unfinished
    // sequence survives. The literal "\xFF" "b" is split because b is a hex digit and would
    // otherwise join the escape.
    const Case cases[] = {
        {"ab", {'a', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "b",
         {-1, 'b'}},
        {"\xE9t", {-1, 't'}},
        {"\xC0\xAF", {-1, -1}},  // an overlong form
    };
    for (const Case& c : cases) {
        std::vector<long> got;
        // The call itself moves the pointer on; the loop ends only if broken bytes move it too.
        for (const char* at = c.text; *at != '\0';) got.push_back(pc::nextUtf8Character(at));
        EXPECT_EQ(got, c.characters) << c.text;
    }
}

struct Typed {
    Key key;
    std::int64_t at;  // milliseconds
};

struct EscapeCase {
    const char* name;
    std::vector<Typed> typed;
    std::int64_t expireAt;  // -1: no look at the clock after the keys
    std::string handedOn;
};

TEST(PcKeys, EscapeThenDigitIsAFunctionKey) {
    // An Esc typed at 0 is still held at 999 and let go at 1000, so the limit itself counts as
    // over. An empty key in between neither releases the Esc nor uses it up, and a digit that
    // completes a function key leaves nothing held for the next one.
    const EscapeCase cases[] = {
        {"Esc 0 is F10", {{ch(27), 0}, {ch('0'), 10}}, -1, "[0,68]"},
        {"Esc 1 is F1", {{ch(27), 0}, {ch('1'), 10}}, -1, "[0,59]"},
        {"Esc 4 is F4", {{ch(27), 0}, {ch('4'), 10}}, -1, "[0,62]"},
        {"Esc 9 is F9", {{ch(27), 0}, {ch('9'), 10}}, -1, "[0,67]"},
        {"a digit alone is a digit", {{ch('7'), 0}}, -1, "[55]"},
        {"Esc Esc is one Esc at once", {{ch(27), 0}, {ch(27), 10}}, -1, "[27]"},
        {"Esc then a letter: both", {{ch(27), 0}, {ch('x'), 10}}, -1, "[27][120]"},
        {"Esc then Enter: both", {{ch(27), 0}, {ch(13), 10}}, -1, "[27][13]"},
        {"Esc then a function key: both", {{ch(27), 0}, {ext(60), 10}}, -1, "[27][0,60]"},
        {"no key does not end the wait", {{ch(27), 0}, {Key{}, 5}, {ch('2'), 10}}, -1, "[0,60]"},
        {"Esc alone is held", {{ch(27), 0}}, -1, ""},
        {"Esc alone, before its time", {{ch(27), 0}}, 999, ""},
        {"Esc alone, its time over", {{ch(27), 0}}, 1000, "[27]"},
        {"nothing held, nothing to expire", {{ch('a'), 0}}, 5000, "[97]"},
        {"after Esc 0 a digit is a digit", {{ch(27), 0}, {ch('0'), 10}, {ch('0'), 20}}, -1, "[0,68][48]"},
    };
    for (const EscapeCase& c : cases) {
        // A new object for each case, so that an Esc still held in one cannot join the next case's
        // first key.
        pc::EscapeDigits escape;
        std::vector<Key> out;
        for (const Typed& typed : c.typed) {
            // One call can hand on two keys, the held Esc and the key that ended the wait; only
            // the first count entries are filled.
            Key keys[2];
            const int count = escape.take(typed.key, typed.at, keys);
            out.insert(out.end(), keys, keys + count);
        }
        if (c.expireAt >= 0) {
            const Key held = escape.expire(c.expireAt);
            // With nothing to release, expire returns an empty key, which would show as "[]" where
            // the table expects nothing.
            if (!held.none()) out.push_back(held);
        }
        EXPECT_EQ(describe(out), c.handedOn) << c.name;
    }
}

TEST(PcKeys, AnEscHeldBackGoesAtOnceWhenInputEnds) {
    pc::EscapeDigits escape;
    Key out[2];
    EXPECT_EQ(escape.take(ch(27), 100, out), 0);
    EXPECT_TRUE(escape.holding());
    EXPECT_EQ(escape.deadline(), 100 + pc::EscapeDigits::kHoldMilliseconds);
    // At 150 the deadline is still ahead; the second argument releases the Esc regardless of the
    // time.
    EXPECT_EQ(escape.expire(150, true), ch(27));
    EXPECT_FALSE(escape.holding());
}

TEST(PcKeys, AKeyGoesIntoTheQueueAsThePcsBytes) {
    // The queue is shared by the whole program, so the test empties it before and after.
    pc::clearKeys();
    EXPECT_TRUE(pc::pushKey(ch('a')));
    EXPECT_TRUE(pc::pushKey(ext(68)));
    EXPECT_FALSE(pc::pushKey(Key{}));
    // Looking at the next key leaves it in the queue: the read that follows gets the same 'a'.
    EXPECT_EQ(pc::keyAvailable(), 'a');
    EXPECT_EQ(pc::readKey(), 'a');
    EXPECT_EQ(pc::readKey(), 0);
    EXPECT_EQ(pc::readKey(), 68);
    // A full queue takes no half of an extended key.
    for (int i = 0; i < pc::kKeyQueueSize - 1; ++i) ASSERT_TRUE(pc::pushKey(ch('x')));
    // One place is left and an extended key needs two, so it is refused whole. The 'y' then fits,
    // which shows that no stray 0 took the place.
    EXPECT_FALSE(pc::pushKey(ext(68)));
    EXPECT_TRUE(pc::pushKey(ch('y')));
    pc::clearKeys();
}

}  // namespace
