// DISPLY: one literal, string variable, frame or frame part on the screen at a
// row and column, in colours, along the row (with highlighted spans) or down
// the column.
#pragma once

namespace kv {

void DISPLY(const char* operands);

}  // namespace kv
