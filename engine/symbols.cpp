#include "engine/symbols.h"

#include <cstring>

#include "engine/messages.h"
#include "engine/numbers.h"
#include "engine/tokens.h"

namespace kv {

SymbolEntry SymbolTable[MAXSYMS];
std::int16_t symbolCount;
char StringPool[STRSIZE];
std::int16_t stringPoolUsed;
std::uint32_t symbolGeneration = 1;

namespace {

char noText[1] = {'\0'};

// Cuts the token's name at its '[' (in the OperandBuffer, as the declarations
// do) and returns the element count the brackets give, 1 without them.
int takeElementCount(char* token) {
    char* bracket = std::strchr(token, '[');
    if (bracket == nullptr) return 1;
    operandsChanged();
    *bracket = '\0';
    return convertNumber16(bracket + 1);
}

// The lookup walks the table from the first entry to the first of the next
// variable (index += count), every reference, dozens of times a key. The
// entries it can stop at are known as they are declared, so a small hash of
// their names gives the same answer without the walk: the first entry of that
// name among them, and nothing for an entry the walk steps over.
constexpr int kIndexSlots = 256;  // a power of two, well over MAXSYMS
static_assert(kIndexSlots > 2 * MAXSYMS);
std::int16_t nameIndex[kIndexSlots];  // entry + 1 of a name, 0 for an empty slot
int nextWalkedEntry;                  // where the walk stops next

std::uint64_t nameKey(const char (&name)[kNameLimit + 1]) {
    std::uint64_t key = 0;
    std::memcpy(&key, name, sizeof name);
    return key;
}

unsigned firstSlot(std::uint64_t key) {
    return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 56) & (kIndexSlots - 1);
}

// The walked entry of that name, or -1.
int lookUpName(const char (&name)[kNameLimit + 1]) {
    const std::uint64_t key = nameKey(name);
    for (unsigned slot = firstSlot(key);; slot = (slot + 1) & (kIndexSlots - 1)) {
        const int entry = nameIndex[slot] - 1;
        if (entry < 0) return -1;
        if (nameKey(SymbolTable[entry].name) == key) return entry;
    }
}

void indexEntry(int entry) {
    if (entry != nextWalkedEntry) return;
    nextWalkedEntry = entry + SymbolTable[entry].count;
    if (lookUpName(SymbolTable[entry].name) >= 0) return;  // an earlier one of that name is found first
    const std::uint64_t key = nameKey(SymbolTable[entry].name);
    unsigned slot = firstSlot(key);
    while (nameIndex[slot] != 0) slot = (slot + 1) & (kIndexSlots - 1);
    nameIndex[slot] = static_cast<std::int16_t>(entry + 1);
}

void nextGeneration() {
    if (++symbolGeneration == 0) symbolGeneration = 1;
}

void appendEntry(const char* name, std::int32_t min, std::int32_t max, char type, std::int32_t value, int count) {
    const int index = symbolCount++;
    SymbolEntry& entry = SymbolTable[index];
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.name, name);
    entry.min = min;
    entry.max = max;
    entry.type = type;
    entry.value = value;
    entry.count = static_cast<std::int16_t>(count);
    indexEntry(index);
    nextGeneration();
}

}  // namespace

void resetSymbols() {
    std::memset(SymbolTable, 0, sizeof SymbolTable);
    std::memset(StringPool, 0, sizeof StringPool);
    symbolCount = 0;
    stringPoolUsed = 0;
    std::memset(nameIndex, 0, sizeof nameIndex);
    nextWalkedEntry = 0;
    nextGeneration();
}

namespace {

// The lookup itself; `kept` (or nullptr) is filled when the answer holds for
// as long as the table does: a name found, alone or with a constant subscript.
int lookUpReference(const char* reference, TokenSymbol* kept) {
    if (std::strlen(reference) > kReferenceLimit) return -1;
    char work[kReferenceLimit + 1];
    std::strcpy(work, reference);

    int subscript = 0;
    bool subscriptFound = true;
    bool lasting = true;
    if (char* bracket = std::strchr(work, '['); bracket != nullptr) {
        *bracket = '\0';
        char* inside = bracket + 1;
        if (startsNumber(inside[0])) {
            subscript = convertNumber16(inside);
        } else {
            lasting = false;
            for (char* c = inside; *c != '\0'; ++c)
                if (*c == ']') *c = '\0';
            const int index = findSymbol(inside);
            subscript = static_cast<std::int16_t>(numericValue(index));
            subscriptFound = index >= 0;
        }
    }

    // Entry names are NUL-padded to their 7 bytes, so the padded name is the
    // key; a name over 6 characters matches none.
    char key[kNameLimit + 1] = {};
    const std::size_t nameLength = std::strlen(work);
    if (nameLength <= kNameLimit) {
        std::memcpy(key, work, nameLength);
        if (const int index = lookUpName(key); index >= 0) {
            const SymbolEntry& entry = SymbolTable[index];
            // A partly declared array (the table filled up) has fewer entries than
            // its count, so the end of the table bounds the subscript too.
            if (!subscriptFound || subscript < 0 || subscript >= entry.count || index + subscript >= symbolCount)
                return -1;
            if (lasting && kept != nullptr)
                *kept = TokenSymbol{symbolGeneration, static_cast<std::int16_t>(index + subscript)};
            return index + subscript;
        }
    }
    printMessage("%s ERROR, %s VARIABLE NOT FOUND\n", "", work);
    return -1;
}

}  // namespace

int declaredVariable(const char* name) {
    char plain[kNameLimit + 1] = {};
    const std::size_t length = std::strlen(name);
    if (length == 0 || length > kNameLimit) return -1;
    std::memcpy(plain, name, length);
    return lookUpName(plain);
}

int findSymbol(const char* reference) {
    // A token of a statement that has run before names what it named then,
    // while no declaration came between.
    TokenSymbol* kept = tokenSymbolSlot(reference);
    if (kept != nullptr && kept->generation == symbolGeneration) return kept->index;
    return lookUpReference(reference, kept);
}

void DCLNUM(int maxsyms, const char* operands) {
    setOperands(operands);
    const int limit = maxsyms < MAXSYMS ? maxsyms : MAXSYMS;
    const std::int32_t min = tokenValue(0);
    const std::int32_t max = tokenValue(1);
    for (int i = 2; tokenPresent(i); ++i) {
        char* name = tokenText(i);
        const int count = takeElementCount(name);
        const bool nameFits = std::strlen(name) <= kNameLimit;
        for (int k = 0; k < count; ++k) {
            if (symbolCount >= limit) {
                printMessage("DCLNUM ERROR, MAXSYMS=%d\n", maxsyms);
                continue;
            }
            if (nameFits) appendEntry(name, min, max, 'N', 0, count);
        }
    }
}

void DCLSTR(int maxsyms, int strsize, const char* operands) {
    setOperands(operands);
    const int limit = maxsyms < MAXSYMS ? maxsyms : MAXSYMS;
    const int poolLimit = strsize < STRSIZE ? strsize : STRSIZE;
    const int length = static_cast<std::int16_t>(tokenValue(0));
    for (int i = 1; tokenPresent(i); ++i) {
        char* name = tokenText(i);
        const int count = takeElementCount(name);
        const bool nameFits = std::strlen(name) <= kNameLimit;
        for (int k = 0; k < count; ++k) {
            // A negative length has no slot that could fit.
            if (symbolCount >= limit || length < 0 || stringPoolUsed + length + 1 > poolLimit) {
                printMessage("DCLSTR ERROR, MAXSYMS=%d STRSIZE=%d\n", maxsyms, strsize);
                continue;
            }
            if (!nameFits) continue;
            appendEntry(name, 0, length, 'S', stringPoolUsed, count);
            StringPool[stringPoolUsed] = '\0';
            stringPoolUsed = static_cast<std::int16_t>(stringPoolUsed + length + 1);
        }
    }
}

void setNumericValue(int index, std::int32_t value) {
    if (isNumeric(index)) SymbolTable[index].value = value;
}

char* stringSlot(int index) { return isString(index) ? StringPool + SymbolTable[index].value : noText; }

int stringCapacity(int index) { return isString(index) ? SymbolTable[index].max : 0; }

const char* stringText(int index) { return stringSlot(index); }

}  // namespace kv
