// The screen as a PNG picture (print screen, screen dumps), written through
// libpng when the build has it. All of libpng's and zlib's working memory comes
// from one fixed area, so writing a picture allocates nothing.
#pragma once

#include "platform/render.h"

namespace pc {

// Whether this build can write PNG pictures at all.
bool pngSupported();

// `image` as an 8-bit RGB PNG on the open file descriptor `fd` (left open).
// False when anything fails, and always without libpng.
bool writePng(const RgbImage& image, int fd);

// `image` as a PNG file at `path`, created or replaced. On failure no partial
// file is left behind.
bool writePngFile(const RgbImage& image, const char* path);

}  // namespace pc
