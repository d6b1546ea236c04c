// Keys as the course's input commands take them: every key through getKey
// (logged or clicked by keyMode), bound function keys turned into negative
// codes with the Position Stack, and the speaker's beep and click.
#pragma once

#include <cstdint>

namespace kv {

// Codes translateFunctionKey returns for the keys that are not slots 1 to 10.
constexpr int kCodeSlotZero = -27;
constexpr int kCodeEleven = -11;
constexpr int kCodeTwelve = -12;
constexpr int kCodeSlotEleven = -73;
constexpr int kCodeSlotTwelve = -81;

// The next key byte; when input has ended for good, the run ends as ENDRUN
// would, with the exit status for ended input.
std::uint8_t getKey();
int keyAvailable();
void discardPendingKeys();

// `key` is the byte getKey just gave; an extended key's scan code is read here.
int translateFunctionKey(std::uint8_t key);

void pushPosition(std::int32_t value);
// The course empties the stack after every negative input result.
void clearPositionStack();

// The binding statement: `F10,QUIT` binds F10 (slot 10 to scan code 68). The
// label is the course's; a first token that names no key F1 to F10 binds
// nothing.
void FUNKEY(const char* operands);

void speakerTone(int halfPeriod, int cycles);
void beep();   // every refused key, and the course's beep statement
void click();  // after every key in key mode 'D'

}  // namespace kv
