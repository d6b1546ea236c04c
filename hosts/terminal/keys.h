// What the terminal host makes of the bytes a terminal sends: the PC's keys,
// and the terminal's answers to the host's questions. Pure functions and a
// small state machine, so that they can be checked without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keys.h"

namespace kvplay {

// One thing the terminal sent: a key, or an answer to a question the host
// asked it (what it is, how large its cells are, whether it shows pictures).
struct TerminalEvent {
    enum class Kind : std::uint8_t { None, Key, DeviceAttributes, CellSize, GraphicsAnswer };
    Kind kind = Kind::None;
    pc::Key key;         // Key
    bool sixel = false;  // DeviceAttributes: the terminal draws sixel pictures
    int cellHeight = 0;  // CellSize, in pixels
    int cellWidth = 0;
    bool graphicsOk = false;  // GraphicsAnswer: the picture protocol took the test picture
};

// Turns the terminal's bytes into events. Keys are what a PC keyboard can type
// without the Alt-and-keypad trick: ASCII characters, the control keys and the
// extended keys; every other character, every byte that is not UTF-8 and every
// sequence that is no key the PC has is dropped. So is an answer of the
// terminal's that is not understood, whole, with however many parameters it
// has: none of it is ever typed into the course.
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
    void addSequence(const char* bytes, pc::Key key);

    // Bytes as read; what does not fit is dropped.
    void feed(const char* bytes, std::size_t count);

    // The next complete event, or Kind::None. With `waitOver`, bytes that could
    // still become a longer sequence are taken as they are: an Esc alone is the
    // Esc key, a cut UTF-8 character is dropped.
    TerminalEvent next(bool waitOver);

    // Bytes are held that more bytes could complete.
    bool holding() const { return length_ > 0; }

  private:
    struct Sequence {
        char bytes[kMaxSequenceLength + 1];
        std::size_t length;
        pc::Key key;
    };
    enum class Match : std::uint8_t { No, Prefix, Full };
    Match matchTable(pc::Key& key, std::size_t& used) const;
    void consume(std::size_t count);
    bool skipRest();

    // The rest of a sequence too long to hold, still to come and be dropped.
    enum class Skipping : std::uint8_t { No, ControlSequence, String };
    Skipping skipping_ = Skipping::No;

    unsigned char buffer_[kCapacity] = {};
    std::size_t length_ = 0;
    Sequence sequences_[kMaxSequences] = {};
    int sequenceCount_ = 0;
};

}  // namespace kvplay
