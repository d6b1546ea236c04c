/*
 * Forwards tones to the host, dropping any with a zero or negative argument.
 */
#include "platform/speaker.h"

#include "platform/host.h"

namespace pc {

void speakerTone(int halfPeriod, int cycles) {
    if (halfPeriod > 0 && cycles > 0) host().tone(halfPeriod, cycles);
}

}  // namespace pc
