#include "frames/frames.h"

#include <cstring>
#include <vector>

#include "engine/messages.h"
#include "engine/numbers.h"
#include "engine/settings.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "platform/files.h"

namespace kv {

char FrameBuffer[kFrameBufferSize];

namespace {

int frameFileHandle = -1;
int frameIndexHandle = -1;

// Both files are read whole when they are attached, so that a frame costs no
// call to the system: the course shows hundreds of frames a session from files
// of a few hundred kilobytes. Files larger than this (no course has them), or
// files that cannot be read whole, are read frame by frame as they stand.
constexpr std::int64_t kWholeFileLimit = 16 * 1024 * 1024;
std::vector<char> frameFileBytes;
std::vector<char> frameIndexBytes;
bool readWhole = false;

bool readWholeFile(int handle, std::vector<char>& bytes) {
    const std::int64_t length = pc::fileLength(handle);
    if (length < 0 || length > kWholeFileLimit) return false;
    bytes.resize(static_cast<std::size_t>(length));
    return pc::seekFile(handle, 0) && pc::readFile(handle, bytes.data(), bytes.size()) == bytes.size();
}

// Up to `count` bytes of a file from `offset` on, as a seek and a read give
// them: fewer at the end of the file, none past it or for a bad handle.
std::size_t readAt(int handle, const std::vector<char>& whole, std::int64_t offset, char* into, std::size_t count) {
    if (!readWhole) return pc::seekFile(handle, offset) ? pc::readFile(handle, into, count) : 0;
    if (offset < 0 || offset >= static_cast<std::int64_t>(whole.size())) return 0;
    const std::size_t left = whole.size() - static_cast<std::size_t>(offset);
    if (count > left) count = left;
    std::memcpy(into, whole.data() + offset, count);
    return count;
}

// The frame's offset in the FrameFile, or -1 when the index has no frame for it.
std::int64_t frameOffset(std::int32_t number) {
    if (number < 0) return -1;
    const std::int64_t at = static_cast<std::int64_t>(number) * kIndexEntrySize;
    char entry[kIndexOffsetWidth + 1] = {};
    if (readAt(frameIndexHandle, frameIndexBytes, at, entry, kIndexOffsetWidth) != kIndexOffsetWidth) return -1;
    bool sawDigit = false;
    const std::int32_t offset = convertNumber(entry, sawDigit);
    if (!sawDigit || offset < 0) return -1;
    return offset;
}

// A reference or a number, as frame items write their frame numbers: a name
// gives its variable's full value, a decimal number is read as 16 bits.
std::int32_t frameNumberOf(const char* text) {
    if (startsNumber(text[0])) return convertNumber16(text);
    return numericValue(findSymbol(text));
}

}  // namespace

void attachFrameFiles(int frameFile, int frameIndex) {
    frameFileHandle = frameFile;
    frameIndexHandle = frameIndex;
    readWhole = frameFile >= 0 && frameIndex >= 0 && readWholeFile(frameFile, frameFileBytes) &&
                readWholeFile(frameIndex, frameIndexBytes);
}

void closeFrameFiles() {
    pc::closeFile(frameFileHandle);
    pc::closeFile(frameIndexHandle);
    frameFileHandle = frameIndexHandle = -1;
    readWhole = false;
}

std::int32_t readFrame(std::int32_t number) {
    const std::int64_t offset = frameOffset(number);
    if (offset < 0) {
        printMessage("\nERROR, FRAME %ld NOT FOUND", static_cast<long>(number));
        return -1;
    }
    // One read of the longest text there can be, then the terminator looked for
    // in it; a frame left open at the end of the file ends there.
    std::size_t length = readAt(frameFileHandle, frameFileBytes, offset, FrameBuffer, kFrameTextLimit);
    const void* end = std::memchr(FrameBuffer, settings.frameTerminator, length);
    if (end != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(end) - FrameBuffer);
    FrameBuffer[length] = '\0';
    return 0;
}

int selectFramePart(const char* item) {
    // "[" selector "]" frame, each cut to 6 characters.
    char selector[kFramePartTextLimit + 1] = {};
    char frame[kFramePartTextLimit + 1] = {};
    const char* inside = item[0] == '[' ? item + 1 : item;
    const char* close = std::strchr(inside, ']');
    const std::size_t selectorLength =
        close != nullptr ? static_cast<std::size_t>(close - inside) : std::strlen(inside);
    std::memcpy(selector, inside, selectorLength < kFramePartTextLimit ? selectorLength : kFramePartTextLimit);
    if (close != nullptr) std::memcpy(frame, close + 1, strnlen(close + 1, kFramePartTextLimit));

    const int part = startsNumber(selector[0]) ? convertNumber16(selector)
                                               : static_cast<std::int16_t>(numericValue(findSymbol(selector)));
    readFrame(frameNumberOf(frame));

    const int length = static_cast<int>(std::strlen(FrameBuffer));
    if (part < 0) return length;  // a negative part is empty
    int at = 0;
    for (long passed = 0; passed < 2L * part + 1 && at < length; ++at)
        if (FrameBuffer[at] == kPartDelimiter) ++passed;
    const int begin = at;
    while (at < length && FrameBuffer[at] != kPartDelimiter) ++at;
    FrameBuffer[at] = '\0';
    return begin;
}

void GETFRM(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    char item[kFrameItemLimit + 1] = {};
    std::memcpy(item, tokenText(1), strnlen(tokenText(1), kFrameItemLimit));

    int start = 0;
    if (item[0] == '[')
        start = selectFramePart(item);
    else
        readFrame(frameNumberOf(item));

    if (!isString(target)) return;
    const int capacity = stringCapacity(target);
    char* slot = stringSlot(target);
    int length = 0;
    for (const char* c = FrameBuffer + start; *c != '\0' && length < capacity; ++c)
        if (*c != '\r' && *c != '\n') slot[length++] = *c;
    slot[length] = '\0';
}

}  // namespace kv
