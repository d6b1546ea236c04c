/*
 * Reads answers from the keyboard: INPKEY a single key judged by a mode character, INPNUM a number
 * within limits, INPSTR a string. INPNUM and INPSTR take their keys through readEntryKey and
 * collect them in the shared InputBuffer, with the index i serving as both the length so far and
 * the cursor's column on the prompt row. A completed command returns 0; a bound function key ends
 * it early with the negative code from translateFunctionKey, before the result is stored.
 */
#include "screen/input.h"

#include <cstring>

#include "engine/clock.h"
#include "engine/numbers.h"
#include "engine/settings.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "screen/keyboard.h"
#include "screen/screen_state.h"
#include "screen/text_screen.h"

namespace kv {

// One byte more than kInputLimit, for the closing zero after a full entry.
char InputBuffer[kInputLimit + 1];

namespace {

constexpr int kNumberLimit = 6;  // INPNUM takes at most six characters
constexpr std::uint8_t kEnter = 13, kBackspace = 8, kSpace = 32, kEscape = 27;

int word(int i) { return static_cast<std::int16_t>(tokenValue(i)); }
bool flag(int i, char letter) { return tokenText(i)[0] == letter; }
// Bytes from 128 up turn negative, 130 into -126, so INPSTR's lower limit of a blank refuses them.
int signedKey(std::uint8_t key) { return static_cast<signed char>(key); }

// The background goes in the high four bits: background 1 with foreground 7 gives 23. Other
// displays get the plain attribute 7 and the colour operands are not read.
std::uint8_t inputAttribute(int foregroundToken, int backgroundToken) {
    return settings.displayType == 'C' ? static_cast<std::uint8_t>(word(backgroundToken) * 16 + word(foregroundToken))
                                       : 7;
}

void waitHalfDemoDelay() {
    if (settings.keyMode == 'D') delay(settings.demoDelay / 2);
}

void commonStart(bool showCursor) {
    if (settings.keyMode == 'D') delay(settings.demoDelay);
    if (settings.flushKeys == 'N') discardPendingKeys();
    if (showCursor) setCursorShape(7, inputCursorEndLine);
}

// One key for INPNUM and INPSTR. Returns false with `code` set when a bound
// function key ends the command; an extended key that is not bound comes back
// as the byte 0 (with function keys on) or is refused here (with them off).
bool readEntryKey(bool functionKeys, std::uint8_t& key, int& code) {
    for (;;) {
        key = getKey();
        if (functionKeys) {
            code = translateFunctionKey(key);
            // Only a negative code means a bound key. Any other key goes back to the caller, which
            // has to deal with a 0 byte itself.
            if (code < 0) {
                hideCursor();
                waitHalfDemoDelay();
                return false;
            }
            return true;
        }
        if (key != 0) return true;
        // An extended key arrives as 0 and then its scan code; left unread, the scan code would be
        // taken for the next typed character.
        getKey();  // the scan code
        beep();
    }
}

}  // namespace

void showInputError(const char* message, std::uint8_t attribute) {
    const int length = static_cast<int>(std::strlen(message));
    for (int k = 0; k < length; ++k) {
        setCursor(kPromptRow, kErrorColumn + k);
        writeCells(static_cast<std::uint8_t>(message[k]), attribute, 1);
    }
    setCursor(kPromptRow, kErrorColumn + length);
    // The blanks reach to column 79, so nothing of a longer text remains behind the message.
    writeCells(' ', attribute, 80 - kErrorColumn - length);
    beep();
}

void clearPromptStart(std::uint8_t attribute, int count) {
    setCursor(kPromptRow, 0);
    writeCells(' ', attribute, count);
}

int INPKEY(const char* operands) {
    setOperands(operands);
    const char mode = tokenText(0)[0];
    const int target = findSymbol(tokenText(1));
    const bool functionKeys = flag(2, 'Y');
    const int keyTarget = tokenPresent(3) ? findSymbol(tokenText(3)) : -1;
    commonStart(false);
    for (;;) {
        const std::uint8_t byte = getKey();
        // Stored for each key read, including those refused below; an extended key is stored as 0.
        setNumericValue(keyTarget, signedKey(byte));
        int key;
        if (functionKeys) {
            key = translateFunctionKey(byte);
            if (key < 0) {
                hideCursor();
                return key;
            }
        } else {
            // With function keys off, an extended key is judged by its scan code, read here as the
            // second byte.
            key = byte != 0 ? signedKey(byte) : signedKey(getKey());
        }
        // A key the mode accepts returns from inside the switch; breaking out of it means the key
        // was refused, so the loop beeps and waits for another.
        switch (mode) {
            case '0':
                if (key == settings.enterKey) return setNumericValue(target, 0), 0;
                break;
            case '3':
                if (key == settings.enterKey) return setNumericValue(target, 1), 0;
                if (key == kSpace) return setNumericValue(target, 0), 0;
                break;
            case '4':
                if (key == settings.enterKey) return setNumericValue(target, 0), 0;
                if (key == settings.altKey) return setNumericValue(target, 1), 0;
                break;
            case '5':
                if (key == kEscape) return setNumericValue(target, 1), 0;
                if (key == 'D') return setNumericValue(target, 0), 0;
                break;
            case '6': setNumericValue(target, static_cast<signed char>(key)); return 0;
            // An unlisted mode waits for one key and returns without storing a result in target.
            default: return 0;
        }
        beep();
    }
}

int INPNUM(const char* operands) {
    setOperands(operands);
    const int mostDigits = word(0);
    // A first operand that starts with 0 asks for one key without ENTER. The key is compared by
    // character code with the first characters of operands 1 and 2: for 1 and 4 the codes 49 to 52
    // pass.
    const bool singleKey = tokenText(0)[0] == '0';
    const int lowestKey = signedKey(static_cast<std::uint8_t>(tokenText(1)[0]));
    const int highestKey = signedKey(static_cast<std::uint8_t>(tokenText(2)[0]));
    const int target = findSymbol(tokenText(3));
    const bool echo = flag(4, 'Y');
    const std::uint8_t attribute = inputAttribute(5, 6);
    const bool functionKeys = flag(7, 'Y');
    commonStart(echo);

    int i = 0;
    for (;;) {
        // Take characters until the entry ends with ENTER, a full buffer or
        // the single key.
        bool ended = false;
        while (!ended) {
            // With mostDigits at 6 the sixth digit ends the entry without ENTER. With 2, a third
            // digit is refused below and ENTER is needed.
            if (i == kNumberLimit) break;
            setCursor(kPromptRow, i);
            std::uint8_t key;
            int code;
            // The cursor is already hidden on this path, but the digits typed so far stay on the
            // prompt row.
            if (!readEntryKey(functionKeys, key, code)) return code;
            // Stored before the key is judged. Only an accepted key moves i on, so a refused one
            // is overwritten by the next key or by the closing zero. The single-key case relies on
            // this and merely sets i to 1.
            InputBuffer[i] = static_cast<char>(key);
            if (key == kEnter) {
                if (i > 0) break;
                beep();
                continue;
            }
            if (singleKey) {
                if (signedKey(key) >= lowestKey && signedKey(key) <= highestKey) {
                    i = 1;
                    ended = true;
                } else {
                    beep();
                }
                continue;
            }
            // Wipes the row from the cursor to column 79. On the first key after a refused number
            // i is 0, so this removes the error message too.
            if (echo) writeCells(' ', attribute, 80 - i);
            if (key == kBackspace) {
                if (i > 0) {
                    --i;
                    setCursor(kPromptRow, i);
                    if (echo) writeCells(' ', attribute, 1);
                } else {
                    beep();
                }
                continue;
            }
            if (i == mostDigits || key < '0' || key > '9') {
                beep();
                continue;
            }
            if (echo) writeCells(key, attribute, 1);
            ++i;
        }
        InputBuffer[i] = '\0';
        const std::int32_t number = convertNumber16(InputBuffer);
        // Limits apply to the finished number, not to each digit: with limits 1 and 99, 150 can be
        // typed if three digits are allowed, but then shows the message and the entry starts again
        // from column 0.
        if (number < tokenValue(1) || number > tokenValue(2)) {
            showInputError("INVALID RESPONSE", attribute);
            i = 0;
            continue;
        }
        setNumericValue(target, number);
        if (echo) {
            hideCursor();
            clearPromptStart(attribute, 40);
        }
        waitHalfDemoDelay();
        return 0;
    }
}

int INPSTR(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    const bool echo = flag(1, 'Y');
    const std::uint8_t attribute = inputAttribute(2, 3);
    const char fold = tokenText(4)[0];
    const bool functionKeys = flag(5, 'Y');
    const int capacity = stringCapacity(target);
    commonStart(echo);

    int i = 0;
    // A full buffer ends the entry like ENTER does.
    while (i < kInputLimit) {
        setCursor(kPromptRow, i);
        std::uint8_t key;
        int code;
        if (!readEntryKey(functionKeys, key, code)) return code;
        if (key == kBackspace) {
            if (i > 0) {
                --i;
                setCursor(kPromptRow, i);
                if (echo) writeCells(' ', attribute, 1);
            } else {
                beep();
            }
            continue;
        }
        // A blank as the first key completes the entry at once; later blanks are ordinary
        // characters.
        if (key == kSpace && i == 0) {
            InputBuffer[i++] = ' ';  // one blank, not echoed
            break;
        }
        // Tested before the capacity, so a full string can still be finished. With nothing typed
        // the result is an empty string.
        if (key == kEnter) break;
        if (i == capacity) {
            beep();
            continue;
        }
        if (fold == 'U' && key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
        if (fold == 'L' && key >= 'A' && key <= 'Z') key = static_cast<std::uint8_t>(key - 'A' + 'a');
        // Codes 32 to 122 pass, after any folding. The byte 0 of an unbound extended key is
        // refused here as well; its scan code then arrives as a key of its own.
        if (signedKey(key) < ' ' || signedKey(key) > 'z') {
            beep();
            continue;
        }
        if (echo) writeCells(key, attribute, 1);
        InputBuffer[i++] = static_cast<char>(key);
    }
    InputBuffer[i] = '\0';
    if (isString(target)) {
        // The leading blank is stored without the capacity test above, so the length is limited
        // again: with a capacity of 0 it becomes 0. The slot needs room for capacity + 1 bytes
        // because of the closing zero.
        const int length = i < capacity ? i : capacity;
        char* slot = stringSlot(target);
        std::memcpy(slot, InputBuffer, static_cast<std::size_t>(length));
        slot[length] = '\0';
    }
    if (echo) {
        hideCursor();
        clearPromptStart(attribute, 40);
    }
    waitHalfDemoDelay();
    return 0;
}

}  // namespace kv
