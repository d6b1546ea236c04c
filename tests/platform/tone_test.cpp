// The speaker's tones as sound, as the window and the page play them.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/tone.h"

namespace {

TEST(Tone, TheBeepIsAShortMidToneAndTheClickATick) {
    const pc::ToneShape beep = pc::toneShape(50, 1000), click = pc::toneShape(1350, 5);
    EXPECT_GE(beep.hertz, 800);
    EXPECT_LE(beep.hertz, 900);
    EXPECT_GE(beep.milliseconds, 100);
    EXPECT_LE(beep.milliseconds, 250);
    EXPECT_GE(click.milliseconds, 1);
    EXPECT_LE(click.milliseconds, 30);
    EXPECT_LT(click.hertz, beep.hertz);  // a longer half-period is a lower pitch
}

TEST(Tone, ExtremeLoopCountsStayWithinHearingAndTwoSeconds) {
    EXPECT_LE(pc::toneShape(1, 1).hertz, 10'000);
    EXPECT_GE(pc::toneShape(32767, 1).hertz, 20);
    EXPECT_EQ(pc::toneShape(32767, 32767).milliseconds, 2'000);
    EXPECT_EQ(pc::toneShape(50, 0).milliseconds, 0);
    EXPECT_EQ(pc::toneShape(0, 1000).milliseconds, pc::toneShape(1, 1000).milliseconds);
}

TEST(Tone, EachCycleIsAHalfOffThenAHalfOn) {
    const pc::ToneShape tone{1000, 2};
    EXPECT_EQ(pc::toneSampleCount(tone, 8000), 16);
    std::int16_t wave[12];
    pc::squareWave(tone, 8000, 4, wave, 12);  // from the middle of the first cycle
    for (int i = 0; i < 12; ++i) EXPECT_EQ(wave[i] > 0, (4 + i) % 8 >= 4) << i;
    EXPECT_EQ(wave[0], -wave[4]);
}

}  // namespace
