// IFTEST: comparisons joined by & and |, left to right without precedence.
#pragma once

namespace kv {

// Mode 2: the conditions start at token 0. Any other mode: token 0 is the
// course's label and the conditions start at token 1. Returns 1 or 0.
// A condition whose operator is none of the six, or that lacks its right
// operand, counts 0; an operand string without any condition gives 0.
int IFTEST(int mode);
int IFTEST(int mode, const char* operands);

}  // namespace kv
