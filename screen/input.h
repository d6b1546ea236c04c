// The response input commands on the prompt line, row 23: INPKEY takes one key,
// INPNUM a number within bounds, INPSTR a line of text. Each returns 0 when the
// response was taken or the negative code of a bound function key (the
// variable is then unchanged).
#pragma once

#include <cstdint>

namespace kv {

constexpr int kPromptRow = 23;
constexpr int kErrorColumn = 44;
constexpr int kInputLimit = 80;

extern char InputBuffer[kInputLimit + 1];

int INPKEY(const char* operands);  // mode,VAR,Y[,KEYVAR]
int INPNUM(const char* operands);  // digits,min,max,VAR,echo,fg,bg,Y
int INPSTR(const char* operands);  // SVAR,echo,fg,bg,fold,Y

void showInputError(const char* message, std::uint8_t attribute);
void clearPromptStart(std::uint8_t attribute, int count);

}  // namespace kv
