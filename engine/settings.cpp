/*
 * Turns the raw bytes of a settings record into the fields of the one global settings object.
 * Characters are copied as they stand and numbers go through a three-character conversion, while
 * the raw copy stays behind for the printer test.
 */
#include "engine/settings.h"

#include <cstring>

#include "engine/numbers.h"

namespace kv {

SettingsRecord settings;

namespace {

// Three characters bound the result to -99 through 999, and a blank field gives 0.
std::int16_t numberField(const unsigned char* raw, int at) {
    char text[4] = {static_cast<char>(raw[at]), static_cast<char>(raw[at + 1]), static_cast<char>(raw[at + 2]), '\0'};
    return convertNumber16(text);
}

}  // namespace

void takeSettings(const unsigned char* bytes, int count) {
    if (count < 0) count = 0;
    if (count > kSettingsRecordSize) count = kSettingsRecordSize;
    SettingsRecord& s = settings;
    // Blanks go in before the copy, so a record cut short still converts: with 12 bytes ending in
    // "25", demoDelay reads "25 " and becomes 25.
    std::memset(s.raw, ' ', sizeof s.raw);
    std::memcpy(s.raw, bytes, static_cast<std::size_t>(count));
    const unsigned char* r = s.raw;

    s.displayType = static_cast<char>(r[0]);
    std::memcpy(s.reserved, r + 1, 6);
    s.reserved[6] = '\0';
    std::memcpy(s.printTarget, r + 7, 3);
    s.printTarget[3] = '\0';
    s.demoDelay = numberField(r, 10);
    s.enterKey = numberField(r, 13);
    s.altKey = numberField(r, 16);
    s.highlightMark = static_cast<char>(r[19]);
    s.keyMode = static_cast<char>(r[20]);
    s.scanCodeTwelve = numberField(r, 22);
    s.scanCodeEleven = numberField(r, 28);
    s.borderTopLeft = numberField(r, 31);
    s.borderHorizontal = numberField(r, 34);
    s.borderTopRight = numberField(r, 37);
    s.borderVertical = numberField(r, 40);
    s.borderBottomLeft = numberField(r, 43);
    s.borderBottomRight = numberField(r, 46);
    s.flushKeys = static_cast<char>(r[49]);
    s.frameTerminator = static_cast<char>(r[50]);
}

bool printsToPrinter() { return std::memcmp(settings.raw + 7, "LPT", 3) == 0; }

}  // namespace kv
