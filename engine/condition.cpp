#include "engine/condition.h"

#include <cstring>

#include "engine/numbers.h"
#include "engine/symbols.h"
#include "engine/tokens.h"

namespace kv {
namespace {

constexpr int kTextLimit = 79;  // compared texts live in buffers of 80 bytes

enum class Kind { Number, Text };

struct Operand {
    Kind kind;
    std::int32_t number;
    char text[kTextLimit + 1];
};

void setText(Operand& operand, const char* text, std::size_t length) {
    if (length > kTextLimit) length = kTextLimit;
    std::memcpy(operand.text, text, length);
    operand.text[length] = '\0';
}

// What a comparison needs of an operand: the left one's own form, and of the
// right one the form of the left one.
enum class Need { Own, Text, Number };

// Reads a token by its first character: a quoted text, a variable (its text or
// its value), or a number. The other form is made only when it is needed, so
// that a right operand of the other kind than the left one still compares
// sensibly: a text as the number it spells, a number as the text it is written
// with.
void readOperand(int i, Need need, Operand& operand) {
    const char* token = tokenText(i);
    if (token[0] == '"') {
        std::size_t length = std::strlen(token);
        setText(operand, token + 1, length >= 2 ? length - 2 : 0);
        operand.kind = Kind::Text;
        if (need == Need::Number) operand.number = convertNumber(operand.text);
    } else if (!startsNumber(token[0])) {
        const int index = findSymbol(token);
        if (isString(index)) {
            const char* text = stringText(index);
            setText(operand, text, std::strlen(text));
            operand.kind = Kind::Text;
            if (need == Need::Number) operand.number = convertNumber(operand.text);
        } else {
            operand.kind = Kind::Number;
            operand.number = numericValue(index);
            if (need == Need::Text) formatDecimal(operand.number, operand.text);
        }
    } else {
        operand.kind = Kind::Number;
        operand.number = tokenValue(i);
        if (need == Need::Text) setText(operand, token, std::strlen(token));
    }
}

// -1, 0 or 1 as left is below, equal to or above right.
int order(const Operand& left, const Operand& right) {
    if (left.kind == Kind::Text) {
        // strcmp orders by unsigned bytes, a prefix below the longer text.
        int c = std::strcmp(left.text, right.text);
        return (c > 0) - (c < 0);
    }
    return (left.number > right.number) - (left.number < right.number);
}

int evaluateCondition(int k) {
    Operand left, right;
    readOperand(k, Need::Own, left);
    if (!tokenPresent(k + 2)) return 0;
    readOperand(k + 2, left.kind == Kind::Text ? Need::Text : Need::Number, right);
    const char* op = tokenText(k + 1);
    const int c = order(left, right);
    // The operator is one of "=", ">", "<", ">=", "<=" and "!=", exactly.
    if (op[0] == '\0' || (op[1] != '\0' && (op[1] != '=' || op[2] != '\0'))) return 0;
    const bool withEquals = op[1] == '=';
    switch (op[0]) {
        case '=': return !withEquals && c == 0;
        case '>': return withEquals ? c >= 0 : c > 0;
        case '<': return withEquals ? c <= 0 : c < 0;
        case '!': return withEquals && c != 0;
        default: return 0;
    }
}

}  // namespace

int IFTEST(int mode) {
    const int first = mode == 2 ? 0 : 1;
    int result = 0;
    for (int k = first; k < kMaxTokens && tokenPresent(k); k += 4) {
        const int value = evaluateCondition(k);
        if (k == first)
            result = value;
        else if (tokenText(k - 1)[0] == '|')
            result = result | value;
        else
            result = result & value;
    }
    return result;
}

int IFTEST(int mode, const char* operands) {
    setOperands(operands);
    return IFTEST(mode);
}

}  // namespace kv
