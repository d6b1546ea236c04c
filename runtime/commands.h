// Every command of the run-time, for the course program.
#pragma once

#include "engine/clock.h"
#include "engine/condition.h"
#include "engine/numeric.h"
#include "engine/strings.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "frames/frames.h"
#include "graphics/glyph.h"
#include "graphics/pictures.h"
#include "graphics/primitives.h"
#include "runtime/startup.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/modes.h"
