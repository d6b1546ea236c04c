#include "platform/status.h"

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
    if (text == warning) return;
    warning = text;
    ++version;
}

const std::string& journalWarning() { return warning; }

unsigned statusVersion() { return version; }

void whileWaiting() {
    if (waitingHook != nullptr) waitingHook();
}

void setWaitingHook(WaitingHook hook) { waitingHook = hook; }

}  // namespace pc
