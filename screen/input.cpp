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

// What an entry line does with a key: takes it into the line, takes it and
// ends the entry (without echo), erases the last one taken (Backspace), ends
// the entry without it, or refuses it with the beep.
enum class Verdict { Take, TakeAndEnd, Erase, End, Refuse };

// The rules of one entry line. INPNUM and INPSTR each judge keys their own
// way; reading, echo and Backspace are the line's.
struct EntryLine {
    int limit;  // the entry ends by itself when this many are taken
    bool echo;
    std::uint8_t attribute;
    bool functionKeys;
    bool blanksAhead;  // the row from the cursor on is blanked before every key but ENTER
    // INPNUM's rules
    bool singleKey;
    int lowestKey, highestKey, mostDigits;
    // INPSTR's rules
    int capacity;
    char fold;
    Verdict (*judge)(const EntryLine& line, std::uint8_t& key, int length);
};

Verdict judgeNumberKey(const EntryLine& line, std::uint8_t& key, int length) {
    if (key == kEnter) return length > 0 ? Verdict::End : Verdict::Refuse;
    if (line.singleKey)
        return signedKey(key) >= line.lowestKey && signedKey(key) <= line.highestKey ? Verdict::TakeAndEnd
                                                                                     : Verdict::Refuse;
    if (key == kBackspace) return Verdict::Erase;
    if (length == line.mostDigits || key < '0' || key > '9') return Verdict::Refuse;
    return Verdict::Take;
}

Verdict judgeTextKey(const EntryLine& line, std::uint8_t& key, int length) {
    if (key == kBackspace) return Verdict::Erase;
    if (key == kSpace && length == 0) return Verdict::TakeAndEnd;  // one blank, not echoed
    if (key == kEnter) return Verdict::End;
    if (length == line.capacity) return Verdict::Refuse;
    if (line.fold == 'U' && key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    if (line.fold == 'L' && key >= 'A' && key <= 'Z') key = static_cast<std::uint8_t>(key - 'A' + 'a');
    if (signedKey(key) < ' ' || signedKey(key) > 'z') return Verdict::Refuse;
    return Verdict::Take;
}

// Reads one entry into InputBuffer, from the start of the prompt line, and
// ends it with a NUL. Returns its length, or the negative code of the bound
// function key that ended the command.
int readEntry(const EntryLine& line) {
    int length = 0;
    while (length < line.limit) {
        setCursor(kPromptRow, length);
        std::uint8_t key;
        int code;
        if (!readEntryKey(line.functionKeys, key, code)) return code;
        const Verdict verdict = line.judge(line, key, length);
        if (line.blanksAhead && key != kEnter) writeCells(' ', line.attribute, 80 - length);
        if (verdict == Verdict::End) break;
        if (verdict == Verdict::Refuse || (verdict == Verdict::Erase && length == 0)) {
            beep();
        } else if (verdict == Verdict::Erase) {
            --length;
            setCursor(kPromptRow, length);
            if (line.echo) writeCells(' ', line.attribute, 1);
        } else {
            if (verdict == Verdict::Take && line.echo) writeCells(key, line.attribute, 1);
            InputBuffer[length++] = static_cast<char>(key);
            if (verdict == Verdict::TakeAndEnd) break;
        }
    }
    InputBuffer[length] = '\0';
    return length;
}

// The end of a taken entry: the cursor hidden and the prompt's start cleared
// where it was echoed.
void endEntry(const EntryLine& line) {
    if (line.echo) {
        hideCursor();
        clearPromptStart(line.attribute, 40);
    }
    waitHalfDemoDelay();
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
    EntryLine line{};
    line.limit = kNumberLimit;
    line.singleKey = tokenText(0)[0] == '0';
    line.mostDigits = word(0);
    line.lowestKey = signedKey(static_cast<std::uint8_t>(tokenText(1)[0]));
    line.highestKey = signedKey(static_cast<std::uint8_t>(tokenText(2)[0]));
    const int target = findSymbol(tokenText(3));
    line.echo = flag(4, 'Y');
    line.attribute = inputAttribute(5, 6);
    line.functionKeys = flag(7, 'Y');
    line.blanksAhead = line.echo && !line.singleKey;
    line.judge = judgeNumberKey;
    commonStart(line.echo);

    // A number out of bounds is said on the prompt line and the entry starts again.
    std::int32_t number;
    for (;;) {
        const int length = readEntry(line);
        if (length < 0) return length;
        number = convertNumber16(InputBuffer);
        if (number >= tokenValue(1) && number <= tokenValue(2)) break;
        showInputError("INVALID RESPONSE", line.attribute);
    }
    setNumericValue(target, number);
    endEntry(line);
    return 0;
}

int INPSTR(const char* operands) {
    setOperands(operands);
    const int target = findSymbol(tokenText(0));
    EntryLine line{};
    line.limit = kInputLimit;
    line.echo = flag(1, 'Y');
    line.attribute = inputAttribute(2, 3);
    line.fold = tokenText(4)[0];
    line.functionKeys = flag(5, 'Y');
    line.capacity = stringCapacity(target);
    line.judge = judgeTextKey;
    commonStart(line.echo);

    const int length = readEntry(line);
    if (length < 0) return length;
    if (isString(target)) {
        const int kept = length < line.capacity ? length : line.capacity;
        char* slot = stringSlot(target);
        std::memcpy(slot, InputBuffer, static_cast<std::size_t>(kept));
        slot[kept] = '\0';
    }
    endEntry(line);
    return 0;
}

}  // namespace kv
