// Decimal text to number, the one rule used for tokens, settings fields, index
// entries and subscripts: blanks and tabs skipped, one optional sign, digits up
// to the first other character, no digits give 0. Arithmetic wraps.
#pragma once

#include <cstdint>

namespace kv {

std::int32_t convertNumber(const char* text);
std::int16_t convertNumber16(const char* text);

// The same scan, also telling whether any digit was found.
std::int32_t convertNumber(const char* text, bool& sawDigit);

// Number to decimal text: a '-' for negative values, no leading zeros, the
// most negative value too. Writes at most kDecimalLength characters and a NUL
// (text has room for kDecimalLength + 1);
// returns the count of characters.
constexpr int kDecimalLength = 11;
int formatDecimal(std::int32_t value, char* text);

// A character that starts a number rather than a name: its code, taken as a
// signed byte, is at most that of '9' (digits, signs, blanks, quotes, NUL, and
// every code of 128 or more).
inline bool startsNumber(char first) { return static_cast<signed char>(first) <= '9'; }

}  // namespace kv
