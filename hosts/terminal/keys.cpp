#include "hosts/terminal/keys.h"

#include <cstring>

#include "platform/keyboard.h"

namespace kvplay {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kDelete = 127;  // what most terminals send for Backspace
constexpr unsigned char kFirstNonAscii = 0x80;

// Ctrl-@ (and Ctrl-space) is the extended key 3 on the PC: its character code
// 0 would otherwise start an extended key.
constexpr std::uint8_t kScanCtrlAt = 3;
constexpr std::uint8_t kScanShiftTab = 15;
// F1 to F10 with Shift, Ctrl and Alt have scan codes of their own on the PC.
constexpr std::uint8_t kScanShiftF1 = 84, kScanCtrlF1 = 94, kScanAltF1 = 104;

// The modifier numbers of xterm's "CSI 1 ; m P" forms: 1 + Shift 1 + Alt 2 + Ctrl 4.
constexpr int kModifierShift = 1, kModifierAlt = 2, kModifierCtrl = 4;

constexpr int kMaxParameters = 8;

PcKey character(std::uint8_t code) { return {PcKey::Kind::Character, code}; }
PcKey extended(std::uint8_t scanCode) { return {PcKey::Kind::Extended, scanCode}; }

// F`n` (1 to 10) as the PC gives it with the modifiers of an xterm sequence
// (its parameter: 1 or absent for none). F11 and F12 are no keys DOS reads.
PcKey functionKey(int n, int modifierParameter) {
    if (n < 1 || n > 10) return {};
    const int modifiers = modifierParameter > 1 ? modifierParameter - 1 : 0;
    std::uint8_t first = pc::kScanF1;
    if (modifiers & kModifierCtrl)
        first = kScanCtrlF1;
    else if (modifiers & kModifierAlt)
        first = kScanAltF1;
    else if (modifiers & kModifierShift)
        first = kScanShiftF1;
    return extended(static_cast<std::uint8_t>(first + n - 1));
}

// The keys of "ESC [ n ~" (VT220, xterm, rxvt; rxvt ends shifted keys with $
// and controlled ones with ^).
PcKey tildeKey(int n, int modifierParameter) {
    switch (n) {
        case 1:
        case 7: return extended(pc::kScanHome);
        case 2: return extended(pc::kScanInsert);
        case 3: return extended(pc::kScanDelete);
        case 4:
        case 8: return extended(pc::kScanEnd);
        case 5: return extended(pc::kScanPageUp);
        case 6: return extended(pc::kScanPageDown);
        default: break;
    }
    if (n >= 11 && n <= 15) return functionKey(n - 10, modifierParameter);
    if (n >= 17 && n <= 21) return functionKey(n - 11, modifierParameter);
    return {};
}

// The final letters that name the same key after CSI and SS3.
PcKey letterKey(unsigned char letter, int modifierParameter) {
    switch (letter) {
        case 'A': return extended(pc::kScanUp);
        case 'B': return extended(pc::kScanDown);
        case 'C': return extended(pc::kScanRight);
        case 'D': return extended(pc::kScanLeft);
        case 'H': return extended(pc::kScanHome);
        case 'F': return extended(pc::kScanEnd);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return functionKey(letter - 'P' + 1, modifierParameter);
        default: return {};
    }
}

// SS3 forms: the keys above, and the keypad in its application mode (which the
// keypad-transmit string of many terminals turns on), whose keys type what
// they show.
PcKey singleShiftKey(unsigned char letter) {
    if (letter == 'M') return character(kEnter);
    if (letter >= 'p' && letter <= 'y') return character(static_cast<std::uint8_t>('0' + letter - 'p'));
    switch (letter) {
        case 'j': return character('*');
        case 'k': return character('+');
        case 'l': return character(',');
        case 'm': return character('-');
        case 'n': return character('.');
        case 'o': return character('/');
        case 'X': return character('=');
        default: return letterKey(letter, 0);
    }
}

TerminalEvent keyEvent(PcKey key) {
    TerminalEvent event;
    if (key.kind != PcKey::Kind::None) {
        event.kind = TerminalEvent::Kind::Key;
        event.key = key;
    }
    return event;
}

PcKey asciiKey(unsigned char byte) {
    if (byte == 0) return extended(kScanCtrlAt);
    if (byte == '\r' || byte == '\n') return character(kEnter);
    if (byte == kDelete || byte == '\b') return character(kBackspace);
    return character(byte);  // controls are keys too (Tab, Esc, Ctrl-letters)
}

// How long a UTF-8 character is from its first byte; 0 for a byte that starts none.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct ControlSequence {
    unsigned char marker = 0;  // a private marker ('?', '>'...) or 0
    int parameters[kMaxParameters] = {};
    int count = 0;  // parameters given
    unsigned char final = 0;
};

// Reads "ESC [ ..." from `bytes` (starting at the Esc): 0 while incomplete,
// SIZE_MAX when these bytes are no control sequence, else its length.
constexpr std::size_t kNotASequence = static_cast<std::size_t>(-1);

std::size_t parseControlSequence(const unsigned char* bytes, std::size_t length, ControlSequence& sequence) {
    std::size_t i = 2;
    if (i < length && bytes[i] >= 0x3C && bytes[i] <= 0x3F) sequence.marker = bytes[i++];
    bool inNumber = false;
    for (; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (!inNumber) {
                if (sequence.count == kMaxParameters) return kNotASequence;
                ++sequence.count;
                inNumber = true;
            }
            int& value = sequence.parameters[sequence.count - 1];
            if (value < 100000) value = value * 10 + (b - '0');
        } else if (b == ';' || b == ':') {
            if (!inNumber) {
                if (sequence.count == kMaxParameters) return kNotASequence;
                ++sequence.count;  // an empty parameter
            }
            inNumber = false;
        } else if ((b >= 0x40 && b <= 0x7E) || b == '$') {
            sequence.final = b;
            return i + 1;
        } else if (b >= 0x20 && b <= 0x2F) {
            continue;  // intermediate bytes: nothing a key needs
        } else {
            return kNotASequence;
        }
    }
    return 0;
}

TerminalEvent controlSequenceEvent(const ControlSequence& s) {
    const int first = s.count > 0 ? s.parameters[0] : 0;
    const int second = s.count > 1 ? s.parameters[1] : 0;
    TerminalEvent event;
    if (s.marker == '?' && s.final == 'c') {
        // Primary device attributes: the terminal's features, 4 for sixel.
        event.kind = TerminalEvent::Kind::DeviceAttributes;
        for (int i = 1; i < s.count; ++i)
            if (s.parameters[i] == 4) event.sixel = true;
        return event;
    }
    if (s.marker != 0) return event;
    if (s.final == 't' && first == 6 && s.count >= 3) {
        event.kind = TerminalEvent::Kind::CellSize;
        event.cellHeight = second;
        event.cellWidth = s.parameters[2];
        return event;
    }
    switch (s.final) {
        case '~': return keyEvent(tildeKey(first, second));
        case '$': return keyEvent(tildeKey(first, 1 + kModifierShift));
        case '^': return keyEvent(tildeKey(first, 1 + kModifierCtrl));
        case '@': return keyEvent(tildeKey(first, 1 + kModifierCtrl + kModifierShift));
        case 'Z': return keyEvent(extended(kScanShiftTab));
        default: return keyEvent(letterKey(s.final, second));
    }
}

// A string the terminal sends in answer (APC, DCS, OSC), from the Esc: its
// length up to and with its terminator (ST or BEL), 0 while incomplete.
std::size_t stringLength(const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 2; i < length; ++i) {
        if (bytes[i] == kBell) return i + 1;
        if (bytes[i] == kEsc) {
            if (i + 1 == length) return 0;
            return bytes[i + 1] == '\\' ? i + 2 : i;  // an Esc that is no ST ends the string before it
        }
    }
    return 0;
}

// The answer of the picture protocol: "ESC _ G <keys> ; OK ESC \".
TerminalEvent graphicsAnswer(const unsigned char* bytes, std::size_t length) {
    TerminalEvent event;
    if (length < 4 || bytes[2] != 'G') return event;
    event.kind = TerminalEvent::Kind::GraphicsAnswer;
    const unsigned char* semicolon = static_cast<const unsigned char*>(std::memchr(bytes, ';', length));
    event.graphicsOk = semicolon != nullptr && static_cast<std::size_t>(bytes + length - semicolon) >= 3 &&
                       semicolon[1] == 'O' && semicolon[2] == 'K';
    return event;
}

}  // namespace

void KeyDecoder::addSequence(const char* bytes, PcKey key) {
    if (bytes == nullptr || static_cast<unsigned char>(bytes[0]) != kEsc || sequenceCount_ == kMaxSequences) return;
    const std::size_t length = std::strlen(bytes);
    if (length < 2 || length > kMaxSequenceLength) return;
    Sequence& sequence = sequences_[sequenceCount_++];
    std::memcpy(sequence.bytes, bytes, length + 1);
    sequence.length = length;
    sequence.key = key;
}

void KeyDecoder::feed(const char* bytes, std::size_t count) {
    const std::size_t room = kCapacity - length_;
    if (count > room) count = room;
    std::memcpy(buffer_ + length_, bytes, count);
    length_ += count;
}

void KeyDecoder::consume(std::size_t count) {
    std::memmove(buffer_, buffer_ + count, length_ - count);
    length_ -= count;
}

KeyDecoder::Match KeyDecoder::matchTable(PcKey& key, std::size_t& used) const {
    Match best = Match::No;
    for (int i = 0; i < sequenceCount_; ++i) {
        const Sequence& s = sequences_[i];
        if (s.length <= length_) {
            if (std::memcmp(buffer_, s.bytes, s.length) == 0) {
                key = s.key;
                used = s.length;
                return Match::Full;
            }
        } else if (std::memcmp(buffer_, s.bytes, length_) == 0) {
            best = Match::Prefix;
        }
    }
    return best;
}

TerminalEvent KeyDecoder::next(bool waitOver) {
    while (length_ > 0) {
        const unsigned char lead = buffer_[0];
        if (lead == kEsc) {
            PcKey key;
            std::size_t used = 0;
            const Match match = matchTable(key, used);
            if (match == Match::Full) {
                consume(used);
                return keyEvent(key);
            }
            const bool more = match == Match::Prefix || length_ == 1;
            std::size_t length = kNotASequence;
            TerminalEvent event;
            if (length_ >= 2) {
                const unsigned char kind = buffer_[1];
                if (kind == '[' && length_ >= 3 && buffer_[2] == '[') {
                    // The Linux console's F1 to F5: "ESC [ [ A" to "ESC [ [ E".
                    if (length_ == 3) {
                        length = 0;
                    } else if (buffer_[3] >= 'A' && buffer_[3] <= 'E') {
                        length = 4;
                        event = keyEvent(functionKey(buffer_[3] - 'A' + 1, 0));
                    }
                } else if (kind == '[') {
                    ControlSequence sequence;
                    length = parseControlSequence(buffer_, length_, sequence);
                    if (length != 0 && length != kNotASequence) event = controlSequenceEvent(sequence);
                } else if (kind == 'O') {
                    if (length_ == 2) {
                        length = 0;
                    } else {
                        std::size_t i = 2;
                        while (i < length_ && buffer_[i] >= '0' && buffer_[i] <= '9') ++i;  // modifiers
                        if (i == length_) {
                            length = 0;
                        } else if (buffer_[i] >= 0x40 && buffer_[i] <= 0x7E) {
                            length = i + 1;
                            event = keyEvent(singleShiftKey(buffer_[i]));
                        }
                    }
                } else if (kind == '_' || kind == 'P' || kind == ']') {
                    length = stringLength(buffer_, length_);
                    if (length != 0 && kind == '_') event = graphicsAnswer(buffer_, length);
                    if (length == 0 && length_ == kCapacity) length = kCapacity;  // no end in sight: drop it
                }
            }
            if ((length == 0 || more) && !waitOver) return {};  // the rest may be on its way
            if (length != 0 && length != kNotASequence) {
                consume(length);
                if (event.kind != TerminalEvent::Kind::None) return event;
                continue;  // a sequence of no key: dropped whole
            }
            consume(1);  // an Esc that starts nothing: the Esc key, the rest read on its own
            return keyEvent(character(kEscape));
        }
        if (lead < kFirstNonAscii) {
            consume(1);
            return keyEvent(asciiKey(lead));
        }
        // A character beyond ASCII is no key the PC types: it is dropped whole,
        // and bytes that are not UTF-8 one by one.
        const std::size_t length = utf8Length(lead);
        std::size_t have = 1;
        while (have < length && have < length_ && isContinuation(buffer_[have])) ++have;
        if (length != 0 && have == length_ && have < length && !waitOver) return {};
        consume(have);
    }
    return {};
}

}  // namespace kvplay
