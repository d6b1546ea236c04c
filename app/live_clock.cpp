#include "app/live_clock.h"

#include "platform/status.h"

namespace kvplay {

// Being written: until then no timed section is reported.
std::string liveClockText(const pc::DateTime&) { return {}; }

void installLiveClock() { pc::setClockStatus(liveClockText); }

}  // namespace kvplay
