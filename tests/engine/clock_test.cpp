/*
 * Checks how the clock commands write, measure and wait for time, mostly on a virtual clock set to
 * a chosen moment so that the results are exact. GETTIM writes the current moment as text into a
 * string variable, ELAPSE reads two such texts back and stores the hundredths between them, and
 * COMPUT can turn that into minutes left. delay and WAIT are judged by where the virtual clock
 * stands afterwards. Variables live in the run time, so a test resets it first, then declares
 * them, then runs commands.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "runtime/commands.h"
#include "support/test_support.h"

using namespace kv;

namespace {

// Takes the fields as given without checking them, which lets month 13 through to GETTIM.
pc::DateTime at(int year, int month, int day, int hour, int minute, int second, int hundredths) {
    return pc::DateTime{year, month, day, hour, minute, second, hundredths};
}

std::string text(const char* name) { return stringText(findSymbol(name)); }

// Hour 0 is written as 12, and pm starts only at hour 13, so 00:30 and 12:30 give the same time
// text. The year is its last two digits padded with a blank: 2005 gives " 5" and 2100 gives " 0".
TEST(Clock, DateTimeTextOnTheTwelveHourDial) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "47,TIME");
    struct Case {
        pc::DateTime when;
        const char* text;
    } cases[] = {
        {at(2026, 12, 21, 15, 4, 5, 6), "Mon 21-Dec-26 - 03:04:05.06pm"},
        {at(2026, 12, 22, 0, 30, 0, 0), "Tue 22-Dec-26 - 12:30:00.00am"},   // midnight hour
        {at(2026, 12, 22, 12, 30, 0, 0), "Tue 22-Dec-26 - 12:30:00.00am"},  // noon stays am
        {at(2026, 12, 22, 13, 30, 0, 0), "Tue 22-Dec-26 - 01:30:00.00pm"},
        {at(2005, 7, 4, 9, 8, 7, 99), "Mon 04-Jul- 5 - 09:08:07.99am"},  // year 2005 as blank and 5
        {at(2000, 2, 29, 23, 59, 59, 99), "Tue 29-Feb- 0 - 11:59:59.99pm"},
        {at(2100, 3, 1, 1, 0, 0, 0), "Mon 01-Mar- 0 - 01:00:00.00am"},  // 2100 is no leap year
        {at(1980, 1, 1, 0, 0, 0, 0), "Tue 01-Jan-80 - 12:00:00.00am"},
        {at(2071, 1, 1, 0, 0, 0, 0), "Thu 01-Jan-71 - 12:00:00.00am"},   // day count past 32767
        {at(2026, 13, 1, 0, 0, 0, 0), "Fri 01-ill-26 - 12:00:00.00am"},  // month out of range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pc::useVirtualClock(c.when);
        GETTIM("TIME");
        EXPECT_EQ(text("TIME"), c.text);
    }
}

// The full text has 29 characters, so a slot of 4 keeps just "Mon ". NEXT is filled before GETTIM
// runs, so that a write running past SHORT could show up as a changed NEXT.
TEST(Clock, GettimIntoAShortVariableKeepsInsideItsSlot) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "4,SHORT,NEXT");
    SETSTR("NEXT,\"next\"");
    GETTIM("SHORT");
    EXPECT_EQ(text("SHORT"), "Mon ");
    EXPECT_EQ(text("NEXT"), "next");
}

// The am or pm mark plays no part. When the end reads lower than the start, twelve hours (4320000)
// are added once: 12:50 is 4620000 and 01:10 is 420000, so -4200000 becomes 120000. Equal times
// give 0, not twelve hours, and a start of 78 hours stays negative even after the addition.
TEST(Clock, ElapseMeasuresOnTheDialAcrossOneTwelveMark) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "47,STIME,TIME");
    DCLNUM(100, "-32000,32000,X");
    // The results reach 4319900, far outside the range of X, hence the wider variable.
    DCLNUM(100, "-2000000000,2000000000,BIG");
    struct Case {
        const char* start;
        const char* end;
        std::int32_t hundredths;
    } cases[] = {
        {"Mon 21-Dec-26 - 11:50:00.00am", "Mon 21-Dec-26 - 12:10:00.00am", 120000},
        {"Mon 21-Dec-26 - 12:50:00.00am", "Mon 21-Dec-26 - 01:10:00.00pm", 120000},
        {"Mon 21-Dec-26 - 10:00:00.00am", "Mon 21-Dec-26 - 10:00:01.50am", 150},
        {"Mon 21-Dec-26 - 10:00:00.00am", "Mon 21-Dec-26 - 09:59:59.00am", 4319900},
        // Not date-time texts: whatever stands at the positions is read.
        {"1234567890123456789012345678", "", 12 * 360000 - (78 * 360000 + 1 * 6000 + 34 * 100 + 67)},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        SETSTR((std::string("STIME,\"") + c.start + "\"").c_str());
        SETSTR((std::string("TIME,\"") + c.end + "\"").c_str());
        ELAPSE("STIME,TIME,BIG");
        EXPECT_EQ(numericValue(findSymbol("BIG")), c.hundredths);
    }
    EXPECT_EQ(kvtest::takeOutput(), "");
}

// The clock goes from 11:58:00.00 to 12:00:03.45, so the hour on the dial moves from 11 to 12
// without wrapping.
TEST(Clock, SectionClockFromGettimElapseAndComput) {
    kvtest::freshRunTime();
    DCLSTR(100, 2000, "47,STIME,TIME");
    DCLNUM(100, "-32000,32000,X,REMAIN");
    pc::useVirtualClock(at(2026, 12, 21, 11, 58, 0, 0));
    GETTIM("STIME");
    pc::advanceVirtualClock(12345);  // across noon
    GETTIM("TIME");
    ELAPSE("STIME,TIME,X");
    // In whole numbers: 12345 / 100 = 123 seconds used, 1800 - 123 = 1677 left, 1677 / 60 = 27,
    // plus 1 gives 28. The minute already begun is thus counted as a full one.
    COMPUT("REMAIN,1800,X,100,/,-,60,/,1,+");
    EXPECT_EQ(numericValue(findSymbol("X")), 12345);
    EXPECT_EQ(numericValue(findSymbol("REMAIN")), 28);
}

// A zero or negative delay returns with the clock unmoved. The longest one, 32767 hundredths, is
// 327.67 seconds, or 5 minutes 27.67.
TEST(Clock, DelaysEndOnTimeWhateverTheStart) {
    struct Case {
        pc::DateTime start;
        int hundredths;
        pc::DateTime end;
    } cases[] = {
        {at(2026, 12, 21, 10, 0, 59, 90), 20, at(2026, 12, 21, 10, 1, 0, 10)},    // across a minute
        {at(2026, 12, 21, 10, 59, 30, 0), 9000, at(2026, 12, 21, 11, 1, 0, 0)},   // more than a minute, across an hour
        {at(2026, 12, 31, 23, 59, 59, 50), 100, at(2027, 1, 1, 0, 0, 0, 50)},     // across midnight and a year
        {at(2026, 12, 21, 10, 0, 0, 0), 32767, at(2026, 12, 21, 10, 5, 27, 67)},  // the longest WAIT
        {at(2026, 12, 21, 10, 0, 0, 0), 0, at(2026, 12, 21, 10, 0, 0, 0)},
        {at(2026, 12, 21, 10, 0, 0, 0), -5, at(2026, 12, 21, 10, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        kvtest::freshRunTime();
        pc::useVirtualClock(c.start);
        delay(c.hundredths);
        const pc::DateTime now = pc::getDateTime();
        // Comparing all seven fields catches a carry lost anywhere between the hundredths and the
        // year.
        EXPECT_EQ(std::make_tuple(now.year, now.month, now.day, now.hour, now.minute, now.second, now.hundredths),
                  std::make_tuple(c.end.year, c.end.month, c.end.day, c.end.hour, c.end.minute, c.end.second,
                                  c.end.hundredths));
    }
}

// The seconds are multiplied by 100 in a signed 16-bit number: 328 gives 32800, which wraps to
// -32736 and so waits for nothing, while 327 would still fit. An empty operand counts as 0.
TEST(Clock, WaitTakesWholeSecondsInSixteenBits) {
    struct Case {
        const char* operand;
        int hundredths;
    } cases[] = {{"1", 100}, {"2", 200}, {"0", 0}, {"", 0}, {"-1", 0}, {"328", 0} /* 32800 wraps negative */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operand);
        kvtest::freshRunTime();
        pc::useVirtualClock(at(2026, 12, 21, 10, 0, 0, 0));
        WAIT(c.operand);
        const pc::DateTime now = pc::getDateTime();
        // The start is exactly on the hour, so minutes, seconds and hundredths together are the
        // time waited, as long as it stays under an hour.
        EXPECT_EQ(now.second * 100 + now.hundredths + now.minute * 6000, c.hundredths);
    }
}

TEST(Clock, AWaitOnTheHostClockSleepsAndShowsTheScreen) {
    kvtest::RecordingHost& host = kvtest::freshRunTime();
    pc::useHostClock();
    delay(3);
    // The virtual clock goes back in before any check, because a failing ASSERT leaves the test at
    // once and would keep the host clock in place for later tests.
    pc::useVirtualClock(at(2026, 12, 21, 10, 0, 0, 0));
    // Must be fatal, since front() on an empty vector is undefined.
    ASSERT_FALSE(host.sleeps.empty());
    // The first sleep asks for what is left of the wait (a hundredth may pass
    // between the readings), never more.
    EXPECT_GE(host.sleeps.front(), 1);
    EXPECT_LE(host.sleeps.front(), 3);
    EXPECT_GE(host.presents, 1);
}

}  // namespace
