/*
 * Bounds a multi-way choice by counting the tokens present after the first, and turns negative
 * input codes into function-key calls, letting other results pass.
 */
#include "course/statements.h"

#include "course/course.h"

namespace course {

int choice(const char* operands) {
    setOperands(operands);
    int targets = 0;
    while (tokenPresent(targets + 1)) ++targets;
    const std::int32_t k = tokenValue(0);
    return k >= 1 && k <= targets ? static_cast<int>(k) : 0;
}

void dispatch(int result) {
    if (result >= 0) return;
    clearPositionStack();
    if (result == -10)
        QUIT();
    else if (result == -4)
        NXTSEC();
}

}  // namespace course
