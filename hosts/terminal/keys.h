// What the terminal host makes of the bytes a terminal sends: the PC key bytes
// the program reads, and the terminal's answers to the host's questions. Pure
// functions and small state machines, so that they can be checked without a
// terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/escape_digits.h"

namespace kvplay {

// A key as the PC keyboard gives it: a character code, or an extended key (the
// byte 0, then its scan code).
struct PcKey {
    enum class Kind : std::uint8_t { None, Character, Extended };
    Kind kind = Kind::None;
    std::uint8_t code = 0;

    friend bool operator==(const PcKey&, const PcKey&) = default;
};

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;

// One thing the terminal sent: a key, or an answer to a question the host
// asked it (what it is, how large its cells are, whether it shows pictures).
struct TerminalEvent {
    enum class Kind : std::uint8_t { None, Key, DeviceAttributes, CellSize, GraphicsAnswer };
    Kind kind = Kind::None;
    PcKey key;           // Key
    bool sixel = false;  // DeviceAttributes: the terminal draws sixel pictures
    int cellHeight = 0;  // CellSize, in pixels
    int cellWidth = 0;
    bool graphicsOk = false;  // GraphicsAnswer: the picture protocol took the test picture
};

// Turns the terminal's bytes into events. Keys are what a PC keyboard can type
// without the Alt-and-keypad trick: ASCII characters, the control keys and the
// extended keys; every other character, every byte that is not UTF-8 and every
// sequence that is no key the PC has is dropped.
//
// The function and cursor keys are known in the forms terminals send them
// (xterm's CSI and SS3 forms, the "ESC [ n ~" of the VT220 and rxvt, the
// Linux console's "ESC [ [ A"), and also as terminfo spells them for this
// terminal (addSequence), which wins where the two disagree.
class KeyDecoder {
  public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr int kMaxSequences = 32;
    static constexpr std::size_t kMaxSequenceLength = 15;

    // A key of this terminal as terminfo gives it; ignored unless it starts
    // with Esc and has room.
    void addSequence(const char* bytes, PcKey key);

    // Bytes as read; what does not fit is dropped.
    void feed(const char* bytes, std::size_t count);

    // The next complete event, or Kind::None. With `waitOver`, bytes that could
    // still become a longer sequence are taken as they are: an Esc alone is the
    // Esc key, a cut UTF-8 character is dropped.
    TerminalEvent next(bool waitOver);

    // Bytes are held that more bytes could complete.
    bool holding() const { return length_ > 0; }

  private:
    enum class Match { No, Prefix, Full };
    struct Sequence {
        char bytes[kMaxSequenceLength + 1];
        std::size_t length;
        PcKey key;
    };
    Match matchTable(PcKey& key, std::size_t& used) const;
    void consume(std::size_t count);

    unsigned char buffer_[kCapacity] = {};
    std::size_t length_ = 0;
    Sequence sequences_[kMaxSequences] = {};
    int sequenceCount_ = 0;
};

// Esc and a digit for a function key, as in every host.
template <>
struct EscapeKeyTraits<PcKey> {
    static bool none(const PcKey& k) { return k.kind == PcKey::Kind::None; }
    static int character(const PcKey& k) { return k.kind == PcKey::Kind::Character ? k.code : -1; }
    static PcKey ordinary(std::uint8_t code) { return {PcKey::Kind::Character, code}; }
    static PcKey extended(std::uint8_t scanCode) { return {PcKey::Kind::Extended, scanCode}; }
};
using EscapeDigits = EscapeDigitRule<PcKey>;

}  // namespace kvplay
