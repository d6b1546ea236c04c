// The screen before the course when an unfinished session is kept: when it
// was played, where it stopped, and the keys to go on with it, to start afresh
// or to quit. Drawn on the emulated PC's text screen, so that it looks the same
// in every host that shows one; its keys are not the course's (no journal
// keeps them).
#pragma once

#include "app/session_summary.h"
#include "platform/journal.h"

namespace kvplay {

enum class OfferAnswer { GoOn, StartAfresh, Quit };

// Shows the offer for the session `check` describes and waits for its key.
// `now` is the clock as the offer is shown (the pause lasts until then).
OfferAnswer offerSession(const pc::JournalCheck& check, const SessionSummary& summary, const pc::DateTime& now);

}  // namespace kvplay
