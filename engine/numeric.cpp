#include "engine/numeric.h"

#include <cstring>

#include "engine/messages.h"
#include "engine/numbers.h"
#include "engine/symbols.h"
#include "engine/tokens.h"

namespace kv {

std::int32_t LongStack[kLongStackSize];
std::int16_t longStackDepth;

namespace {

// Signed 32-bit arithmetic that wraps, as the original machine's did.
std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::int32_t add(std::int32_t a, std::int32_t b) { return wrap(std::uint32_t(a) + std::uint32_t(b)); }
std::int32_t subtract(std::int32_t a, std::int32_t b) { return wrap(std::uint32_t(a) - std::uint32_t(b)); }
std::int32_t multiply(std::int32_t a, std::int32_t b) { return wrap(std::uint32_t(a) * std::uint32_t(b)); }

// The one quotient that overflows: the most negative value divided by -1 wraps
// back to itself, with remainder 0.
std::int32_t divide(std::int32_t a, std::int32_t b) { return b == -1 ? subtract(0, a) : a / b; }
std::int32_t remainder(std::int32_t a, std::int32_t b) { return b == -1 ? 0 : a % b; }

std::int32_t topOfStack() { return longStackDepth > 0 ? LongStack[longStackDepth - 1] : 0; }

template <typename Step>
void forEachVariable(int first, Step step) {
    for (int i = first; i < kMaxTokens && tokenPresent(i); ++i) step(findSymbol(tokenText(i)));
}

// An item's first character alone decides what it is.
bool startsNumberItem(char c) { return c >= '0' && c <= '9'; }
bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '%'; }

// Every name among the items from token `first` on, looked up for its
// not-found line alone: a statement that gives up still reports each
// undeclared name it was given, not only the first.
void lookUpItems(int first) {
    for (int i = first; i < kMaxTokens && tokenPresent(i); ++i) {
        const char c = tokenText(i)[0];
        if (!startsNumberItem(c) && !isOperator(c)) findSymbol(tokenText(i));
    }
}

}  // namespace

void pushLong(std::int32_t value) {
    if (longStackDepth >= kLongStackSize) {
        printMessage("\nERROR, Long Stack Overflow has occurred");
        longStackDepth = 0;
        return;
    }
    LongStack[longStackDepth++] = value;
}

std::int32_t popLong() {
    if (longStackDepth <= 0) return 0;
    return LongStack[--longStackDepth];
}

void COMPUT(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    if (!isNumeric(target)) {
        // Reported by the lookup, or a string variable: nothing to compute
        // into, but the items' names are still looked up.
        lookUpItems(1);
        return;
    }
    longStackDepth = 0;
    for (int i = 1; i < kMaxTokens && tokenPresent(i); ++i) {
        const char* item = tokenText(i);
        const char first = item[0];
        if (startsNumberItem(first)) {
            pushLong(convertNumber(item));
            continue;
        }
        if (!isOperator(first)) {
            pushLong(numericValue(findSymbol(item)));
            continue;
        }
        const std::int32_t b = popLong();
        const std::int32_t a = popLong();
        if ((first == '/' || first == '%') && b == 0) {
            printMessage("\nCOMPUT ERROR, division by zero, %s", tokenText(0));
            lookUpItems(i + 1);
            return;
        }
        switch (first) {
            case '+': pushLong(add(a, b)); break;
            case '-': pushLong(subtract(a, b)); break;
            case '*': pushLong(multiply(a, b)); break;
            case '/': pushLong(divide(a, b)); break;
            default: pushLong(remainder(a, b)); break;
        }
    }
    const std::int32_t result = topOfStack();
    const SymbolEntry& entry = SymbolTable[target];
    if (result < entry.min || result > entry.max) {
        printMessage("\nCOMPUT ERROR, illegal value, %s =%ld", tokenText(0), static_cast<long>(result));
        return;
    }
    setNumericValue(target, result);
}

void SETNUM(const char* operands) {
    setOperands(operands);
    const std::int32_t value = tokenValue(0);
    forEachVariable(1, [value](int index) { setNumericValue(index, value); });
}

void INCNUM(const char* operands) {
    setOperands(operands);
    forEachVariable(0, [](int index) { setNumericValue(index, add(numericValue(index), 1)); });
}

void DECNUM(const char* operands) {
    setOperands(operands);
    forEachVariable(0, [](int index) { setNumericValue(index, subtract(numericValue(index), 1)); });
}

void STRNUM(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    const int source = findSymbol(tokenText(1));
    setNumericValue(target, convertNumber(stringText(source)));
}

void NUMSTR(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    const int source = findSymbol(tokenText(1));
    if (!isString(target)) return;

    char digits[kDecimalLength + 1];
    int length = formatDecimal(numericValue(source), digits);

    // A text longer than the variable keeps its first characters, as GETFRM does.
    const int capacity = stringCapacity(target);
    if (length > capacity) length = capacity;
    char* slot = stringSlot(target);
    std::memcpy(slot, digits, static_cast<std::size_t>(length));
    slot[length] = '\0';
}

}  // namespace kv
