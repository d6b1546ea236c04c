// PICTUR: picture files of seven types read into the PictureBuffer and moved
// into video memory, replacing the screen or merged onto it.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kPictureBufferSize = 16384;
constexpr int kPictureNameLimit = 14;

extern std::uint8_t PictureBuffer[kPictureBufferSize];

// The PictureBuffer as at start-up: all zero.
void resetPictures();

// name,type[,flag | offset | top,left,bottom,right]
//   C  run-length pairs            X (and any other letter)  7-byte header + CGA image
//   V  256-byte header + rows      E  EGA image, 350 rows     e  7-byte header + CGA image to EGA
//   M  into the buffer at offset   W  a screen rectangle
void PICTUR(const char* operands);

}  // namespace kv
