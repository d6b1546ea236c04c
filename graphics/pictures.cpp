#include "graphics/pictures.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/messages.h"
#include "engine/numbers.h"
#include "engine/session.h"
#include "engine/tokens.h"
#include "platform/files.h"
#include "platform/video.h"
#include "screen/screen_state.h"

namespace kv {

std::uint8_t PictureBuffer[kPictureBufferSize];

namespace {

constexpr std::size_t kBufferBytes = kPictureBufferSize;
static_assert(kBufferBytes == pc::kCgaMemoryBytes, "a CGA screen image fills the buffer exactly");

// Longer than any name a message can carry, so the message names the file as
// the course wrote it.
constexpr std::size_t kNameBufferSize = 512;
constexpr std::size_t kPathSize = 4096 + kPictureNameLimit + 2;

constexpr std::size_t kCompressedBlockBytes = 512;
constexpr std::int64_t kScreenHeaderBytes = 7;      // types X and e
constexpr std::int64_t kRowImageHeaderBytes = 256;  // type V
constexpr std::size_t kBytesPerRow = pc::kBytesPerDotRow;
constexpr int kEgaImageRows = 350;
constexpr std::size_t kEgaImageBytes = kEgaImageRows * kBytesPerRow;  // 16,384 then 11,616 bytes
static_assert(kEgaImageBytes <= pc::kEgaMemoryBytes);

constexpr int kTextModeWithWideRows = 3;
constexpr int kWideTextRowBytes = 160;
constexpr int kNarrowTextRowBytes = 80;

// ---- the file ----

// The file the course names, or -1 after the message. A name over the limit is
// refused rather than cut: a cut name could open a different picture.
int openPicture() {
    char name[kNameBufferSize];
    tokenString(0, name, sizeof name);
    char path[kPathSize];
    int handle = -1;
    if (std::strlen(name) <= kPictureNameLimit && courseFilePath(name, path, sizeof path)) handle = pc::openFile(path);
    if (handle < 0) printMessage("Unable to open %s\n", name);
    return handle;
}

// Reads what the file still holds, up to `count` bytes; a short file leaves the
// rest of the destination as it was.
void readBytes(int handle, std::uint8_t* destination, std::size_t count) { pc::readFile(handle, destination, count); }

// A header is skipped unread; a file shorter than its header then reads nothing.
void readAfterHeader(int handle, std::int64_t header, std::uint8_t* destination, std::size_t count) {
    if (pc::seekFile(handle, header)) readBytes(handle, destination, count);
}

// ---- CGA images ----

bool plainCopyWanted() { return tokenText(2)[0] == 'F'; }

// Merging ORs only the shown rows; the unshown tails of the banks are left alone.
void mergeCgaImage() {
    std::uint8_t* video = pc::cgaMemory();
    for (std::size_t k = 0; k < pc::kCgaShownBankBytes; ++k) {
        video[k] |= PictureBuffer[k];
        video[pc::kCgaBankBytes + k] |= PictureBuffer[pc::kCgaBankBytes + k];
    }
}

void showCgaImage() {
    if (plainCopyWanted())
        std::memcpy(pc::cgaMemory(), PictureBuffer, kBufferBytes);
    else
        mergeCgaImage();
}

// Value/count pairs; a count of 0 or a negative one stores nothing. Output past
// the end of the buffer is cut.
void decodeBlock(const std::uint8_t* block, std::size_t length, std::size_t& output) {
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const int count = static_cast<std::int8_t>(block[i + 1]);
        if (count <= 0) continue;
        const std::size_t stored = std::min<std::size_t>(static_cast<std::size_t>(count), kBufferBytes - output);
        std::memset(PictureBuffer + output, block[i], stored);
        output += stored;
    }
}

void loadCompressed(int handle) {
    std::uint8_t block[kCompressedBlockBytes];
    std::size_t output = 0;
    while (output < kBufferBytes) {
        const std::size_t length = pc::readFile(handle, block, sizeof block);
        if (length == 0) break;
        decodeBlock(block, length, output);  // an unpaired last byte of a block is ignored
    }
    showCgaImage();
}

void loadScreenImage(int handle) {
    readAfterHeader(handle, kScreenHeaderBytes, PictureBuffer, kBufferBytes);
    showCgaImage();
}

// Rows in natural order, row y merged into the bank and place it has on screen.
void loadRowImage(int handle) {
    readAfterHeader(handle, kRowImageHeaderBytes, PictureBuffer, kBufferBytes);
    std::uint8_t* video = pc::cgaMemory();
    for (int y = 0; y < pc::kCgaDotRows; ++y) {
        const std::uint8_t* row = PictureBuffer + static_cast<std::size_t>(y) * kBytesPerRow;
        std::uint8_t* screen = video + pc::cgaRowOffset(y, 0);
        for (std::size_t b = 0; b < kBytesPerRow; ++b) screen[b] |= row[b];
    }
}

// ---- EGA images: one plane at A000h, bytes written as they come ----

// Straight into video memory: the PictureBuffer is not involved, and a short
// file leaves the rest of the screen as it was.
void loadEgaImage(int handle) { readBytes(handle, pc::egaMemory(), kEgaImageBytes); }

void loadCgaImageToEga(int handle) {
    readAfterHeader(handle, kScreenHeaderBytes, PictureBuffer, kBufferBytes);
    std::uint8_t* video = pc::egaMemory();
    for (int y = 0; y < pc::kCgaDotRows; ++y)
        std::memcpy(video + static_cast<std::size_t>(y) * kBytesPerRow, PictureBuffer + pc::cgaRowOffset(y, 0),
                    kBytesPerRow);
}

// ---- type M ----

// An offset outside the buffer has no room at all: nothing is read.
void loadIntoBuffer(int handle) {
    const std::int32_t offset = tokenValue(2);
    if (offset < 0 || offset >= kPictureBufferSize) return;
    const auto at = static_cast<std::size_t>(offset);
    readBytes(handle, PictureBuffer + at, kBufferBytes - at);
}

// ---- type W ----

enum class WindowMemory { Text, Cga, Ega };

// What a window rectangle is put into, by the mode letter.
struct WindowSurface {
    WindowMemory memory;
    int linesPerRow;   // 1 in text mode (a row of cells), 8 dot lines in graphics
    int unitBytes;     // bytes a column takes: a cell is a character and an attribute
    int columns;       // columns on the screen
    int textRowBytes;  // text mode only
};

WindowSurface windowSurface() {
    const int graphicsColumns = static_cast<int>(kBytesPerRow);
    if (ModeLetter == 'T') {
        const int rowBytes = pc::getVideoMode() == kTextModeWithWideRows ? kWideTextRowBytes : kNarrowTextRowBytes;
        return {WindowMemory::Text, 1, pc::kBytesPerCell, rowBytes / pc::kBytesPerCell, rowBytes};
    }
    if (ModeLetter == 'E') return {WindowMemory::Ega, pc::kCellDots, 1, graphicsColumns, 0};
    return {WindowMemory::Cga, pc::kCellDots, 1, graphicsColumns, 0};
}

// The video memory of column 0 of line k of text row `row`, or nullptr when the
// line is off the screen.
std::uint8_t* windowLine(const WindowSurface& surface, int row, int k) {
    if (surface.memory == WindowMemory::Text) {
        if (row < 0 || row >= pc::kTextRows) return nullptr;
        return pc::cgaMemory() + static_cast<std::size_t>(row) * static_cast<std::size_t>(surface.textRowBytes);
    }
    const int y = row * pc::kCellDots + k;
    if (surface.memory == WindowMemory::Ega) {
        if (y < 0 || y >= kEgaImageRows) return nullptr;
        return pc::egaMemory() + static_cast<std::size_t>(y) * kBytesPerRow;
    }
    if (y < 0 || y >= pc::kCgaDotRows) return nullptr;
    return pc::cgaMemory() + pc::cgaRowOffset(y, 0);
}

// One line takes (right - left + 1) columns' bytes from the buffer at `from`;
// the columns off the screen are skipped, and so is all that lies past the end
// of the buffer.
void putWindowLine(std::uint8_t* line, const WindowSurface& surface, int left, int right, long from) {
    const int first = std::max(left, 0);
    const int last = std::min(right, surface.columns - 1);
    if (line == nullptr || first > last) return;
    const long start = from + static_cast<long>(first - left) * surface.unitBytes;
    if (start >= kPictureBufferSize) return;
    const long wanted = static_cast<long>(last - first + 1) * surface.unitBytes;
    const long count = std::min(wanted, kPictureBufferSize - start);
    std::memcpy(line + first * surface.unitBytes, PictureBuffer + start, static_cast<std::size_t>(count));
}

void putWindow(int top, int left, int bottom, int right) {
    if (left > right) return;
    const WindowSurface surface = windowSurface();
    const long lineBytes = static_cast<long>(right - left + 1) * surface.unitBytes;
    long from = 0;
    for (int row = top; row <= bottom; ++row) {
        for (int k = 0; k < surface.linesPerRow; ++k) {
            if (from >= kPictureBufferSize) return;
            putWindowLine(windowLine(surface, row, k), surface, left, right, from);
            from += lineBytes;
        }
    }
}

// Written as numbers in the statement, never as variables.
int windowNumber(int i) { return convertNumber16(tokenText(i)); }

void loadWindow(int handle) {
    readBytes(handle, PictureBuffer, kBufferBytes);
    putWindow(windowNumber(2), windowNumber(3), windowNumber(4), windowNumber(5));
}

void loadByType(int handle, char type) {
    switch (type) {
        case 'C': loadCompressed(handle); break;
        case 'V': loadRowImage(handle); break;
        case 'E': loadEgaImage(handle); break;
        case 'e': loadCgaImageToEga(handle); break;
        case 'M': loadIntoBuffer(handle); break;
        case 'W': loadWindow(handle); break;
        default: loadScreenImage(handle); break;  // X and every letter not listed
    }
}

}  // namespace

void resetPictures() { std::memset(PictureBuffer, 0, sizeof PictureBuffer); }

void PICTUR(const char* operands) {
    setOperands(operands);
    const int handle = openPicture();
    if (handle < 0) return;
    loadByType(handle, tokenText(1)[0]);
    pc::closeFile(handle);
}

}  // namespace kv
