// The PC speaker, driven by hand: the host turns each tone into sound or not.
#pragma once

namespace pc {

// A square wave of `cycles` periods of two halves of `halfPeriod` loop rounds.
void speakerTone(int halfPeriod, int cycles);

}  // namespace pc
