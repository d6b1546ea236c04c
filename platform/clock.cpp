#include "platform/clock.h"

#include <ctime>

#include "platform/host.h"

namespace pc {
namespace {

bool virtualClock = false;
DateTime virtualNow{1980, 1, 1, 0, 0, 0, 0};

DateTime hostNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min,          local.tm_sec,     static_cast<int>(now.tv_nsec / 10'000'000L)};
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

DateTime getDateTime() { return virtualClock ? virtualNow : hostNow(); }

void waitHundredths(int hundredths) {
    if (hundredths <= 0) return;
    host().present();
    if (virtualClock)
        advanceVirtualClock(hundredths);
    else
        host().sleep(hundredths);
}

void useVirtualClock(const DateTime& start) {
    virtualClock = true;
    virtualNow = start;
}

void useHostClock() { virtualClock = false; }

bool virtualClockInUse() { return virtualClock; }

void advanceVirtualClock(std::int64_t hundredths) {
    if (!virtualClock || hundredths <= 0) return;
    constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;
    DateTime& t = virtualNow;
    std::int64_t ofDay = ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 +
                         t.hundredths + hundredths;
    std::int64_t days = ofDay / kHundredthsPerDay;
    ofDay %= kHundredthsPerDay;
    t.hundredths = static_cast<int>(ofDay % 100);
    t.second = static_cast<int>(ofDay / 100 % 60);
    t.minute = static_cast<int>(ofDay / 6000 % 60);
    t.hour = static_cast<int>(ofDay / 360000);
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
