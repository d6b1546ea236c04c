/*
 * Holds the state the screen and keyboard commands share. The reset leaves old PositionStack
 * entries in place, since only those below positionStackDepth count.
 */
#include "screen/screen_state.h"

#include <cstring>

namespace kv {

char ModeLetter = 'T';
std::int16_t CircleAspect[2];
int inputCursorEndLine = 7;
FunctionKeySlot FunctionKeyTable[kFunctionKeySlots];
std::int32_t CurrentPosition, PositionEleven, PositionTwelve;
std::int32_t PositionStack[kPositionStackSize];
std::int16_t positionStackDepth;

void resetScreenState() {
    ModeLetter = 'T';
    CircleAspect[0] = CircleAspect[1] = 0;
    inputCursorEndLine = 7;
    std::memset(FunctionKeyTable, 0, sizeof FunctionKeyTable);
    CurrentPosition = PositionEleven = PositionTwelve = 0;
    positionStackDepth = 0;
}

}  // namespace kv
