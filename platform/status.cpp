/*
 * Joins the clock's text, asked for anew on each call, and a stored warning into one line for the
 * hosts.
 */
#include "platform/status.h"

#include "platform/journal.h"

namespace pc {
namespace {

ClockStatus clockSource = nullptr;
std::string warning;
unsigned version = 0;
WaitingHook waitingHook = nullptr;

}  // namespace

void setClockStatus(ClockStatus source) {
    clockSource = source;
    ++version;
}

std::string clockStatus() { return clockSource == nullptr ? std::string() : clockSource(clockNow()); }

void setJournalWarning(const std::string& text) {
    // The same text again leaves the version alone, so no host redraws for it.
    if (text == warning) return;
    warning = text;
    ++version;
}

const std::string& journalWarning() { return warning; }

unsigned statusVersion() { return version; }

StatusView statusNow() {
    StatusView view;
    const std::string clock = clockStatus();
    view.line = clock;
    if (!warning.empty()) view.line += (clock.empty() ? "" : "  \u00b7  ") + warning;
    // The clock's text moves without a new version, so hosts must be told to keep looking.
    view.ticking = !clock.empty() || journalRecording();
    return view;
}

void whileWaiting() {
    if (waitingHook != nullptr) waitingHook();
}

void setWaitingHook(WaitingHook hook) { waitingHook = hook; }

}  // namespace pc
