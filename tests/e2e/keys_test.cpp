// Bad input: every key byte and every extended key at every kind of wait is
// refused (the course then waits as before) or taken as the input commands
// say; and seeded scripts of random keys always end in an orderly way.
#include <random>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_screens.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

constexpr int kByteQuit = 246;  // -10 as a signed byte: what F10 returns
constexpr int kByteNext = 252;  // -4: what F4 returns
constexpr int kScanF4 = 62;
constexpr int kScanF10 = 68;
constexpr int kEnter = 13;

std::string byte(int value) { return std::string(1, static_cast<char>(value)); }

bool isDigit(int b) { return b >= '0' && b <= '9'; }

// Ordinary keys a number entry refuses at its first position: all but digits.
std::string refusedByNumber() {
    std::string keys;
    for (int b = 1; b < 128; ++b)
        if (!isDigit(b)) keys += byte(b);
    return keys;
}

// Ordinary keys a text entry refuses at its first position: controls other
// than ENTER (the backspace too, with nothing to take back), and the codes
// above "z".
std::string refusedByText() {
    std::string keys;
    for (int b = 1; b < 32; ++b)
        if (b != kEnter) keys += byte(b);
    for (int b = '{'; b < 128; ++b) keys += byte(b);
    return keys;
}

// Ordinary keys a wait for ENTER refuses.
std::string refusedByEnterWait() {
    std::string keys;
    for (int b = 1; b < 128; ++b)
        if (b != kEnter) keys += byte(b);
    return keys;
}

// Extended keys with a scan code below 128 that are not bound: refused by
// every input, except that a wait for ENTER takes the code 13 as ENTER.
std::string unboundExtended(bool enterWait) {
    std::string keys;
    for (int scan = 1; scan < 128; ++scan)
        if (scan != kScanF4 && scan != kScanF10 && !(enterWait && scan == kEnter)) keys += extended(scan);
    return keys;
}

struct Wait {
    const char* name;
    std::string keys;          // to reach the wait
    std::string refused;       // keys it must refuse
    std::string continuation;  // a key it takes, to show it still waits there
};

std::vector<Wait> waits() {
    const std::string results = timedTest(noResponses());
    const std::string number = refusedByNumber() + unboundExtended(false);
    const std::string text = refusedByText() + unboundExtended(false);
    const std::string enterWait = refusedByEnterWait() + unboundExtended(true);
    return {
        {"main menu", "", number, entry("1")},
        {"section menu", toSectionMenu, number, entry("0")},
        {"review menu", results + entry("3"), number, entry("2")},
        {"answer sheet", toTimedTest, text, entry("C")},
        {"score list", results + entry("1"), text, ENTER},
        {"strengths", results + entry("2"), enterWait, ENTER},
        {"review, Press ENTER", results + entry("3") + entry("1"), enterWait, ENTER},
        {"review, a choice explanation", results + entry("3") + entry("2") + ENTER, text, entry("A")},
        {"practice sheet", toSectionMenu + entry("1"), text, entry("A")},
        {"practice, after the explanation",
         toSectionMenu + entry("1") + entry(std::string(1, fixture::keyLetter(1, 1))), text, ENTER},
    };
}

// A refused key changes nothing: the same screens, the same end, as if it had
// never been pressed.
TEST(Keys, EveryKeyAWaitRefusesLeavesItAsItWas) {
    for (const auto& wait : waits()) {
        SCOPED_TRACE(wait.name);
        const Played expected = playUntilWait(wait.keys + wait.continuation);
        const Played run = playUntilWait(wait.keys + wait.refused + wait.continuation);
        EXPECT_EQ(run.screens, expected.screens);
        EXPECT_EQ(run.printer, expected.printer);
    }
}

// At the first main menu nothing is chosen yet. Each key byte, and each
// extended key, followed by 2 and ENTER, ends the run in one of three ways:
// taken as a choice or refused (the 2 then starts the timed test, and the run
// waits there), a key that ends the entry with the choice still 0 (status 1),
// or the code of F10 (status 0).
TEST(Keys, EveryByteAndExtendedKeyAtTheFirstMenu) {
    const auto expectedStatus = [](bool isExtended, int b) {
        if (b >= 128) return b == kByteQuit ? kStatusF10 : kStatusMenuEnd;  // a negative code
        if (isExtended) return b == kScanF10 ? kStatusF10 : b == kScanF4 || b == 0 ? kStatusMenuEnd : kStatusEndOfInput;
        return b == '0' ? kStatusMenuEnd : kStatusEndOfInput;  // "0" then "2": choice 0
    };
    for (int isExtended = 0; isExtended <= 1; ++isExtended)
        for (int b = 0; b < 256; ++b) {
            if (!isExtended && b == 0) continue;  // the byte 0 begins an extended key
            const std::string key = isExtended ? extended(b) : byte(b);
            const Played run = playQuietly(key + entry("2"));
            EXPECT_EQ(run.status, expectedStatus(isExtended, b)) << (isExtended ? "extended " : "byte ") << b;
            EXPECT_EQ(run.signal, 0);
        }
    // The byte 0 with nothing after it: the scan code never comes.
    EXPECT_EQ(playQuietly(byte(0)).status, kStatusEndOfInput);
}

// Bytes of 128 and more come back from the key translation as negative codes
// and end every input at once, like a function key: -10 (246) as F10, -4
// (252) as F4, any other leaving the input's variable as it was. So does an
// extended key whose scan code is 0 (the unbound first slot) or 128 and more.
TEST(Keys, HighBytesEndAnInputAsTheirNegativeCodes) {
    const std::string results = timedTest(noResponses());
    struct Case {
        const char* name;
        std::string keys;
        std::string asOtherCode;  // what a negative code other than -4 and -10 does there
    } cases[] = {
        // The sheet's entry starts empty: as ENTER alone, the next question.
        {"answer sheet", toTimedTest, ENTER},
        // The list's S holds the blank of its last question: as the space
        // bar, the list is printed.
        {"score list", results + entry("1"), SPACE},
        {"strengths", results + entry("2"), ENTER},
        {"review, Press ENTER", results + entry("3") + entry("1"), ENTER},
    };
    const std::vector<std::string> otherCodes = {byte(128),   byte(200),     byte(229),    byte(255),
                                                 extended(0), extended(128), extended(200)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played asOther = playUntilWait(c.keys + c.asOtherCode);
        for (const auto& key : otherCodes) {
            SCOPED_TRACE(static_cast<unsigned char>(key.back()));
            const Played run = playUntilWait(c.keys + key);
            EXPECT_EQ(run.screens, asOther.screens);
            EXPECT_EQ(run.printer, asOther.printer);
        }
        const Played asF4 = playUntilWait(c.keys + F4);
        for (const auto& key : {byte(kByteNext), extended(kByteNext)}) {
            const Played run = playUntilWait(c.keys + key);
            EXPECT_EQ(run.screens, asF4.screens);
        }
        for (const auto& key : {byte(kByteQuit), extended(kByteQuit)}) EXPECT_EQ(play(c.keys + key).status, kStatusF10);
    }
    // A wait for ENTER takes the extended key with the scan code 13 as ENTER.
    const Played enterWait = playUntilWait(results + entry("2") + ENTER);
    EXPECT_EQ(playUntilWait(results + entry("2") + extended(kEnter)).screens, enterWait.screens);
}

// Every printable key as a one-key entry on the sheet: letters A to E (either
// case) are recorded, T shows the time, a digit jumps, the space bar moves the
// pointer, and anything else is refused with the sheet as it was.
TEST(Keys, EveryPrintableKeyAsAnEntryOnTheSheet) {
    std::string refused;
    for (int b = '!'; b <= 'z'; ++b) {
        const char upper = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
        if ((upper >= 'A' && upper <= 'E') || upper == 'T' || (b >= '1' && b <= '9')) continue;
        refused += entry(byte(b));
    }
    const Played start = playUntilWait(toTimedTest);
    const Played run = playUntilWait(toTimedTest + refused);
    for (std::size_t i = start.screens.size(); i < run.screens.size(); ++i)
        EXPECT_EQ(withoutCells(run.screens[i], 23, 0, 40), start.lastScreen()) << "screen " << i;
    EXPECT_EQ(run.lastScreen(), start.lastScreen());

    const Played letters = playUntilWait(toTimedTest + entry("a") + entry("b") + entry("c") + entry("d") + entry("e") +
                                         entry("A") + entry("B") + entry("C") + entry("D") + entry("E"));
    EXPECT_EQ(sheetMarks(letters.lastScreen()), "ABCDEABCDE" + std::string(11, ' '));
    EXPECT_EQ(rowText(playUntilWait(toTimedTest + entry("t")).lastScreen(), 3, 0, 19), " TIME REMAINING: 30");
    for (int digit = 1; digit <= 9; ++digit)
        EXPECT_EQ(boxedPlace(playUntilWait(toTimedTest + entry(std::to_string(digit))).lastScreen()), digit);
}

// ---- random keys ----

#ifdef KV_E2E_SANITIZED
constexpr int kRandomRuns = 200;
#else
constexpr int kRandomRuns = 300;
#endif
constexpr int kDumpEvery = 75;            // one run in so many also writes its screens
constexpr std::size_t kDumpedKeys = 400;  // and is kept short: dumps are dear

// A script of random keys, weighted towards the keys the course takes so that
// the runs get deep into it, ending wherever it ends.
std::string randomScript(std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 99), length(100, 1500), any(0, 255), low(1, 127);
    std::string script;
    const int start = percent(random);
    if (start < 50)
        script = entry("2");
    else if (start < 75)
        script = entry("1") + entry(std::to_string(1 + percent(random) % 6));
    const int keys = length(random);
    while (static_cast<int>(script.size()) < keys) {
        const int p = percent(random);
        if (p < 30)
            script += ENTER;
        else if (p < 45)
            script += byte('0' + percent(random) % 10);
        else if (p < 60)
            script += byte("ABCDEabcde"[percent(random) % 10]);
        else if (p < 68)
            script += SPACE;
        else if (p < 71)
            script += "T";
        else if (p < 75)
            script += F4;
        else if (p < 77)
            script += extended(any(random));
        else if (p < 96)
            script += byte(low(random));
        else if (percent(random) < 20)
            script += byte(128 + any(random) / 2);
        else
            script += byte('3');
    }
    if (percent(random) == 0) script += F10;
    return script;
}

TEST(Keys, RandomScriptsEndInAnOrderlyWay) {
    const double keySeconds[] = {0, 0.5, 7, 45};
    int ended[4] = {0, 0, 0, 0};
    for (int run = 0; run < kRandomRuns; ++run) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(1000 + run));
        std::string script = randomScript(random);
        const double seconds = keySeconds[run % 4];
        const bool dumps = run % kDumpEvery == 0;
        if (dumps) script.resize(std::min<std::size_t>(script.size(), kDumpedKeys));
        const Played played = dumps ? play(script, seconds) : playQuietly(script, seconds);
        SCOPED_TRACE("seed " + std::to_string(1000 + run));
        ASSERT_FALSE(played.timedOut);
        ASSERT_EQ(played.signal, 0) << played.err;
        ASSERT_TRUE(played.status == kStatusF10 || played.status == kStatusMenuEnd ||
                    played.status == kStatusEndOfInput)
            << played.status << " " << played.err;
        EXPECT_EQ(played.err, played.status == kStatusEndOfInput ? "kvplay: end of input\n" : "");
        EXPECT_EQ(played.out, "");  // no command ever met an error
        ++ended[played.status];
    }
    // The mix reaches every way out.
    EXPECT_GT(ended[kStatusF10], 0);
    EXPECT_GT(ended[kStatusMenuEnd], 0);
    EXPECT_GT(ended[kStatusEndOfInput], 0);
}

}  // namespace
}  // namespace e2e
