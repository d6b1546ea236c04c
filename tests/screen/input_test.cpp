#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

using namespace kv;
using kvtest::attributeAt;
using kvtest::screenRow;
using kvtest::typeExtended;
using kvtest::typeKeys;

namespace {

constexpr int kBeep = 50;

class Input : public ::testing::Test {
  protected:
    kvtest::RecordingHost* host = nullptr;
    void SetUp() override {
        host = &kvtest::freshRunTime();
        FUNKEY("F10,QUIT");
        FUNKEY("F4,NXTSEC");
        DCLNUM(100, "-32000,32000,X,Y");
        DCLSTR(100, 2000, "4,S");
        DCLSTR(100, 2000, "80,S1");
        SETNUM("99,X");
    }
    int beeps() const {
        int n = 0;
        for (const auto& tone : host->tones) n += tone.first == kBeep;
        return n;
    }
    std::int32_t value(const char* name) { return numericValue(findSymbol(name)); }
    std::string text(const char* name) { return stringText(findSymbol(name)); }
    std::string prompt() { return screenRow(kPromptRow); }
};

TEST_F(Input, InpnumTakesANumberWithinItsBounds) {
    struct Case {
        std::string keys;
        std::int32_t x;
        int beeps;
    } cases[] = {
        {"1\r", 1, 0},    {"\r2\r", 2, 1},  // ENTER alone beeps
        {"12\r", 1, 1},                     // one digit at most: the second beeps
        {"\b1\r", 1, 1},                    // backspace at the first position beeps
        {"a0\r", 0, 1},                     // not a digit
        {"3\r1\r", 1, 1},                   // out of range: the message, and again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        host->tones.clear();
        typeKeys(c.keys);
        EXPECT_EQ(INPNUM("1,0,2,X,Y,7,0,Y"), 0);
        EXPECT_EQ(value("X"), c.x);
        EXPECT_EQ(beeps(), c.beeps);
        EXPECT_EQ(pc::videoState().cursorFirst, pc::kCursorHidden);
        EXPECT_EQ(prompt().substr(0, 40), std::string(40, ' '));
    }
}

TEST_F(Input, InpnumShowsInvalidResponseFromColumn44) {
    CLRSCR("4");
    typeKeys("3\r");
    typeExtended(68);  // F10 ends the command while the message is shown
    EXPECT_EQ(INPNUM("1,0,2,X,Y,7,0,Y"), -10);
    EXPECT_EQ(prompt().substr(44), "INVALID RESPONSE" + std::string(20, ' '));
    EXPECT_EQ(attributeAt(kPromptRow, 44), 7);
    EXPECT_EQ(attributeAt(kPromptRow, 79), 7);
    EXPECT_EQ(prompt()[0], '3');  // the old digit stays until the next key
    EXPECT_EQ(value("X"), 99);    // unchanged by a function key
    EXPECT_EQ(positionStackDepth, 1);
}

TEST_F(Input, InpnumEditingAndItsSixCharacterLimit) {
    typeKeys("12\b\r");
    EXPECT_EQ(INPNUM("2,0,99,X,Y,7,0,Y"), 0);
    EXPECT_EQ(value("X"), 1);

    typeKeys("012345");  // ends by itself after the sixth digit
    EXPECT_EQ(INPNUM("6,0,32000,X,Y,7,0,Y"), 0);
    EXPECT_EQ(value("X"), 12345);
    typeKeys("40000\r");  // read as 16 bits: -25536
    EXPECT_EQ(INPNUM("6,-32000,32000,X,Y,7,0,Y"), 0);
    EXPECT_EQ(value("X"), -25536);
}

TEST_F(Input, InpnumWithoutEchoStillMovesAlongTheRow) {
    CLRSCR("0");
    typeKeys("5\r2\r");
    EXPECT_EQ(INPNUM("1,0,2,X,N,7,0,Y"), 0);
    EXPECT_EQ(value("X"), 2);
    EXPECT_EQ(prompt().substr(0, 44), std::string(44, ' '));  // nothing echoed
    EXPECT_EQ(prompt().substr(44, 16), "INVALID RESPONSE");   // the message stays
    EXPECT_EQ(pc::videoState().cursorFirst, pc::kCursorHidden);
    EXPECT_EQ(pc::videoState().cursorColumn, 1);  // where the ENTER was read
}

TEST_F(Input, InpnumSingleKeyMode) {
    typeKeys("9x3");
    EXPECT_EQ(INPNUM("0,1,5,X,Y,7,0,Y"), 0);  // keys "1" to "5": 9 and x beep
    EXPECT_EQ(value("X"), 3);
    EXPECT_EQ(beeps(), 2);
}

TEST_F(Input, InpstrTakesALineOfText) {
    struct Case {
        std::string keys;
        const char* variable;
        std::string text;
        int beeps;
    } cases[] = {
        {"abcde\r", "S", "ABCD", 1},                          // four fit, the fifth beeps
        {" ", "S", " ", 0},                                   // the space bar first: one blank at once
        {"a b\r", "S", "A B", 0},                             // later a space is a character
        {"\r", "S", "", 0},          {"b{\r", "S1", "B", 1},  // { is refused
        {"x\by\r", "S1", "Y", 0},    {"\b\r", "S1", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        host->tones.clear();
        typeKeys(c.keys);
        EXPECT_EQ(INPSTR((std::string(c.variable) + ",Y,3,0,U,Y").c_str()), 0);
        EXPECT_EQ(text(c.variable), c.text);
        EXPECT_EQ(beeps(), c.beeps);
    }
    typeKeys("AbC\r");
    INPSTR("S1,Y,7,0,L,Y");
    EXPECT_EQ(text("S1"), "abc");
    typeKeys("AbC\r");
    INPSTR("S1,Y,7,0,N,Y");
    EXPECT_EQ(text("S1"), "AbC");
}

TEST_F(Input, InpstrEchoesInItsAttribute) {
    CLRSCR("0");
    typeKeys("ab");
    typeExtended(62);
    SETSTR("S,\"old\"");
    EXPECT_EQ(INPSTR("S,Y,4,7,U,Y"), -4);
    EXPECT_EQ(prompt().substr(0, 2), "AB");
    EXPECT_EQ(attributeAt(kPromptRow, 0), 0x74);
    EXPECT_EQ(text("S"), "old");
}

TEST_F(Input, InpkeyClassifiesOneKey) {
    struct Case {
        const char* operands;
        std::string keys;
        int result;
        std::int32_t x;
        int beeps;
    } cases[] = {
        {"0,X,Y", "a\r", 0, 0, 1},  // only ENTER
        {"3,X,Y", " ", 0, 0, 0},    {"3,X,Y", "\r", 0, 1, 0},
        {"4,X,Y", " ", 0, 1, 0},  // altKey is 32 in these settings
        {"5,X,Y", "\x1b", 0, 1, 0}, {"5,X,Y", "xD", 0, 0, 1},
        {"6,X,Y", "q", 0, 'q', 0},  {"6,X,Y", "\xC8", -56, 99, 0},  // 200 is a negative code
        {"9,X,Y", "z", 0, 99, 0},                                   // any other mode: one key, X unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operands + std::string(" ") + c.keys);
        SETNUM("99,X");
        host->tones.clear();
        typeKeys(c.keys);
        EXPECT_EQ(INPKEY(c.operands), c.result);
        EXPECT_EQ(value("X"), c.x);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

TEST_F(Input, ExtendedKeysThatAreNotBound) {
    // INPNUM and INPSTR refuse them with the beep, with function keys on or off.
    for (const char* operands : {"1,0,9,X,Y,7,0,Y", "1,0,9,X,Y,7,0,N"}) {
        SCOPED_TRACE(operands);
        host->tones.clear();
        typeExtended(72);
        typeKeys("4\r");
        EXPECT_EQ(INPNUM(operands), 0);
        EXPECT_EQ(value("X"), 4);
        EXPECT_EQ(beeps(), 1);
    }
    typeExtended(72);
    typeKeys("k\r");
    EXPECT_EQ(INPSTR("S1,Y,7,0,U,Y"), 0);
    EXPECT_EQ(text("S1"), "K");

    // INPKEY's mode 6 takes the scan code; without function keys too, and the
    // optional fourth variable sees the byte as read.
    typeExtended(72);
    EXPECT_EQ(INPKEY("6,X,Y,Y"), 0);
    EXPECT_EQ(value("X"), 72);
    EXPECT_EQ(value("Y"), 0);
    typeExtended(68);  // F10 with function keys off is just a key
    EXPECT_EQ(INPKEY("6,X,N"), 0);
    EXPECT_EQ(value("X"), 68);
    typeExtended(62);
    EXPECT_EQ(INPKEY("0,X,Y"), -4);
}

TEST_F(Input, DemonstrationModeWaitsBeforeAndAfter) {
    kvtest::changeSettings(20, "D");  // demoDelay is 50 hundredths
    const pc::DateTime start = pc::getDateTime();
    typeKeys("1\r");
    INPNUM("1,0,2,X,Y,7,0,Y");
    const pc::DateTime end = pc::getDateTime();
    EXPECT_EQ((end.second - start.second) * 100 + end.hundredths - start.hundredths, 50 + 25);
    EXPECT_EQ(host->tones.size(), 2u);  // a click for each key
}

TEST_F(Input, FlushedKeysAreGoneBeforeTheInput) {
    kvtest::changeSettings(49, "N");
    typeKeys("7");  // typed ahead
    try {
        INPNUM("1,0,9,X,Y,7,0,Y");
        FAIL();
    } catch (const kvtest::ProgramEnded& ended) {
        EXPECT_EQ(ended.status, pc::kExitInputEnded);  // no key is left to read
    }
    EXPECT_EQ(value("X"), 99);
}

}  // namespace
