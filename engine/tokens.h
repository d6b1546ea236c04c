// The current statement's operand string, split in place at commas outside
// double quotes, and the accessors the commands read their arguments with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

constexpr int kOperandLimit = 155;  // characters per operand string
constexpr int kOperandBufferSize = kOperandLimit + 1;
constexpr int kMaxTokens = 30;

extern char OperandBuffer[kOperandBufferSize];
extern std::int16_t TokenTable[kMaxTokens];  // offset of each token, -1 when absent

// Tokenise an operand string. A longer string than the buffer holds is cut at
// its 155th character; separators after the 30th token are not split, so the
// 30th token ends at the next comma and the rest of the string is ignored.
// A statement runs many times: its tokenised form, and the variables its
// tokens name, are kept from its first run (see tokens.cpp).
void setOperands(const char* text);

// A command that writes into the OperandBuffer (the declarations cut names at
// their '[') says so, so that nothing kept from the statement's earlier runs
// is used for what is now another text.
void operandsChanged();

// The variable that a token of the current statement resolved to, kept for its
// next runs: the lookup asks for the slot of a reference (nullptr for a text
// that is not a token of a kept statement), reads it while `generation` is the
// table's own, and fills it after a lookup that found a variable by a name or
// a name with a constant subscript.
struct TokenSymbol {
    std::uint32_t generation;  // 0: nothing kept
    std::int16_t index;
};
TokenSymbol* tokenSymbolSlot(const char* reference);

inline bool tokenPresent(int i) { return i >= 0 && i < kMaxTokens && TokenTable[i] >= 0; }

// The token's text inside the OperandBuffer; an absent token gives "".
extern char emptyToken[1];
inline char* tokenText(int i) { return tokenPresent(i) ? OperandBuffer + TokenTable[i] : emptyToken; }

// Numeric value: a token whose first character starts a number is converted;
// any other token is a variable reference and gives the variable's value (0 for
// a lookup that failed or a variable that is not numeric).
std::int32_t tokenValue(int i);

// Text value into `destination` (cut to size - 1 characters): a quoted token
// gives the text between its quotes, any other token names a string variable and
// gives its text (empty for an absent token, a failed lookup or a numeric
// variable).
void tokenString(int i, char* destination, std::size_t size);

}  // namespace kv
