#include "engine/strings.h"

#include <cstdint>
#include <cstring>

#include "engine/messages.h"
#include "engine/symbols.h"
#include "engine/tokens.h"

namespace kv {
namespace {

constexpr int kItemBufferSize = 255;  // an item has at most 254 characters

// SETSTR and SUBSTR build their text here before it replaces the target's, so
// an item or a source that names the target itself reads its old text.
char work[STRSIZE + 1];

int position(int i) { return static_cast<std::int16_t>(tokenValue(i)); }

// A 1-based position as a 0-based offset, in the 16-bit arithmetic positions
// are kept in.
int offsetOf(int i) { return static_cast<std::int16_t>(position(i) - 1); }

// A byte of a slot by offset; offsets outside the slot read as NUL.
char slotByte(int index, int offset) {
    if (offset < 0 || offset > stringCapacity(index)) return '\0';
    return stringSlot(index)[offset];
}

}  // namespace

void SETSTR(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    char item[kItemBufferSize];
    if (!isString(target)) {
        // Nothing to build, but every item is read so that each undeclared
        // name among them is reported too.
        for (int i = 1; i < kMaxTokens && tokenPresent(i); ++i) tokenString(i, item, sizeof item);
        return;
    }
    const int max = stringCapacity(target);
    int total = 0;
    for (int i = 1; i < kMaxTokens && tokenPresent(i); ++i) {
        tokenString(i, item, sizeof item);
        const int length = static_cast<int>(std::strlen(item));
        if (total + length > max) {
            printMessage("\nSETSTR ERROR, Exceeds maximum length, %s", tokenText(0));
            break;
        }
        std::memcpy(work + total, item, static_cast<std::size_t>(length));
        total += length;
    }
    char* slot = stringSlot(target);
    std::memcpy(slot, work, static_cast<std::size_t>(total));
    slot[total] = '\0';
}

void SUBSTR(const char* operands) {
    setOperands(operands);
    // Every operand is read before the command gives up, so that each
    // undeclared name among them is reported.
    const int target = findSymbol(tokenText(0));
    const int source = findSymbol(tokenText(1));
    const int start = offsetOf(2);
    const int end = position(3);
    if (!isString(target)) return;
    if (end <= start) {
        printMessage("\nSUBSTR ERROR, End position < Start position, %s", tokenText(0));
        return;
    }
    const int length = end - start;
    if (length > stringCapacity(target)) {
        printMessage("\nSUBSTR ERROR, Exceeds maximum length, %s", tokenText(0));
        return;
    }
    // Read by position, past the source's first NUL if need be, up to a NUL met
    // on the way; the rest of the range becomes NUL.
    int copied = 0;
    for (; copied < length; ++copied) {
        const char c = slotByte(source, start + copied);
        if (c == '\0') break;
        work[copied] = c;
    }
    char* slot = stringSlot(target);
    std::memcpy(slot, work, static_cast<std::size_t>(copied));
    std::memset(slot + copied, 0, static_cast<std::size_t>(length - copied + 1));
}

void OVLSTR(const char* operands) {
    setOperands(operands);
    // Every operand is read before the command gives up, so that each
    // undeclared name among them is reported.
    const int target = findSymbol(tokenText(0));
    char item[kItemBufferSize];
    tokenString(1, item, sizeof item);
    const int at = offsetOf(2);
    if (!isString(target)) return;
    // Only the slot's positions 1 to max are written; its last byte stays NUL.
    const int max = stringCapacity(target);
    char* slot = stringSlot(target);
    for (int k = 0; item[k] != '\0'; ++k) {
        const int offset = at + k;
        if (offset >= 0 && offset < max) slot[offset] = item[k];
    }
}

}  // namespace kv
