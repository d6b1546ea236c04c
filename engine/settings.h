// The SettingsRecord: the first 51 bytes of <base>.CFG, spread over the named
// settings that the screen, keyboard, window and frame commands consult.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kSettingsRecordSize = 51;

struct SettingsRecord {
    unsigned char raw[kSettingsRecordSize];  // as read; missing bytes are blanks
    char displayType;                        // 'C': colour attributes from the statement
    char reserved[7];                        // bytes 1-6, kept, never consulted
    char printTarget[4];                     // bytes 7-9: "LPT" is the printer
    std::int16_t demoDelay;                  // hundredths waited before input in key mode 'D'
    std::int16_t enterKey;                   // key that ends single-key input
    std::int16_t altKey;                     // the second key of the two-key mode
    char highlightMark;                      // opens and closes highlighted spans in frames
    char keyMode;                            // 'D' click and delay, 'L' log keys to standard output
    std::int16_t scanCodeTwelve;
    std::int16_t scanCodeEleven;
    std::int16_t borderTopLeft;
    std::int16_t borderHorizontal;
    std::int16_t borderTopRight;
    std::int16_t borderVertical;
    std::int16_t borderBottomLeft;
    std::int16_t borderBottomRight;
    char flushKeys;        // 'N': discard typed-ahead keys before input
    char frameTerminator;  // ends every frame's text in the FrameFile
};

extern SettingsRecord settings;

// Fills `settings` from the first `count` bytes of a record; the bytes after
// them read as blanks.
void takeSettings(const unsigned char* bytes, int count);

// True when printTarget names the printer device.
bool printsToPrinter();

}  // namespace kv
