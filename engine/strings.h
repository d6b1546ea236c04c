// String commands: SETSTR joins items, SUBSTR copies positions of one slot into
// another, OVLSTR writes characters into a slot at a position. Positions are
// 1-based and used as signed 16-bit numbers.
#pragma once

namespace kv {

void SETSTR(const char* operands);
void SUBSTR(const char* operands);
void OVLSTR(const char* operands);

}  // namespace kv
