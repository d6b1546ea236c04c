// What the hosts show beside the screen: the live clock's text and the
// journal's warning, as one line.
#include <gtest/gtest.h>

#include <string>

#include "platform/status.h"

namespace {

std::string clockText;
std::string theClock(const pc::DateTime&) { return clockText; }

TEST(StatusLine, JoinsTheClockAndTheJournalsWarning) {
    struct Case {
        const char* clock;
        const char* warning;
        const char* line;
        bool ticking;  // without a journal: only while the clock runs
    };
    const Case cases[] = {
        {"", "", "", false},
        {"Section II \u00b7 21:13 left", "", "Section II \u00b7 21:13 left", true},
        {"", "The journal stopped writing", "The journal stopped writing", false},
        {"Section II \u00b7 21:13 left", "The journal stopped writing",
         "Section II \u00b7 21:13 left  \u00b7  The journal stopped writing", true},
    };
    pc::setClockStatus(theClock);
    for (const Case& c : cases) {
        clockText = c.clock;
        pc::setJournalWarning(c.warning);
        const pc::StatusView view = pc::statusNow();
        EXPECT_EQ(view.line, c.line);
        EXPECT_EQ(view.ticking, c.ticking) << c.line;
    }
    pc::setClockStatus(nullptr);
    pc::setJournalWarning("");
    EXPECT_EQ(pc::statusNow().line, "");
}

}  // namespace
