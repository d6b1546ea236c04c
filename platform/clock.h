// The PC's clock: local date and time of the host, or a virtual clock for tests
// and scripted runs that moves only when told (every wait advances it at once).
#pragma once

#include <cstdint>

namespace pc {

struct DateTime {
    int year;        // four digits
    int month;       // 1-12
    int day;         // 1-31
    int hour;        // 0-23
    int minute;      // 0-59
    int second;      // 0-59
    int hundredths;  // 0-99
};

// The current date and time, both from one reading (so time and date never
// straddle midnight). This is the program's reading: the journal keeps it, and
// a replay answers it from the journal.
DateTime getDateTime();

// The clock as it stands, unseen by the journal (for its own time stamps).
DateTime clockNow();

// Sets the clock so that it reads `at` now and runs on from there: a resumed
// run's clock goes on from the last time its journal holds, so the time in
// between does not count. On the host clock this is an offset to the host's
// time; on the virtual clock the clock is simply put there.
void setClockTo(const DateTime& at);

// Let `hundredths` of a second pass: the host shows the screen and sleeps on the
// host clock; on the virtual clock the time simply moves on.
void waitHundredths(int hundredths);

// Switch to a virtual clock that starts at `start`, and back to the host clock
// (with no offset).
void useVirtualClock(const DateTime& start);
void useHostClock();
bool virtualClockInUse();

// Move the virtual clock on (carrying into seconds, minutes, days, months and
// years by the calendar). Does nothing on the host clock.
void advanceVirtualClock(std::int64_t hundredths);

// Calendar helpers shared with the run-time.
bool isLeapYear(int year);
int daysInMonth(int year, int month);

}  // namespace pc
