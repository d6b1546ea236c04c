#include "engine/clock.h"

#include <cstdio>
#include <cstring>

#include "engine/numbers.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "platform/clock.h"

namespace kv {

ClockReading clockReading;

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                 "Thursday", "Friday", "Saturday", "illegal day"};

bool twoDigits(int value) { return value >= 0 && value <= 99; }

// A value of 0 to 99 in two places, the tens' place `pad` when it is 0.
void putTwoDigits(char* at, int value, char pad) {
    at[0] = value >= 10 ? static_cast<char>('0' + value / 10) : pad;
    at[1] = static_cast<char>('0' + value % 10);
}

constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

// Leap years from year 1 up to and including `year`.
std::int64_t leapYearsThrough(std::int64_t year) { return year / 4 - year / 100 + year / 400; }

std::int64_t hundredthsOfDay(const ClockReading& r) {
    return ((static_cast<std::int64_t>(r.hour) * 60 + r.minute) * 60 + r.second) * 100 + r.hundredths;
}

// The number at text[at], text[at + 1], ended at the separator after it.
int field(const char* text, int at) {
    char digits[3] = {text[at], text[at + 1], '\0'};
    return convertNumber(digits);
}

// Hundredths from the start of the 12-hour dial; an hour below `floorHour` has
// passed the 12 mark once, so it counts 12 more.
std::int32_t dialTime(const char* text, int floorHour, int* hour) {
    int h = field(text, 16);
    if (h < floorHour) h += 12;
    if (hour != nullptr) *hour = h;
    return h * 360000 + field(text, 19) * 6000 + field(text, 22) * 100 + field(text, 25);
}

// The first 29 characters of a variable's text, the rest NUL, so that the fixed
// positions of a date-time text can be read from any text.
void dateTimeCopy(int index, char (&copy)[kDateTimeLength + 1]) {
    std::memset(copy, 0, sizeof copy);
    std::strncpy(copy, stringText(index), kDateTimeLength);
}

}  // namespace

int weekday(int year, int month, int day) {
    std::int64_t n = 2;
    if (year > 1980) n += 365LL * (year - 1980) + leapYearsThrough(year - 1) - leapYearsThrough(1979);
    int dayOfYear = day;
    for (int m = 1; m < month && m <= 12; ++m) dayOfYear += pc::daysInMonth(year, m);
    std::int64_t w = (dayOfYear + n - 1) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

void clockText(const pc::DateTime& at, char (&text)[kDateTimeLength + 1]) {
    const char* monthName = at.month >= 1 && at.month <= 12 ? kMonthNames[at.month - 1] : "illegal month";
    const int fullYear = static_cast<std::int16_t>(at.year);  // as the PC's clock keeps it
    const char* dayName = kDayNames[weekday(fullYear, at.month, at.day)];
    // Noon is written 12 am and midnight 12 am too: the dial has no pm before 13.
    const bool morning = at.hour <= 12;
    const int dialHour = morning ? (at.hour == 0 ? 12 : at.hour) : at.hour - 12;
    const int year = fullYear % 100;
    if (twoDigits(at.day) && twoDigits(year) && twoDigits(dialHour) && twoDigits(at.minute) && twoDigits(at.second) &&
        twoDigits(at.hundredths)) {
        // The course reads the clock at every wait, so the usual text is put
        // together directly rather than through the formatter.
        char* t = text;
        std::memcpy(t, dayName, 3);
        t[3] = ' ';
        putTwoDigits(t + 4, at.day, '0');
        t[6] = '-';
        std::memcpy(t + 7, monthName, 3);
        t[10] = '-';
        putTwoDigits(t + 11, year, ' ');
        std::memcpy(t + 13, " - ", 3);
        putTwoDigits(t + 16, dialHour, '0');
        t[18] = ':';
        putTwoDigits(t + 19, at.minute, '0');
        t[21] = ':';
        putTwoDigits(t + 22, at.second, '0');
        t[24] = '.';
        putTwoDigits(t + 25, at.hundredths, '0');
        std::memcpy(t + 27, morning ? "am" : "pm", 2);
    } else {
        char wide[64];
        std::snprintf(wide, sizeof wide, "%3.3s %02d-%.3s-%2d - %02d:%02d:%02d.%02d%s", dayName, at.day, monthName,
                      year, dialHour, at.minute, at.second, at.hundredths, morning ? "am" : "pm");
        std::memcpy(text, wide, kDateTimeLength);
    }
    text[kDateTimeLength] = '\0';
}

const ClockReading& readClock() {
    const pc::DateTime now = pc::getDateTime();
    ClockReading& r = clockReading;
    r.year = static_cast<std::int16_t>(now.year);
    r.month = now.month;
    r.day = now.day;
    r.hour = now.hour;
    r.minute = now.minute;
    r.second = now.second;
    r.hundredths = now.hundredths;
    clockText(now, r.text);
    return r;
}

std::int32_t elapsedHundredths(const char* from, const char* to) {
    int startHour = 0;
    const std::int32_t start = dialTime(from, -1000, &startHour);
    return dialTime(to, startHour, nullptr) - start;
}

void delay(int hundredths) {
    if (hundredths <= 0) return;
    const std::int64_t start = hundredthsOfDay(readClock());
    for (;;) {
        const std::int64_t now = hundredthsOfDay(readClock());
        const std::int64_t elapsed = ((now - start) % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
        const std::int64_t remaining = hundredths - elapsed;
        if (remaining <= 0) return;
        pc::waitHundredths(static_cast<int>(remaining));
    }
}

void GETTIM(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    if (!isString(target)) return;
    readClock();
    int length = kDateTimeLength;
    if (length > stringCapacity(target)) length = stringCapacity(target);
    char* slot = stringSlot(target);
    std::memcpy(slot, clockReading.text, static_cast<std::size_t>(length));
    slot[length] = '\0';
}

void ELAPSE(const char* operands) {
    setOperands(operands);
    char from[kDateTimeLength + 1], to[kDateTimeLength + 1];
    dateTimeCopy(findSymbol(tokenText(0)), from);
    dateTimeCopy(findSymbol(tokenText(1)), to);
    setNumericValue(findSymbol(tokenText(2)), elapsedHundredths(from, to));
}

void WAIT(const char* operands) {
    setOperands(operands);
    const auto n = static_cast<std::int16_t>(static_cast<std::uint32_t>(tokenValue(0)) * 100u);
    delay(n);
}

}  // namespace kv
