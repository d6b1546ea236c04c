#include "hosts/terminal/keys.h"

#include <cstring>

namespace kvplay {
namespace {

using pc::Key;

constexpr unsigned char kBell = 0x07;
constexpr unsigned char kDelete = 127;  // what most terminals send for Backspace
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr unsigned char kStringTerminator = '\\';  // after an Esc, the end of a string
constexpr int kLargestParameter = 100'000;         // larger values are kept at about this

// The modifier numbers of xterm's "CSI 1 ; m P" forms: 1 + Shift 1 + Alt 2 + Ctrl 4.
constexpr int kXtermShift = 1, kXtermAlt = 2, kXtermCtrl = 4;

// The PC's modifiers of an xterm modifier parameter (1 or absent for none).
pc::Modifiers modifiersOf(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    pc::Modifiers modifiers = 0;
    if (bits & kXtermShift) modifiers |= pc::kShift;
    if (bits & kXtermAlt) modifiers |= pc::kAlt;
    if (bits & kXtermCtrl) modifiers |= pc::kCtrl;
    return modifiers;
}

// What the bytes from an Esc at the start of the buffer are.
struct Decoded {
    enum class Status : std::uint8_t {
        Incomplete,    // more bytes could make it a sequence, or a longer one
        Sequence,      // `length` bytes: `event`, or nothing when they are no key and no answer understood
        NotASequence,  // the Esc starts nothing: it is the Esc key
    };
    Status status = Status::NotASequence;
    std::size_t length = 0;
    TerminalEvent event;
    bool cut = false;  // the buffer ended before the sequence: the rest is to be dropped as it comes
};

constexpr Decoded kIncomplete{Decoded::Status::Incomplete, 0, {}, false};
constexpr Decoded kNotASequence{};

TerminalEvent keyEvent(Key key) {
    TerminalEvent event;
    if (!key.none()) {
        event.kind = TerminalEvent::Kind::Key;
        event.key = key;
    }
    return event;
}

Decoded sequence(std::size_t length, TerminalEvent event = {}) {
    return {Decoded::Status::Sequence, length, event, false};
}

Decoded cutSequence(std::size_t length) { return {Decoded::Status::Sequence, length, {}, true}; }

// The keys of "ESC [ n ~" (VT220, xterm, rxvt; rxvt ends shifted keys with $
// and controlled ones with ^).
Key tildeKey(int n, pc::Modifiers modifiers) {
    switch (n) {
        case 1:
        case 7: return Key::extended(pc::kScanHome);
        case 2: return Key::extended(pc::kScanInsert);
        case 3: return Key::extended(pc::kScanDelete);
        case 4:
        case 8: return Key::extended(pc::kScanEnd);
        case 5: return Key::extended(pc::kScanPageUp);
        case 6: return Key::extended(pc::kScanPageDown);
        default: break;
    }
    if (n >= 11 && n <= 15) return pc::functionKey(n - 10, modifiers);
    if (n >= 17 && n <= 21) return pc::functionKey(n - 11, modifiers);
    return {};
}

// The final letters that name the same key after CSI and SS3.
Key letterKey(unsigned char letter, pc::Modifiers modifiers) {
    switch (letter) {
        case 'A': return Key::extended(pc::kScanUp);
        case 'B': return Key::extended(pc::kScanDown);
        case 'C': return Key::extended(pc::kScanRight);
        case 'D': return Key::extended(pc::kScanLeft);
        case 'H': return Key::extended(pc::kScanHome);
        case 'F': return Key::extended(pc::kScanEnd);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return pc::functionKey(letter - 'P' + 1, modifiers);
        default: return {};
    }
}

// SS3 forms: the keys above, and the keypad in its application mode (which the
// keypad-transmit string of many terminals turns on), whose keys type what
// they show.
Key singleShiftKey(unsigned char letter) {
    if (letter == 'M') return Key::ordinary(pc::kKeyEnter);
    if (letter >= 'p' && letter <= 'y') return Key::ordinary(static_cast<std::uint8_t>('0' + letter - 'p'));
    switch (letter) {
        case 'j': return Key::ordinary('*');
        case 'k': return Key::ordinary('+');
        case 'l': return Key::ordinary(',');
        case 'm': return Key::ordinary('-');
        case 'n': return Key::ordinary('.');
        case 'o': return Key::ordinary('/');
        case 'X': return Key::ordinary('=');
        default: return letterKey(letter, 0);
    }
}

// Ctrl with \ ] ^ _ (and the digits some terminals map to them): Ctrl with
// anything but a letter is no key in any host.
constexpr unsigned char kFirstCtrlSign = 0x1C, kLastCtrlSign = 0x1F;

Key asciiKey(unsigned char byte) {
    if (byte == 0) return Key::extended(pc::kScanCtrlAt);
    if (byte >= kFirstCtrlSign && byte <= kLastCtrlSign) return {};
    if (byte == '\r' || byte == '\n') return Key::ordinary(pc::kKeyEnter);
    if (byte == kDelete || byte == '\b') return Key::ordinary(pc::kKeyBackspace);
    return Key::ordinary(byte);  // controls are keys too (Tab, Esc, Ctrl-letters)
}

// How long a UTF-8 character is from its first byte; 0 for a byte that starts none.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }

// "ESC [ ...": what a key or an answer needs of it. The parameters may be
// any number; only the first three are kept, and whether a later one is 4.
struct ControlSequence {
    unsigned char marker = 0;  // a private marker ('?', '>'...) or 0
    int first[3] = {};         // the first three parameters (0 when absent)
    int count = 0;             // parameters given
    bool laterFour = false;    // a parameter after the first is 4
    bool intermediate = false;
    unsigned char final = 0;
};

void addDigit(ControlSequence& s, int digit) {
    if (s.count <= 3) {
        int& value = s.first[s.count - 1];
        if (value < kLargestParameter) value = value * 10 + digit;
    }
}

void endParameter(ControlSequence& s, int value) {
    if (s.count > 1 && value == 4) s.laterFour = true;
}

// Reads "ESC [ ..." (the Esc at bytes[0]). An rxvt key may end in '$', which
// in a private answer is an intermediate byte.
Decoded decodeControlSequence(const unsigned char* bytes, std::size_t length, ControlSequence& s) {
    std::size_t i = 2;
    if (i < length && bytes[i] >= 0x3C && bytes[i] <= 0x3F) s.marker = bytes[i++];
    bool inNumber = false;
    int value = 0;
    for (; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (b >= '0' && b <= '9' && !s.intermediate) {
            if (!inNumber) {
                ++s.count;
                inNumber = true;
                value = 0;
            }
            if (value < kLargestParameter) value = value * 10 + (b - '0');
            addDigit(s, b - '0');
        } else if ((b == ';' || b == ':') && !s.intermediate) {
            if (!inNumber) ++s.count;  // an empty parameter
            endParameter(s, inNumber ? value : 0);
            inNumber = false;
        } else if (isFinal(b) || (b == '$' && s.marker == 0)) {
            if (inNumber) endParameter(s, value);
            s.final = b;
            return sequence(i + 1);
        } else if (isIntermediate(b)) {
            s.intermediate = true;  // nothing a key needs
        } else {
            return kNotASequence;
        }
    }
    return kIncomplete;
}

TerminalEvent controlSequenceEvent(const ControlSequence& s) {
    TerminalEvent event;
    if (s.marker == '?' && s.final == 'c' && !s.intermediate) {
        // Primary device attributes: the terminal's class, then its features (4: sixel).
        event.kind = TerminalEvent::Kind::DeviceAttributes;
        event.sixel = s.laterFour;
        return event;
    }
    if (s.marker != 0 || s.intermediate) return event;  // an answer to nothing we asked
    if (s.final == 't') {
        if (s.first[0] == 6 && s.count >= 3) {
            event.kind = TerminalEvent::Kind::CellSize;
            event.cellHeight = s.first[1];
            event.cellWidth = s.first[2];
        }
        return event;
    }
    const int n = s.first[0];
    const int modifier = s.first[1];
    switch (s.final) {
        case '~': return keyEvent(tildeKey(n, modifiersOf(modifier)));
        case '$': return keyEvent(tildeKey(n, pc::kShift));
        case '^': return keyEvent(tildeKey(n, pc::kCtrl));
        case '@': return keyEvent(tildeKey(n, pc::kCtrl | pc::kShift));
        case 'Z': return keyEvent(Key::extended(pc::kScanShiftTab));
        default: return keyEvent(letterKey(s.final, modifiersOf(modifier)));
    }
}

Decoded decodeCsi(const unsigned char* bytes, std::size_t length) {
    ControlSequence s;
    Decoded decoded = decodeControlSequence(bytes, length, s);
    if (decoded.status == Decoded::Status::Sequence) decoded.event = controlSequenceEvent(s);
    return decoded;
}

// The Linux console's F1 to F5: "ESC [ [ A" to "ESC [ [ E".
Decoded decodeLinuxFunctionKey(const unsigned char* bytes, std::size_t length) {
    if (length == 3) return kIncomplete;
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return sequence(4, keyEvent(pc::functionKey(bytes[3] - 'A' + 1, 0)));
    return kNotASequence;
}

// "ESC O x", with modifier digits before the letter in some terminals.
Decoded decodeSingleShift(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 2;
    while (i < length && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    if (i == length) return kIncomplete;
    if (isFinal(bytes[i])) return sequence(i + 1, keyEvent(singleShiftKey(bytes[i])));
    return kNotASequence;
}

// The answer of the picture protocol: "ESC _ G <keys> ; OK ESC \".
TerminalEvent graphicsAnswer(const unsigned char* bytes, std::size_t length) {
    TerminalEvent event;
    if (length < 4 || bytes[2] != 'G') return event;
    event.kind = TerminalEvent::Kind::GraphicsAnswer;
    const auto* semicolon = static_cast<const unsigned char*>(std::memchr(bytes, ';', length));
    event.graphicsOk = semicolon != nullptr && static_cast<std::size_t>(bytes + length - semicolon) >= 3 &&
                       semicolon[1] == 'O' && semicolon[2] == 'K';
    return event;
}

// A string the terminal sends in answer (APC, DCS, OSC), up to and with its
// terminator (ST or BEL). One with no end in a full buffer is dropped.
Decoded decodeString(const unsigned char* bytes, std::size_t length, bool bufferFull) {
    for (std::size_t i = 2; i < length; ++i) {
        std::size_t end = 0;
        if (bytes[i] == kBell) {
            end = i + 1;
        } else if (bytes[i] == pc::kKeyEscape) {
            if (i + 1 == length) break;
            end = bytes[i + 1] == kStringTerminator ? i + 2 : i;  // an Esc that is no ST ends the string before it
        } else {
            continue;
        }
        return sequence(end, bytes[1] == '_' ? graphicsAnswer(bytes, end) : TerminalEvent{});
    }
    return bufferFull ? cutSequence(length) : kIncomplete;
}

Decoded decodeEscape(const unsigned char* bytes, std::size_t length, bool bufferFull) {
    if (length == 1) return kIncomplete;
    switch (bytes[1]) {
        case '[':
            if (length == 2) return kIncomplete;
            if (bytes[2] == '[') return decodeLinuxFunctionKey(bytes, length);
            {
                const Decoded decoded = decodeCsi(bytes, length);
                // A reply longer than the buffer: no end in sight, dropped whole.
                if (decoded.status == Decoded::Status::Incomplete && bufferFull) return cutSequence(length);
                return decoded;
            }
        case 'O': return length == 2 ? kIncomplete : decodeSingleShift(bytes, length);
        case '_':
        case 'P':
        case ']': return decodeString(bytes, length, bufferFull);
        default: return kNotASequence;
    }
}

}  // namespace

void KeyDecoder::addSequence(const char* bytes, Key key) {
    if (bytes == nullptr || static_cast<unsigned char>(bytes[0]) != pc::kKeyEscape || sequenceCount_ == kMaxSequences)
        return;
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

KeyDecoder::Match KeyDecoder::matchTable(Key& key, std::size_t& used) const {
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

// Drops what is left of a sequence that did not fit; true while more of it
// may come.
bool KeyDecoder::skipRest() {
    std::size_t i = 0;
    if (skipping_ == Skipping::ControlSequence) {
        while (i < length_ && buffer_[i] >= 0x20 && buffer_[i] <= 0x3F) ++i;  // parameters, intermediates
        if (i < length_) {
            if (isFinal(buffer_[i])) ++i;
            skipping_ = Skipping::No;
        }
    } else {
        while (i < length_ && buffer_[i] != kBell && buffer_[i] != pc::kKeyEscape) ++i;
        if (i < length_ && buffer_[i] == kBell) {
            ++i;
            skipping_ = Skipping::No;
        } else if (i + 1 < length_) {  // an Esc: ST ends the string, another Esc starts what comes next
            if (buffer_[i + 1] == kStringTerminator) i += 2;
            skipping_ = Skipping::No;
        }
    }
    consume(i);
    return skipping_ != Skipping::No;
}

TerminalEvent KeyDecoder::next(bool waitOver) {
    while (length_ > 0) {
        if (skipping_ != Skipping::No && skipRest()) return {};
        const unsigned char lead = buffer_[0];
        if (lead == pc::kKeyEscape) {
            Key key;
            std::size_t used = 0;
            const Match match = matchTable(key, used);
            if (match == Match::Full) {
                consume(used);
                return keyEvent(key);
            }
            const Decoded decoded = decodeEscape(buffer_, length_, length_ == kCapacity);
            const bool more = match == Match::Prefix || decoded.status == Decoded::Status::Incomplete;
            if (more && !waitOver) return {};  // the rest may be on its way
            if (decoded.status == Decoded::Status::Sequence) {
                if (decoded.cut) skipping_ = buffer_[1] == '[' ? Skipping::ControlSequence : Skipping::String;
                consume(decoded.length);
                if (decoded.event.kind != TerminalEvent::Kind::None) return decoded.event;
                continue;  // a sequence of no key, or an answer not understood: dropped whole
            }
            consume(1);  // an Esc that starts nothing: the Esc key, the rest read on its own
            return keyEvent(Key::ordinary(pc::kKeyEscape));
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
