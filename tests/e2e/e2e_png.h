// Reading the PNG dumps back as dots, where the marks of a sheet are the
// point: a filled circle, an emptied one, and nothing leaking out of either.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#ifdef KV_HAVE_PNG
#include <png.h>
#endif

namespace e2e {

struct Dots {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // A dot that is not the black of the background.
    bool lit(int y, int x) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return rgb[at] != 0 || rgb[at + 1] != 0 || rgb[at + 2] != 0;
    }
};

inline bool pngReadable() {
#ifdef KV_HAVE_PNG
    return true;
#else
    return false;
#endif
}

inline bool readPng(const std::string& path, Dots& dots) {
#ifdef KV_HAVE_PNG
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    dots.width = static_cast<int>(image.width);
    dots.height = static_cast<int>(image.height);
    dots.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, dots.rgb.data(), 0, nullptr) != 0;
#else
    (void)path;
    (void)dots;
    return false;
#endif
}

}  // namespace e2e
