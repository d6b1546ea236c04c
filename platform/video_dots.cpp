#include <bit>
#include <cstring>
#include <utility>

#include "platform/video_state.h"

namespace pc {
namespace {

// Where dot (y, x) lives: its byte, the shift of its bits and their mask.
struct DotPlace {
    std::uint8_t* byte;
    int shift;
    int mask;
};

inline bool placeDot(int y, int x, DotPlace& place) {
    const VideoState& v = theVideoState;
    if (v.kind == VideoKind::Text || y < 0 || x < 0 || y >= v.dotRows || x >= v.dotColumns) return false;
    switch (v.kind) {
        case VideoKind::Cga4: place = {theCgaMemory + cgaRowOffset(y, x >> 2), (3 - (x & 3)) * 2, 0x03}; return true;
        case VideoKind::Cga2: place = {theCgaMemory + cgaRowOffset(y, x >> 3), 7 - (x & 7), 0x01}; return true;
        default:
            place = {theEgaMemory + static_cast<std::size_t>(y) * kBytesPerDotRow + (x >> 3), 7 - (x & 7), 0x01};
            return true;
    }
}

inline void writePlaced(const DotPlace& place, int colour) {
    const int bits = (colour & place.mask) << place.shift;
    if (colour & kXorBit)
        *place.byte = static_cast<std::uint8_t>(*place.byte ^ bits);
    else
        *place.byte = static_cast<std::uint8_t>((*place.byte & ~(place.mask << place.shift)) | bits);
}

// A graphics row as bytes: the first byte of row y, and how the dots sit in a
// byte (the leftmost in the high bits).
struct DotRow {
    std::uint8_t* bytes;
    int bits;     // bits a dot: 2 in the four-colour modes, else 1
    int perByte;  // dots a byte
    int mask;     // one dot's bits, in the low end
};

// False in a text mode or for a row off the screen.
bool placeRow(int y, DotRow& row) {
    const VideoState& v = theVideoState;
    if (v.kind == VideoKind::Text || y < 0 || y >= v.dotRows) return false;
    switch (v.kind) {
        case VideoKind::Cga4: row = {theCgaMemory + cgaRowOffset(y, 0), 2, 4, 0x03}; return true;
        case VideoKind::Cga2: row = {theCgaMemory + cgaRowOffset(y, 0), 1, 8, 0x01}; return true;
        default: row = {theEgaMemory + static_cast<std::size_t>(y) * kBytesPerDotRow, 1, 8, 0x01}; return true;
    }
}

// The bits of dots `first` to `last` of a byte (positions from the left).
unsigned dotsMask(const DotRow& row, int first, int last) {
    const unsigned fromFirst = 0xFFu >> (first * row.bits);
    const unsigned toLast = 0xFFu << ((row.perByte - 1 - last) * row.bits);
    return fromFirst & toLast & 0xFFu;
}

// The byte's dots under `mask` given the pattern's bits, or XORed with them.
void writeMasked(std::uint8_t& byte, unsigned mask, unsigned pattern, bool xorDots) {
    if (xorDots)
        byte = static_cast<std::uint8_t>(byte ^ (pattern & mask));
    else
        byte = static_cast<std::uint8_t>((byte & ~mask) | (pattern & mask));
}

// The dots of a byte that are lit (lit) or background (!lit), as a set bit
// where each dot's bits are (the lowest of its two in the four-colour modes).
unsigned dotsFound(const DotRow& row, unsigned byte, bool lit) {
    const unsigned litDots = row.bits == 1 ? byte : (byte | byte >> 1) & 0x55u;
    return lit ? litDots : ~litDots & (row.bits == 1 ? 0xFFu : 0x55u);
}

// The list's dots in one kind of graphics mode, its layout known to the compiler.
template <VideoKind kind>
void writeListIn(const DotPosition* dots, int count, int colour) {
    constexpr unsigned bits = kind == VideoKind::Cga4 ? 2 : 1;
    constexpr unsigned perByte = 8 / bits;
    constexpr unsigned mask = (1u << bits) - 1;
    std::uint8_t* const memory = kind == VideoKind::Ega ? theEgaMemory : theCgaMemory;
    const auto rows = static_cast<unsigned>(theVideoState.dotRows);
    const auto columns = static_cast<unsigned>(theVideoState.dotColumns);
    const unsigned dotBits = static_cast<unsigned>(colour) & mask;
    const bool xorDots = (colour & kXorBit) != 0;
    for (int k = 0; k < count; ++k) {
        // Unsigned, so that one comparison clips each side and the divisions are shifts.
        const auto y = static_cast<unsigned>(dots[k].y), x = static_cast<unsigned>(dots[k].x);
        if (y >= rows || x >= columns) continue;
        const std::size_t rowStart = kind == VideoKind::Ega ? std::size_t{y} * kBytesPerDotRow
                                                            : (y & 1u) * kCgaBankBytes + (y >> 1) * kBytesPerDotRow;
        std::uint8_t& byte = memory[rowStart + x / perByte];
        const unsigned shift = (perByte - 1 - x % perByte) * bits;
        if (xorDots)
            byte = static_cast<std::uint8_t>(byte ^ (dotBits << shift));
        else
            byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (dotBits << shift));
    }
}

}  // namespace

void writeDot(int y, int x, int colour) {
    DotPlace place;
    if (placeDot(y, x, place)) writePlaced(place, colour);
}

int readDot(int y, int x) {
    DotPlace place;
    if (!placeDot(y, x, place)) return 0;
    return (*place.byte >> place.shift) & place.mask;
}

void writeDots(int y, int x0, int x1, int colour) {
    DotRow row;
    if (!placeRow(y, row)) return;
    if (x0 > x1) std::swap(x0, x1);
    if (x0 < 0) x0 = 0;
    if (x1 >= theVideoState.dotColumns) x1 = theVideoState.dotColumns - 1;
    if (x0 > x1) return;
    // The colour in every dot of a byte: 0x55 spreads two bits over four dots.
    const unsigned pattern = (static_cast<unsigned>(colour & row.mask) * (row.bits == 2 ? 0x55u : 0xFFu)) & 0xFFu;
    const bool xorDots = (colour & kXorBit) != 0;
    const int first = x0 / row.perByte, last = x1 / row.perByte;
    const int firstDot = x0 % row.perByte, lastDot = x1 % row.perByte;
    if (first == last) {
        writeMasked(row.bytes[first], dotsMask(row, firstDot, lastDot), pattern, xorDots);
        return;
    }
    writeMasked(row.bytes[first], dotsMask(row, firstDot, row.perByte - 1), pattern, xorDots);
    std::uint8_t* whole = row.bytes + first + 1;
    const auto wholeCount = static_cast<std::size_t>(last - first - 1);
    if (xorDots)
        for (std::size_t b = 0; b < wholeCount; ++b) whole[b] = static_cast<std::uint8_t>(whole[b] ^ pattern);
    else
        std::memset(whole, static_cast<int>(pattern), wholeCount);
    writeMasked(row.bytes[last], dotsMask(row, 0, lastDot), pattern, xorDots);
}

void writeDotList(const DotPosition* dots, int count, int colour) {
    switch (theVideoState.kind) {
        case VideoKind::Text: return;
        case VideoKind::Cga4: writeListIn<VideoKind::Cga4>(dots, count, colour); return;
        case VideoKind::Cga2: writeListIn<VideoKind::Cga2>(dots, count, colour); return;
        case VideoKind::Ega: writeListIn<VideoKind::Ega>(dots, count, colour); return;
    }
}

int findDot(int y, int x, int step, bool lit) {
    DotRow row;
    const int columns = theVideoState.dotColumns;
    if (!placeRow(y, row) || x < 0 || x >= columns) return x;
    const int lastByte = columns / row.perByte - 1;
    int b = x / row.perByte;
    // The dots of the first byte from x on, in the direction of travel.
    const int before = x % row.perByte * row.bits, after = (row.perByte - 1 - x % row.perByte) * row.bits;
    unsigned found = dotsFound(row, row.bytes[b], lit) & (step > 0 ? 0xFFu >> before : 0xFFu << after);
    while (found == 0) {
        b += step;
        if (b < 0) return -1;
        if (b > lastByte) return columns;
        found = dotsFound(row, row.bytes[b], lit);
    }
    // The nearest found dot: the highest bit going right, the lowest going left.
    const int bit = step > 0 ? std::bit_width(found) - 1 : std::countr_zero(found);
    return b * row.perByte + (7 - bit) / row.bits;
}

}  // namespace pc
