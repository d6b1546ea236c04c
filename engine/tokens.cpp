#include "engine/tokens.h"

#include <cstring>
#include <new>

#include "engine/numbers.h"
#include "engine/symbols.h"

namespace kv {

char OperandBuffer[kOperandBufferSize];
std::int16_t TokenTable[kMaxTokens];

char emptyToken[1] = {'\0'};

namespace {

// ---- statements read once ----
//
// The course hands every statement its operand string as a literal, so the
// string's address names the statement, and the same few hundred statements
// run thousands of times. The first run of each splits it as always and keeps
// the result here: the text as given, the text as split and the tokens'
// offsets, and for each token its number once converted and the variable it
// names once looked up. A later run compares the text with the one kept (so a
// caller that passes another text at the same address is never mistaken for
// the statement that was there: that address is then read afresh each time),
// copies the split text back and reads its tokens from what was kept.
//
// Each statement kept is one record in a fixed pool, so that a run of it
// reads a few neighbouring cache lines: its address and sizes, the tokens'
// offsets, what its tokens have kept, the text as given and the text as
// split. Once the pool is full, statements not yet kept are read as on their
// first run, every time.
constexpr std::size_t kKeptPoolBytes = 512 * 1024;
constexpr unsigned kStatementSlots = 8192;  // a power of two; at most half of them used

struct KeptToken {
    std::int32_t number;
    bool numberKept;
    TokenSymbol symbol;
};

struct KeptStatement {
    const char* source;
    std::uint8_t length;
    std::uint8_t tokenCount;
    bool readAfresh;                   // another text was seen at this address
    std::int16_t offsets[kMaxTokens];  // as the TokenTable has them, -1 for absent tokens
    // Then: KeptToken tokens[tokenCount], char text[length + 1], char split[length + 1].
    KeptToken* tokens() { return reinterpret_cast<KeptToken*>(this + 1); }
    char* text() { return reinterpret_cast<char*>(tokens() + tokenCount); }
    char* split() { return text() + length + 1; }
};
static_assert(sizeof(KeptStatement) % alignof(KeptToken) == 0);

std::size_t recordSize(std::size_t length, int tokenCount) {
    const std::size_t size =
        sizeof(KeptStatement) + sizeof(KeptToken) * static_cast<std::size_t>(tokenCount) + 2 * (length + 1);
    return (size + alignof(KeptStatement) - 1) / alignof(KeptStatement) * alignof(KeptStatement);
}

alignas(KeptStatement) unsigned char keptPool[kKeptPoolBytes];
std::size_t keptPoolUsed;
std::uint32_t statementSlots[kStatementSlots];  // record's offset in the pool + 1, 0 for an empty slot
unsigned keptStatementCount;

KeptStatement& recordAt(std::uint32_t slot) { return *reinterpret_cast<KeptStatement*>(keptPool + slot - 1); }

// What the current statement's tokens have kept; nullptr when it is not kept.
KeptToken* currentTokens;
int currentTokenCount;

unsigned slotOf(const char* source) {
    const auto address = reinterpret_cast<std::uintptr_t>(source);
    return static_cast<unsigned>((static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull) >> 40) &
           (kStatementSlots - 1);
}

// The slot where `source` is kept, or the empty slot where it would go.
std::uint32_t& statementSlot(const char* source) {
    for (unsigned slot = slotOf(source);; slot = (slot + 1) & (kStatementSlots - 1)) {
        std::uint32_t& entry = statementSlots[slot];
        if (entry == 0 || recordAt(entry).source == source) return entry;
    }
}

void splitOperands(const char* text, std::size_t length) {
    std::memcpy(OperandBuffer, text, length);
    OperandBuffer[length] = '\0';

    for (std::int16_t& entry : TokenTable) entry = -1;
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
            if (next == kMaxTokens) return;  // the rest of the string is ignored
            TokenTable[next++] = static_cast<std::int16_t>(at + 1);
        }
    }
}

int presentTokens() {
    int count = 0;
    while (count < kMaxTokens && TokenTable[count] >= 0) ++count;
    return count;
}

// Keeps the statement just split, when there is room.
void keepStatement(std::uint32_t& slot, const char* source, std::size_t length) {
    const int tokenCount = presentTokens();
    const std::size_t size = recordSize(length, tokenCount);
    if (keptPoolUsed + size > kKeptPoolBytes || 2 * (keptStatementCount + 1) > kStatementSlots) return;
    auto* kept = new (keptPool + keptPoolUsed) KeptStatement{};
    kept->source = source;
    kept->length = static_cast<std::uint8_t>(length);
    kept->tokenCount = static_cast<std::uint8_t>(tokenCount);
    std::memcpy(kept->offsets, TokenTable, sizeof TokenTable);
    KeptToken* tokens = kept->tokens();
    for (int i = 0; i < tokenCount; ++i) new (tokens + i) KeptToken{};
    std::memcpy(kept->text(), source, length);
    kept->text()[length] = '\0';
    std::memcpy(kept->split(), OperandBuffer, length + 1);
    slot = static_cast<std::uint32_t>(keptPoolUsed + 1);
    keptPoolUsed += size;
    ++keptStatementCount;
    currentTokens = tokens;
    currentTokenCount = tokenCount;
}

// The kept statement's text is the one given: equal up to its end, the end
// included (a kept text cut at the limit is equal to every longer one that
// begins with it, as the split cuts them all alike).
bool sameText(KeptStatement& kept, const char* source) {
    const std::size_t compared = kept.length < kOperandLimit ? kept.length + 1u : kept.length;
    return std::strncmp(source, kept.text(), compared) == 0;
}

}  // namespace

void setOperands(const char* text) {
    currentTokens = nullptr;
    std::uint32_t& slot = statementSlot(text);
    if (slot != 0) {
        KeptStatement& kept = recordAt(slot);
        if (!kept.readAfresh && sameText(kept, text)) {
            std::memcpy(OperandBuffer, kept.split(), kept.length + 1u);
            std::memcpy(TokenTable, kept.offsets, sizeof TokenTable);
            currentTokens = kept.tokens();
            currentTokenCount = kept.tokenCount;
            return;
        }
        kept.readAfresh = true;
    }
    const std::size_t length = strnlen(text, kOperandLimit);
    splitOperands(text, length);
    if (slot == 0) keepStatement(slot, text, length);
}

void operandsChanged() { currentTokens = nullptr; }

TokenSymbol* tokenSymbolSlot(const char* reference) {
    if (currentTokens == nullptr) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(reference) - reinterpret_cast<std::uintptr_t>(OperandBuffer);
    if (at >= static_cast<std::uintptr_t>(kOperandBufferSize)) return nullptr;
    for (int i = 0; i < currentTokenCount; ++i)
        if (static_cast<std::uintptr_t>(TokenTable[i]) == at) return &currentTokens[i].symbol;
    return nullptr;
}

std::int32_t tokenValue(int i) {
    if (!tokenPresent(i)) return 0;
    const char* text = tokenText(i);
    if (currentTokens != nullptr) {
        KeptToken& kept = currentTokens[i];
        if (kept.numberKept) return kept.number;
        if (startsNumber(text[0])) {
            kept.number = convertNumber(text);
            kept.numberKept = true;
            return kept.number;
        }
        if (kept.symbol.generation == symbolGeneration) return numericValue(kept.symbol.index);
    }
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
