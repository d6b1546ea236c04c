// The time left of a timed section, shown beside the PC's screen and moving by
// itself (pc::clockStatus): worked out from the run's own state by the same
// rule the course uses when it shows the time, so the two never disagree.
#pragma once

#include <string>

#include "platform/clock.h"

namespace kvplay {

// The text at `now`: "Section II · 21:13 left", "Time is up: your next entry
// closes this section", or "" when no timed section is on the screen.
std::string liveClockText(const pc::DateTime& now);

// Makes liveClockText the platform's clock status.
void installLiveClock();

}  // namespace kvplay
