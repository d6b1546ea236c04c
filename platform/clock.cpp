/*
 * Keeps one clock for the whole process, read either from the host's local time plus an offset or
 * from a virtual time that moves only when set or advanced. Offsets are applied by turning a date
 * into a single count of hundredths and back, so a shift crosses days, months and years by plain
 * addition. The program's readings go through the journal, which may answer them itself; clockNow
 * bypasses it. Waits show the screen, then sleep or advance, depending on the mode.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/host.h"
#include "platform/journal.h"

namespace pc {
namespace {

bool virtualClock = false;
DateTime virtualNow{1980, 1, 1, 0, 0, 0, 0};
std::int64_t hostOffset = 0;  // hundredths added to the host's time (setClockTo)

constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar, and
// back (the well-known era arithmetic: 400 years are 146097 days).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // January and February count with the year before, so a leap day comes last in the counted
    // year.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // gives era -1 and year 399 within it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Months count from March as 0; for 1 May, (153 * 2 + 2) / 5 = 61, the days of March and
    // April.
    const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365; the era's last day, 146096, becomes 145999
    // and so gives year 399, not 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yearOfEra + era * 400 + (m <= 2));
}

// A local date and time as hundredths on one line, and back.
std::int64_t linear(const DateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * kHundredthsPerDay +
           ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

DateTime fromLinear(std::int64_t hundredths) {
    std::int64_t days = hundredths / kHundredthsPerDay, ofDay = hundredths % kHundredthsPerDay;
    // Before 1970 the remainder is negative: -1 becomes day -1 at 23:59:59.99.
    if (ofDay < 0) {
        ofDay += kHundredthsPerDay;
        --days;
    }
    DateTime t{};
    civilFromDays(days, t.year, t.month, t.day);
    t.hundredths = static_cast<int>(ofDay % 100);
    t.second = static_cast<int>(ofDay / 100 % 60);
    t.minute = static_cast<int>(ofDay / 6000 % 60);
    t.hour = static_cast<int>(ofDay / 360000);
    return t;
}

DateTime hostNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return DateTime{local.tm_year + 1900,
                    local.tm_mon + 1,
                    local.tm_mday,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(now.tv_nsec / 10'000'000L)};
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also keeps the month within the table's bounds.
    if (month < 1 || month > 12) return 31;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

DateTime clockNow() {
    if (virtualClock) return virtualNow;
    const DateTime now = hostNow();
    return hostOffset == 0 ? now : fromLinear(linear(now) + hostOffset);
}

DateTime getDateTime() {
    DateTime reading;
    // A replayed reading returns here, so it is not recorded again.
    if (journal::replayReading(reading)) return reading;
    reading = clockNow();
    journal::recordReading(reading);
    return reading;
}

void setClockTo(const DateTime& at) {
    if (virtualClock)
        virtualNow = at;
    else
        hostOffset = linear(at) - linear(hostNow());
}

void waitHundredths(int hundredths) {
    // A replay takes its readings from the journal: waiting would only delay it.
    if (hundredths <= 0 || journalReplaying()) return;
    host().present();
    if (virtualClock)
        advanceVirtualClock(hundredths);
    else
        host().sleep(hundredths);
}

void useVirtualClock(const DateTime& start) {
    virtualClock = true;
    virtualNow = start;
    hostOffset = 0;
}

void useHostClock() {
    virtualClock = false;
    hostOffset = 0;
}

bool virtualClockInUse() { return virtualClock; }

void advanceVirtualClock(std::int64_t hundredths) {
    if (!virtualClock || hundredths <= 0) return;
    DateTime& t = virtualNow;
    // 23:59:59.50 plus 100 hundredths is 8640050: one day to carry and 50 left over.
    std::int64_t ofDay =
        ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths + hundredths;
    std::int64_t days = ofDay / kHundredthsPerDay;
    ofDay %= kHundredthsPerDay;
    t.hundredths = static_cast<int>(ofDay % 100);
    t.second = static_cast<int>(ofDay / 100 % 60);
    t.minute = static_cast<int>(ofDay / 6000 % 60);
    t.hour = static_cast<int>(ofDay / 360000);
    // Days are carried singly because month lengths differ; 31 December rolls the month, then the
    // year.
    for (; days > 0; --days) {
        if (++t.day > daysInMonth(t.year, t.month)) {
            t.day = 1;
            if (++t.month > 12) {
                t.month = 1;
                ++t.year;
            }
        }
    }
}

}  // namespace pc
