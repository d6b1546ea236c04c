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

namespace {

char noText[1] = {'\0'};

bool validIndex(int index) { return index >= 0 && index < symbolCount; }

// Cuts the token's name at its '[' (in the OperandBuffer, as the declarations
// do) and returns the element count the brackets give, 1 without them.
int takeElementCount(char* token) {
    char* bracket = std::strchr(token, '[');
    if (bracket == nullptr) return 1;
    *bracket = '\0';
    return convertNumber16(bracket + 1);
}

void appendEntry(const char* name, std::int32_t min, std::int32_t max, char type, std::int32_t value,
                 int count) {
    SymbolEntry& entry = SymbolTable[symbolCount++];
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.name, name);
    entry.min = min;
    entry.max = max;
    entry.type = type;
    entry.value = value;
    entry.count = static_cast<std::int16_t>(count);
}

}  // namespace

void resetSymbols() {
    std::memset(SymbolTable, 0, sizeof SymbolTable);
    std::memset(StringPool, 0, sizeof StringPool);
    symbolCount = 0;
    stringPoolUsed = 0;
}

int findSymbol(const char* reference) {
    if (std::strlen(reference) > kReferenceLimit) return -1;
    char work[kReferenceLimit + 1];
    std::strcpy(work, reference);

    int subscript = 0;
    bool subscriptFound = true;
    if (char* bracket = std::strchr(work, '['); bracket != nullptr) {
        *bracket = '\0';
        char* inside = bracket + 1;
        if (startsNumber(inside[0])) {
            subscript = convertNumber16(inside);
        } else {
            for (char* c = inside; *c != '\0'; ++c)
                if (*c == ']') *c = '\0';
            const int index = findSymbol(inside);
            subscript = static_cast<std::int16_t>(numericValue(index));
            subscriptFound = index >= 0;
        }
    }

    // Entry names are NUL-padded to their 7 bytes, so one fixed-size compare
    // against the padded name decides; a name over 6 characters matches none.
    char key[kNameLimit + 1] = {};
    const std::size_t nameLength = std::strlen(work);
    if (nameLength <= kNameLimit) std::memcpy(key, work, nameLength);
    for (int index = 0; nameLength <= kNameLimit && index < symbolCount; index += SymbolTable[index].count) {
        const SymbolEntry& entry = SymbolTable[index];
        if (std::memcmp(entry.name, key, sizeof key) == 0) {
            // A partly declared array (the table filled up) has fewer entries than
            // its count, so the end of the table bounds the subscript too.
            if (!subscriptFound || subscript < 0 || subscript >= entry.count || index + subscript >= symbolCount)
                return -1;
            return index + subscript;
        }
    }
    printMessage("%s ERROR, %s VARIABLE NOT FOUND\n", "", work);
    return -1;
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

bool isNumeric(int index) { return validIndex(index) && SymbolTable[index].type == 'N'; }
bool isString(int index) { return validIndex(index) && SymbolTable[index].type == 'S'; }

std::int32_t numericValue(int index) { return isNumeric(index) ? SymbolTable[index].value : 0; }

void setNumericValue(int index, std::int32_t value) {
    if (isNumeric(index)) SymbolTable[index].value = value;
}

char* stringSlot(int index) { return isString(index) ? StringPool + SymbolTable[index].value : noText; }

int stringCapacity(int index) { return isString(index) ? SymbolTable[index].max : 0; }

const char* stringText(int index) { return stringSlot(index); }

}  // namespace kv
