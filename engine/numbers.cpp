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

}  // namespace kv
