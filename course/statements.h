// The course's own control statements, over the run-time's commands. Each hands
// its operand string to the tokenizer first, as every statement does.
#pragma once

#include "runtime/commands.h"

namespace course {

using namespace kv;

// IFTEST whose first token is a label: true when the jump is to be taken.
inline bool jumpIf(const char* operands) { return IFTEST(0, operands) == 1; }
// IFTEST whose first token is a procedure: true when it is to be called.
inline bool callIf(const char* operands) { return IFTEST(1, operands) == 1; }
// IFTEST without a label: a conditional block.
inline bool test(const char* operands) { return IFTEST(2, operands) == 1; }

// Multi-way jump or call: the value k of token 0 when it is 1 to the number of
// labels or procedures that follow it, else 0 (go on with the next statement).
int choice(const char* operands);

// After every input statement: on a function key's negative code the Position
// Stack is emptied, F10 calls QUIT and F4 calls NXTSEC.
void dispatch(int result);

// The course's declarations pass the table sizes they expect.
constexpr int kMaxSyms = kv::MAXSYMS;
constexpr int kStrSize = kv::STRSIZE;

}  // namespace course
