// The frame library: numbered texts of the FrameFile (<base>.FRM), found through
// the FrameIndex (<base>.IND, one 9-byte entry per frame number: the offset as
// decimal text in 7 bytes, then 2 bytes not read), read one at a time into the
// FrameBuffer.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kFrameTextLimit = 1920;  // 24 lines of 80
constexpr int kFrameBufferSize = kFrameTextLimit + 1;
constexpr int kIndexEntrySize = 9;
constexpr int kIndexOffsetWidth = 7;
constexpr int kFrameItemLimit = 14;     // a GETFRM item
constexpr int kFramePartTextLimit = 6;  // selector and frame of a "[sel]frame" item
constexpr char kPartDelimiter = '@';

extern char FrameBuffer[kFrameBufferSize];

// Start-up hands over the two open files; ENDRUN closes them.
void attachFrameFiles(int frameFile, int frameIndex);
void closeFrameFiles();

// Reads frame `number` into the FrameBuffer, up to the frameTerminator, the end
// of the file or 1,920 characters, whichever comes first. A number without a
// frame (an entry of -1, or of no decimal offset, or past the end of the index)
// prints the not-found message, leaves the FrameBuffer as it was and gives -1.
std::int32_t readFrame(std::int32_t number);

// For an item "[selector]frame": reads the frame and cuts out part `selector`
// (the text after the (2 * selector + 1)-th at sign up to the next one). Returns
// the offset in the FrameBuffer where the part begins; it ends with a NUL.
int selectFramePart(const char* item);

void GETFRM(const char* operands);

}  // namespace kv
