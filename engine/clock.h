// The clock: the date-time text of GETTIM, ELAPSE between two such texts, and
// the waits (WAIT, and the demonstration delay of the input commands).
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace kv {

constexpr int kDateTimeLength = 29;

struct ClockReading {
    std::int16_t year;
    int month, day;
    int hour, minute, second, hundredths;
    char text[kDateTimeLength + 1];  // "Mon 21-Dec-26 - 03:04:05.06pm"
};

extern ClockReading clockReading;

// Day of the week, 0 for Sunday, counted from Tuesday 1 January 1980.
int weekday(int year, int month, int day);

// Reads the PC clock into clockReading and formats its text.
const ClockReading& readClock();

// The course's date-time text of `at`, as GETTIM writes it.
void clockText(const pc::DateTime& at, char (&text)[kDateTimeLength + 1]);

// ELAPSE's rule: hundredths from the date-time text `from` to `to` on the
// 12-hour dial (an hour of `to` below that of `from` has passed 12 once).
std::int32_t elapsedHundredths(const char* from, const char* to);

// Waits `hundredths` of a second; n <= 0 returns at once. It ends on time
// whatever the start (across a minute, an hour or midnight), and sleeps between
// readings of the clock.
void delay(int hundredths);

void GETTIM(const char* operands);
void ELAPSE(const char* operands);
void WAIT(const char* operands);

}  // namespace kv
