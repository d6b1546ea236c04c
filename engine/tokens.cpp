/*
 * Cuts a command's operand string into tokens inside one shared buffer and turns a token into
 * text, a number or a string when a command asks for it. A command calls setOperands first,
 * because the accessors see only the string copied last. Pointers from tokenText lead into that
 * buffer, so the next setOperands changes what they show.
 */
#include "engine/tokens.h"

#include <cstring>

#include "engine/numbers.h"
#include "engine/symbols.h"

namespace kv {

char OperandBuffer[kOperandBufferSize];
std::int16_t TokenTable[kMaxTokens];

namespace {
char emptyToken[1] = {'\0'};
}

void setOperands(const char* text) {
    std::size_t length = strnlen(text, kOperandLimit);
    std::memcpy(OperandBuffer, text, length);
    OperandBuffer[length] = '\0';

    for (std::int16_t& entry : TokenTable) entry = -1;
    // An empty string has no token at all, while A followed by a comma has two, the second present
    // but empty.
    if (length == 0) return;
    TokenTable[0] = 0;

    bool inQuote = false;
    int next = 1;
    for (std::size_t at = 0; at < length; ++at) {
        char c = OperandBuffer[at];
        if (c == '"') {
            inQuote = !inQuote;
        } else if (c == ',' && !inQuote) {
            OperandBuffer[at] = '\0';
            // The comma is already a NUL here, so the last token still ends.
            if (next == kMaxTokens) return;  // the rest of the string is ignored
            TokenTable[next++] = static_cast<std::int16_t>(at + 1);
        }
    }
}

bool tokenPresent(int i) { return i >= 0 && i < kMaxTokens && TokenTable[i] >= 0; }

char* tokenText(int i) { return tokenPresent(i) ? OperandBuffer + TokenTable[i] : emptyToken; }

std::int32_t tokenValue(int i) {
    if (!tokenPresent(i)) return 0;
    const char* text = tokenText(i);
    if (startsNumber(text[0])) return convertNumber(text);
    return numericValue(findSymbol(text));
}

void tokenString(int i, char* destination, std::size_t size) {
    if (size == 0) return;
    destination[0] = '\0';
    if (!tokenPresent(i)) return;
    const char* text = tokenText(i);
    const char* from;
    std::size_t length;
    if (text[0] == '"') {
        // Everything after the opening quote but the token's last character.
        length = std::strlen(text);
        from = text + 1;
        // The token "AB" has length 4 and gives 2 characters; a lone quote gives none instead of
        // wrapping below zero.
        length = length >= 2 ? length - 2 : 0;
    } else {
        from = stringText(findSymbol(text));
        length = std::strlen(from);
    }
    if (length > size - 1) length = size - 1;
    std::memcpy(destination, from, length);
    destination[length] = '\0';
}

}  // namespace kv
