/*
 * Key bytes enter through getKey, which echoes them to standard output or clicks, as keyMode asks.
 * An extended key arrives as a zero byte and then a scan code; translateFunctionKey reads that
 * second byte itself and matches it against FunctionKeyTable, whose F1 to F10 codes FUNKEY sets. A
 * match on a table slot saves CurrentPosition on the Position Stack before the slot's own position
 * replaces it.
 */
#include "screen/keyboard.h"

#include "engine/messages.h"
#include "engine/numbers.h"
#include "engine/session.h"
#include "engine/settings.h"
#include "engine/tokens.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "screen/screen_state.h"

namespace kv {
namespace {

constexpr int kScanCodeOfF1 = 59;

// The key as the comparisons see it: the byte sign-extended.
int signedKey(std::uint8_t key) { return static_cast<signed char>(key); }

// Slots 1 to 10, 11 and 12 push the current position and load their own.
int takeSlot(int slot, int code) {
    // Save first, as the next line overwrites CurrentPosition.
    pushPosition(CurrentPosition);
    CurrentPosition = FunctionKeyTable[slot].position;
    return code;
}

}  // namespace

std::uint8_t getKey() {
    const int read = pc::readKey();
    if (read < 0) {
        // No key will ever come: end the run as ENDRUN would.
        endRun(pc::kExitInputEnded);
    }
    const auto key = static_cast<std::uint8_t>(read);
    if (settings.keyMode == 'L') {
        // Standard output is a text stream: a line feed goes out as CR LF.
        if (key == '\n')
            pc::writeStandardOutput("\r\n", 2);
        else
            pc::writeStandardOutput(reinterpret_cast<const char*>(&key), 1);
    } else if (settings.keyMode == 'D') {
        click();
    }
    return key;
}

int keyAvailable() { return pc::keyAvailable(); }

void discardPendingKeys() {
    // An extended key is two bytes, so its scan code goes with the zero; left behind, it would be
    // read as an ordinary key.
    while (keyAvailable() != 0)
        if (getKey() == 0) getKey();
}

int translateFunctionKey(std::uint8_t key) {
    if (key != 0) {
        // A zero byte never gets here, so an unbound slot 0, whose code is 0, matches no key.
        if (signedKey(key) == FunctionKeyTable[0].code) return takeSlot(0, kCodeSlotZero);
        return signedKey(key);
    }
    const int scan = signedKey(getKey());
    for (int slot = 1; slot <= 10; ++slot)
        if (scan == FunctionKeyTable[slot].code) return takeSlot(slot, -slot);
    // Unlike the table slots, these two keys replace CurrentPosition without pushing it.
    if (scan == settings.scanCodeEleven) {
        CurrentPosition = PositionEleven;
        return kCodeEleven;
    }
    if (scan == settings.scanCodeTwelve) {
        CurrentPosition = PositionTwelve;
        return kCodeTwelve;
    }
    if (scan == FunctionKeyTable[11].code) return takeSlot(11, kCodeSlotEleven);
    if (scan == FunctionKeyTable[12].code) return takeSlot(12, kCodeSlotTwelve);
    return scan;
}

void clearPositionStack() { positionStackDepth = 0; }

void pushPosition(std::int32_t value) {
    // The eleventh push empties the whole stack and drops its own value too.
    if (positionStackDepth >= kPositionStackSize) {
        printMessage("\nERROR, Position Stack Overflow has occurred");
        positionStackDepth = 0;
        return;
    }
    PositionStack[positionStackDepth++] = value;
}

void FUNKEY(const char* operands) {
    setOperands(operands);
    const char* name = tokenText(0);
    if (name[0] != 'F') return;
    bool sawDigit = false;
    const int n = convertNumber(name + 1, sawDigit);
    if (!sawDigit || n < 1 || n > 10) return;
    // F3 gives 59 - 1 + 3 = 61; the slot's position stays as it was.
    FunctionKeyTable[n].code = static_cast<std::int16_t>(kScanCodeOfF1 - 1 + n);
}

void speakerTone(int halfPeriod, int cycles) { pc::speakerTone(halfPeriod, cycles); }

void beep() { speakerTone(50, 1000); }

void click() { speakerTone(1350, 5); }

}  // namespace kv
