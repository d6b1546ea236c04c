// Numeric commands: COMPUT evaluates a postfix expression on the Long Stack with
// a range check; the others assign, count and convert without one.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kLongStackSize = 10;
extern std::int32_t LongStack[kLongStackSize];
extern std::int16_t longStackDepth;

void pushLong(std::int32_t value);
std::int32_t popLong();  // an empty stack gives 0 and stays empty

void COMPUT(const char* operands);
void SETNUM(const char* operands);
void INCNUM(const char* operands);
void DECNUM(const char* operands);
void STRNUM(const char* operands);
void NUMSTR(const char* operands);

}  // namespace kv
