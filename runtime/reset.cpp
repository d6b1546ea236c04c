/*
 * Clears the run-time's shared tables in place, one group after another. It also drops the run
 * ending, the settings and the attached frame files, so runCourse calls it first and sets those
 * three up afterwards; the other order would lose them.
 */
#include "runtime/reset.h"

#include <cstring>

#include "engine/clock.h"
#include "engine/numeric.h"
#include "engine/session.h"
#include "engine/settings.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "frames/frames.h"
#include "graphics/pictures.h"
#include "screen/input.h"
#include "screen/screen_state.h"

namespace kv {

void resetRunTime() {
    std::memset(OperandBuffer, 0, sizeof OperandBuffer);
    std::memset(TokenTable, 0, sizeof TokenTable);
    resetSymbols();
    std::memset(LongStack, 0, sizeof LongStack);
    longStackDepth = 0;
    clockReading = ClockReading{};
    closeFrameFiles();
    std::memset(FrameBuffer, 0, sizeof FrameBuffer);
    std::memset(InputBuffer, 0, sizeof InputBuffer);
    resetScreenState();
    std::memset(PositionStack, 0, sizeof PositionStack);
    resetPictures();
    settings = SettingsRecord{};
    setRunEnding(nullptr);
}

}  // namespace kv
