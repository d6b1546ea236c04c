// State of the screen and keyboard commands that start-up sets.
#pragma once

#include <cstdint>

namespace kv {

// 'T' text, 'M' 320 x 200, 'H' 640 x 200, 'E' the EGA modes.
extern char ModeLetter;
// Numerator and denominator CIRCLE scales its vertical radius by; 0 until set.
extern std::int16_t CircleAspect[2];
// The input commands show the cursor as scan lines 7 to this one.
extern int inputCursorEndLine;

constexpr int kFunctionKeySlots = 13;
struct FunctionKeySlot {
    std::int16_t code;  // 0: unbound
    std::int32_t position;
};
extern FunctionKeySlot FunctionKeyTable[kFunctionKeySlots];
extern std::int32_t CurrentPosition, PositionEleven, PositionTwelve;

constexpr int kPositionStackSize = 10;
extern std::int32_t PositionStack[kPositionStackSize];
extern std::int16_t positionStackDepth;

// Text mode letter, cursor end line 7, no key bound, Position Stack empty.
void resetScreenState();

}  // namespace kv
