#include "app/live_clock.h"

#include <cstdio>
#include <cstring>

#include "engine/clock.h"
#include "engine/symbols.h"
#include "platform/status.h"
#include "platform/video.h"

namespace kvplay {
namespace {

// The course's clock rule: a section has 1800 seconds from the reading taken
// when its sheet came up (STIME); before each entry it works out the minutes
// left as (1800 - elapsed seconds) / 60 + 1, in whole numbers, 31 shown as 30
// and below 0 as 0, and an entry made at 0 closes the section.
constexpr int kSectionSeconds = 1800;
constexpr int kSecondsPerMinute = 60;
constexpr int kHundredthsPerSecond = 100;
constexpr int kFullMinutes = 30;

// The timed test's headings are "SECTION II -- ANALYTICAL ..."; the score
// and practice screens name a section "Section II - Analytical".
constexpr const char* kTimedHeading = "SECTION ";
constexpr const char* kTimedMode = "T";

// What the sheet's heading names: "II" of "SECTION II -- ...".
std::string sectionNumeral(const char* title) {
    const char* at = title + std::strlen(kTimedHeading);
    std::string numeral;
    while (*at == 'I' || *at == 'V' || *at == 'X') numeral += *at++;
    return numeral;
}

// The sheet is up from the reading STIME takes as it comes up until the screen
// is text again (the results menu, or the end); the heading of the next
// section, set before its sheet comes up, ends the old section's time.
struct SheetWatch {
    std::string stime;
    std::string title;
    bool up = false;
};
SheetWatch watch;

bool sheetUp(const char* stime, const char* title) {
    if (pc::videoState().kind == pc::VideoKind::Text || (watch.stime == stime && watch.title != title))
        watch.up = false;
    else if (watch.stime != stime)
        watch.up = true;
    watch.stime = stime;
    watch.title = title;
    return watch.up;
}

}  // namespace

std::string liveClockText(const pc::DateTime& now) {
    const int mode = kv::declaredVariable("MODE"), title = kv::declaredVariable("TITLE"),
              stime = kv::declaredVariable("STIME");
    if (mode < 0 || title < 0 || stime < 0) return {};
    const char* heading = kv::stringText(title);
    const char* start = kv::stringText(stime);
    if (std::strcmp(kv::stringText(mode), kTimedMode) != 0 ||
        std::strncmp(heading, kTimedHeading, std::strlen(kTimedHeading)) != 0 ||
        std::strlen(start) < static_cast<std::size_t>(kv::kDateTimeLength)) {
        watch = {};
        return {};
    }
    if (!sheetUp(start, heading)) return {};

    // The clock as GETTIM would read it now, and ELAPSE's arithmetic from
    // STIME to it: what TIMCHK computes at the next entry.
    char nowText[kv::kDateTimeLength + 1];
    kv::clockText(now, nowText);
    const long elapsed = kv::elapsedHundredths(start, nowText);
    const long secondsLeft = kSectionSeconds - elapsed / kHundredthsPerSecond;
    long minutes = secondsLeft / kSecondsPerMinute + 1;  // the course's own count, which T and ENTER shows
    if (minutes < 0) minutes = 0;
    if (minutes == kFullMinutes + 1) minutes = kFullMinutes;
    if (minutes == 0) return "Time is up: your next entry closes this section";

    // The time to the section's 30 minutes; past them the course lets the
    // student go on until its count reaches 0.
    const long shown = secondsLeft < 0 ? 0 : secondsLeft > kSectionSeconds ? kSectionSeconds : secondsLeft;
    char text[64];
    std::snprintf(text, sizeof text, "Section %s \u00b7 %ld:%02ld left", sectionNumeral(heading).c_str(),
                  shown / kSecondsPerMinute, shown % kSecondsPerMinute);
    return text;
}

void installLiveClock() { pc::setClockStatus(liveClockText); }

}  // namespace kvplay
