// The live clock beside the screen, on the real course: at every wait of a
// timed section it says what T and ENTER shows (the course's own count of the
// minutes left), it says the time is up exactly when the next entry closes the
// section, and it says nothing outside the timed sheets.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/live_clock.h"
#include "course/course.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/render.h"
#include "platform/status.h"
#include "platform/video.h"
#include "runtime/startup.h"
#include "support/test_support.h"

namespace {

// The course the build makes, beside the player.
std::string builtCourse() {
    const std::string player = KV_PLAYER;
    const std::string course = player.substr(0, player.rfind('/') + 1) + "KV12/KV12";
    return ::access((course + ".FRM").c_str(), R_OK) == 0 ? course : "";
}

// One wait for a key: the clock moved on by `seconds`, then `keys` typed.
struct Step {
    int seconds;
    std::string keys;
};

// What the student could see at a wait: the live clock, and the minutes the
// sheet shows on its time row ("TIME REMAINING:  22 MINUTES"), -1 for none.
struct Seen {
    std::string clock;
    int minutesShown;
};

// Plays `steps` at the course's waits for a key, noting at each what is seen.
class ClockHost final : public pc::Host {
  public:
    explicit ClockHost(std::vector<Step> steps) : steps_(std::move(steps)) {}
    std::vector<Seen> seen;

    void writeOutput(const char*, std::size_t) override {}
    void present() override {}
    void sleep(int) override {}
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int status) override { throw kvtest::ProgramEnded(status); }
    bool waitForKey() override {
        seen.push_back({pc::clockStatus(), minutesShown()});
        if (next_ == steps_.size()) return false;
        const Step& step = steps_[next_++];
        pc::advanceVirtualClock(static_cast<std::int64_t>(step.seconds) * 100);
        kvtest::typeKeys(step.keys);
        return true;
    }

  private:
    static int minutesShown() {
        pc::ScreenText text{};
        pc::renderText(text);
        const std::u32string row(text.cells[3], text.cells[3] + text.columns);
        const std::size_t at = row.find(U"TIME REMAINING:");
        if (at == std::u32string::npos) return -1;
        int minutes = -1;
        for (std::size_t column = at + 15; column < at + 20; ++column) {
            const char32_t ch = text.cells[3][column];
            if (ch >= U'0' && ch <= U'9') minutes = (minutes < 0 ? 0 : minutes * 10) + static_cast<int>(ch - U'0');
        }
        return minutes;
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// The minutes the course counts for what the live clock says: the minute in
// progress ("21:13 left" is the 22nd), never more than 30; 0 once time is up.
int courseMinutesOf(const std::string& clock) {
    if (clock == "Time is up: your next entry closes this section") return 0;
    const std::size_t dot = clock.find("\u00b7 ");
    const std::size_t colon = clock.find(':', dot);
    if (dot == std::string::npos || colon == std::string::npos) return -1;
    const int minutes = std::atoi(clock.c_str() + dot + 3);
    return minutes + 1 > 30 ? 30 : minutes + 1;
}

class LiveClock : public ::testing::Test {
  protected:
    void SetUp() override {
        course_ = builtCourse();
        if (course_.empty()) GTEST_SKIP() << "the course is not built";
    }
    // Runs the course on the virtual clock from `start` with `host`.
    void play(ClockHost& host, const pc::DateTime& start) {
        kvtest::freshRunTime();
        pc::useVirtualClock(start);
        pc::setHost(host);
        kvplay::installLiveClock();
        try {
            kv::startUp(course_.c_str(), course::courseMain);
        } catch (const kvtest::ProgramEnded&) {
        }
        pc::setClockStatus(nullptr);
        kvtest::freshRunTime();
    }
    std::string course_;
};

// Across noon, as the course's 12-hour clock counts it, to the minute where
// the time is up and the entry after it, which closes the section.
TEST_F(LiveClock, SaysWhatTAndEnterShowsAtEveryWaitOfATimedSection) {
    ClockHost host({
        {0, "2\r"},  // the main menu: the timed test
        {0, "T\r"},  // the time shown from here on, at every entry
        {61, " "},
        {466, " "},
        {733, " "},
        {539, " "},
        {1, " "},
        {30, " "},
        {29, " "},
        {1, " "},
        {0, " "},  // the time is up: this entry closes the section
    });
    play(host, pc::DateTime{2026, 12, 21, 11, 50, 0, 0});
    ASSERT_GE(host.seen.size(), 12u);
    EXPECT_EQ(host.seen[0].clock, "");  // the main menu
    EXPECT_EQ(host.seen[1].clock, "Section I \u00b7 30:00 left");
    const std::vector<std::string> expected = {
        "Section I \u00b7 30:00 left", "Section I \u00b7 28:59 left", "Section I \u00b7 21:13 left",
        "Section I \u00b7 9:00 left",  "Section I \u00b7 0:01 left",  "Section I \u00b7 0:00 left",
        "Section I \u00b7 0:00 left",  "Section I \u00b7 0:00 left",  "Time is up: your next entry closes this section",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Seen& seen = host.seen[2 + i];
        EXPECT_EQ(seen.clock, expected[i]) << "wait " << 2 + i;
        EXPECT_EQ(courseMinutesOf(seen.clock), seen.minutesShown) << "wait " << 2 + i << ": " << seen.clock;
    }
    EXPECT_EQ(host.seen[11].clock, "Section II \u00b7 30:00 left");
}

TEST_F(LiveClock, SaysNothingOutsideTheTimedTest) {
    ClockHost host({{0, "1\r"}, {0, "1\r"}, {5, ""}});  // practice: Section I, its first question
    play(host, pc::DateTime{2026, 12, 21, 9, 0, 0, 0});
    ASSERT_GE(host.seen.size(), 3u);
    for (const Seen& seen : host.seen) EXPECT_EQ(seen.clock, "");
}

}  // namespace
