// PICTUR: picture files of seven types read into the PictureBuffer and moved
// into video memory, replacing the screen or merged onto it.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kPictureBufferSize = 16384;
constexpr int kPictureNameLimit = 14;

extern std::uint8_t PictureBuffer[kPictureBufferSize];

void PICTUR(const char* operands);  // name,type,...

}  // namespace kv
