/*
 * Paints one text screen that offers an unfinished session back, then blocks until a key settles
 * the matter. offerSession calls draw once, which places its strings through put, and then loops
 * on pc::readKey. A key without a meaning here is swallowed and nothing is redrawn, so the times
 * on the screen stay those of the first painting.
 */
#include "app/offer_screen.h"

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kTextMode = 3;
constexpr std::uint8_t kPlain = 0x07, kBright = 0x0F, kKeys = 0x0E;
constexpr int kEnter = 13, kColumns = 80;

void put(int row, int column, const std::string& text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) < kColumns; ++i) {
        pc::setCursorPosition(row, column + static_cast<int>(i));
        pc::writeCharacter(static_cast<std::uint8_t>(text[i]), attribute, 1);
    }
}

void centre(int row, const std::string& text, std::uint8_t attribute) {
    // The title on row 3 has 27 characters and so starts at column (80 - 27) / 2 = 26.
    put(row, (kColumns - static_cast<int>(text.size())) / 2, text, attribute);
}

void draw(const pc::JournalCheck& check, const SessionSummary& summary, const pc::DateTime& now) {
    pc::setVideoMode(kTextMode);
    pc::setCursorShape(0x20, 0);  // hidden
    centre(3, "You have an unfinished test", kBright);
    const std::string played = describeTime(check.started) + " to " + describeClock(check.stopped);
    put(6, 8, "Played:", kPlain);
    put(6, 24, played, kPlain);
    put(8, 8, "Stopped in:", kPlain);
    put(8, 24, describePlace(summary), kPlain);
    put(10, 8, "Answers:", kPlain);
    put(10, 24, std::to_string(summary.answers) + " marked", kPlain);
    // The day too when the pause crossed one.
    const bool sameDay =
        check.stopped.year == now.year && check.stopped.month == now.month && check.stopped.day == now.day;
    put(12, 8,
        "Its clock was paused from " + (sameDay ? describeClock(check.stopped) : describeTime(check.stopped)) + " to " +
            (sameDay ? describeClock(now) : describeTime(now)) + ":",
        kPlain);
    put(13, 8, "the time while no player ran does not count.", kPlain);
    put(16, 12, "ENTER", kKeys);
    put(16, 24, "go on with it", kPlain);
    put(18, 12, "N", kKeys);
    put(18, 24, "start afresh (this one is kept aside)", kPlain);
    put(20, 12, "F10", kKeys);
    put(20, 24, "quit", kPlain);
}

}  // namespace

OfferAnswer offerSession(const pc::JournalCheck& check, const SessionSummary& summary, const pc::DateTime& now) {
    draw(check, summary, now);
    for (;;) {
        const int key = pc::readKey();
        // A negative result counts as quitting, so the loop does not go on asking.
        if (key < 0) return OfferAnswer::Quit;
        if (key == kEnter) return OfferAnswer::GoOn;
        if (key == 'n' || key == 'N') return OfferAnswer::StartAfresh;
        // An extended key comes as 0 and then its scan code. The code is read here even when it is
        // not F10's: left behind, a scan code of 78 would be taken for 'N' on the next turn.
        if (key == 0 && pc::readKey() == pc::kScanF10) return OfferAnswer::Quit;
    }
}

}  // namespace kvplay
