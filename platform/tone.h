// The PC speaker's tones as sound: a square wave whose pitch follows the
// half-period and whose length follows the number of cycles.
#pragma once

#include <cstdint>

namespace pc {

struct ToneShape {
    int hertz;
    int milliseconds;
};

// The sound of speakerTone(halfPeriod, cycles): the beep (50, 1000) is a short
// 880 Hz tone, the click (1350, 5) a tick of a few hundredths of a second.
ToneShape toneShape(int halfPeriod, int cycles);

// Samples at `sampleRate` that the tone lasts.
int toneSampleCount(const ToneShape& tone, int sampleRate);

// Samples `first` to `first + count - 1` of the tone's square wave: each
// cycle a half with the speaker off (negative), then a half with it on.
void squareWave(const ToneShape& tone, int sampleRate, std::int64_t first, std::int16_t* out, int count);

}  // namespace pc
