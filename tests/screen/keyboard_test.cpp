/*
 * Follows a key from the platform's queue through getKey and translateFunctionKey to the code a
 * command sees, and checks the position stack that bound function keys push to. It also covers the
 * key modes chosen by a letter in the settings: logging and demonstration. The key table, stack
 * and settings are global, so each test begins with freshRunTime.
 */
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "platform/keyboard.h"
#include "runtime/commands.h"
#include "screen/keyboard.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

using namespace kv;

namespace {

// An extended key is a 0 followed by its scan code. getKey returns only the 0, and
// translateFunctionKey fetches the second byte itself.
int translateNext() { return translateFunctionKey(getKey()); }

TEST(FunctionKeys, BoundKeysBecomeNegativeCodesAndPushThePosition) {
    kvtest::freshRunTime();
    FUNKEY("F10,QUIT");
    FUNKEY("F4,NXTSEC");
    // F1 has scan code 59, so key n has 58 + n: 68 for F10 and 62 for F4. The translated code is
    // the slot number negated.
    EXPECT_EQ(FunctionKeyTable[10].code, 68);
    EXPECT_EQ(FunctionKeyTable[4].code, 62);
    struct Case {
        std::vector<int> bytes;
        int code;
        int pushed;
    } cases[] = {
        {{0, 68}, -10, 1}, {{0, 62}, -4, 1}, {{0, 59}, 59, 0},       // F1 is not bound: its scan code
        {{0, 0}, -1, 1},                                             // scan code 0 matches the unbound slot 1
        {{0, 81}, -11, 0},                                           // the settings' two extra keys push nothing
        {{0, 73}, -12, 0}, {{'A'}, 'A', 0},  {{200}, 200 - 256, 0},  // codes from 128 come back negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this the depths would add up, and the second case would find 2 instead of 1.
        positionStackDepth = 0;
        for (int b : c.bytes) pc::pushKey(static_cast<std::uint8_t>(b));
        EXPECT_EQ(translateNext(), c.code);
        EXPECT_EQ(positionStackDepth, c.pushed);
    }
    EXPECT_EQ(PositionStack[0], 0);
}

TEST(FunctionKeys, BindingNeedsAKeyNameFromF1ToF10) {
    kvtest::freshRunTime();
    for (const char* operand : {"F11,X", "F0,X", "G4,X", "F,X", ""}) FUNKEY(operand);
    // Code 0 marks an unbound slot, so a refused operand must leave the whole table at 0.
    for (const auto& slot : FunctionKeyTable) EXPECT_EQ(slot.code, 0);
    FUNKEY("F1,HELP");
    EXPECT_EQ(FunctionKeyTable[1].code, 59);
}

TEST(FunctionKeys, TheEleventhPushOverflowsAndEmptiesTheStack) {
    kvtest::freshRunTime();
    for (int i = 0; i < 10; ++i) pushPosition(i);
    EXPECT_EQ(positionStackDepth, 10);
    EXPECT_EQ(kvtest::takeOutput(), "");
    pushPosition(99);
    // The depth is 0 and not 1: the position that overflowed is dropped with the ten before it.
    EXPECT_EQ(positionStackDepth, 0);
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, Position Stack Overflow has occurred");
}

TEST(KeyModes, LoggedKeysGoToStandardOutput) {
    kvtest::freshRunTime();
    // Offset 20 of the settings record is the key mode letter.
    kvtest::changeSettings(20, "L");
    kvtest::typeExtended(68);
    kvtest::typeKeys("\r\nA");
    // Five reads for four keys, since the extended key takes two: 0, then 68, which is 'D'.
    for (int i = 0; i < 5; ++i) getKey();
    EXPECT_EQ(kvtest::takeOutput(), std::string("\0D\r\r\nA", 6));
}

TEST(KeyModes, DemonstrationModeClicksForEveryDiscardedByte) {
    kvtest::RecordingHost& host = kvtest::freshRunTime();
    kvtest::changeSettings(20, "D");
    kvtest::typeKeys("ab");
    kvtest::typeExtended(59);
    discardPendingKeys();
    EXPECT_EQ(pc::keyAvailable(), 0);
    // Four clicks: one each for a and b, two for the extended key's bytes.
    EXPECT_EQ(host.tones, (std::vector<std::pair<int, int>>(4, {1350, 5})));
    beep();
    EXPECT_EQ(host.tones.back(), (std::pair<int, int>{50, 1000}));
}

TEST(KeyModes, KeyAvailableTellsWithoutTaking) {
    kvtest::freshRunTime();
    EXPECT_EQ(keyAvailable(), 0);
    kvtest::typeExtended(62);
    // Looking ahead shows an extended key whole, with the scan code in the high byte, while getKey
    // hands it out as 0 and then 62.
    EXPECT_EQ(keyAvailable(), 62 << 8);
    EXPECT_EQ(getKey(), 0);
    EXPECT_EQ(getKey(), 62);
    kvtest::typeKeys("x");
    EXPECT_EQ(keyAvailable(), 'x');
}

TEST(KeyModes, InputThatEndsEndsTheProgram) {
    kvtest::freshRunTime();
    try {
        // The queue is empty after freshRunTime, so getKey does not return; the program's end
        // arrives as an exception carrying the exit status.
        getKey();
        FAIL() << "getKey returned without a key";
    } catch (const kvtest::ProgramEnded& ended) {
        EXPECT_EQ(ended.status, pc::kExitInputEnded);
    }
}

}  // namespace
