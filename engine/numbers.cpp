#include "engine/numbers.h"

namespace kv {
namespace {

// Unsigned arithmetic gives the wrap of the original machine without undefined
// behaviour; the caller narrows to the width it needs.
template <typename Unsigned>
Unsigned scanDecimal(const char* text, bool& sawDigit) {
    sawDigit = false;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    } else if (*text == '+') {
        ++text;
    }
    Unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(*text - '0'));
        sawDigit = true;
    }
    return negative ? static_cast<Unsigned>(0u - value) : value;
}

}  // namespace

std::int32_t convertNumber(const char* text, bool& sawDigit) {
    return static_cast<std::int32_t>(scanDecimal<std::uint32_t>(text, sawDigit));
}

std::int32_t convertNumber(const char* text) {
    bool sawDigit;
    return convertNumber(text, sawDigit);
}

std::int16_t convertNumber16(const char* text) {
    bool sawDigit;
    return static_cast<std::int16_t>(scanDecimal<std::uint16_t>(text, sawDigit));
}

int formatDecimal(std::int32_t value, char* text) {
    // Digits from the least significant one; the magnitude is unsigned so that
    // the most negative value has one too.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char reversed[kDecimalLength];
    int digits = 0;
    do {
        reversed[digits++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (value < 0) text[length++] = '-';
    while (digits > 0) text[length++] = reversed[--digits];
    text[length] = '\0';
    return length;
}

}  // namespace kv
