#include "platform/tone.h"

#include <algorithm>

namespace pc {
namespace {

// Loop rounds a second that give the pitch: the beep's half-period of 50
// sounds at 880 Hz, near what the PCs of the course's day made of it.
constexpr std::int64_t kPitchRoundsPerSecond = 88'000;
// Loop rounds a second that give the length. At the pitch's speed the beep's
// 1000 cycles would last over a second; this keeps it the brief PC beep
// (0.15 s) and makes the click a tick of 0.02 s.
constexpr std::int64_t kLengthRoundsPerSecond = 666'667;

constexpr int kLowestHertz = 20;
constexpr int kHighestHertz = 10'000;
constexpr std::int64_t kLongestMilliseconds = 2'000;  // no tone holds the run up for long
constexpr std::int16_t kAmplitude = 6'000;            // well below full scale: a beep, not a blast

}  // namespace

ToneShape toneShape(int halfPeriod, int cycles) {
    halfPeriod = std::max(halfPeriod, 1);
    cycles = std::max(cycles, 0);
    const std::int64_t hertz = kPitchRoundsPerSecond / (2 * static_cast<std::int64_t>(halfPeriod));
    const std::int64_t rounds = 2 * static_cast<std::int64_t>(halfPeriod) * cycles;
    const std::int64_t milliseconds = (rounds * 1000 + kLengthRoundsPerSecond / 2) / kLengthRoundsPerSecond;
    return {static_cast<int>(std::clamp<std::int64_t>(hertz, kLowestHertz, kHighestHertz)),
            static_cast<int>(std::clamp<std::int64_t>(milliseconds, cycles > 0 ? 1 : 0, kLongestMilliseconds))};
}

int toneSampleCount(const ToneShape& tone, int sampleRate) {
    return static_cast<int>(static_cast<std::int64_t>(tone.milliseconds) * sampleRate / 1000);
}

void squareWave(const ToneShape& tone, int sampleRate, std::int64_t first, std::int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const std::int64_t halves = (first + i) * 2 * tone.hertz / sampleRate;
        out[i] = halves % 2 == 0 ? static_cast<std::int16_t>(-kAmplitude) : kAmplitude;
    }
}

}  // namespace pc
