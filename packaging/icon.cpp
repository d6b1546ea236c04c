// kvicon: the desktop icon, cut from a screen the player dumped and scaled.
//   kvicon SCREEN.png ICON.png SIZE X Y WIDTH HEIGHT
// takes the WIDTH x HEIGHT dots at (X, Y) of the screen, stretches them to the
// PC display's proportions (a 640 x 200 or 320 x 200 screen fills a 4:3 tube,
// so a dot is 2.4 or 1.2 times as tall as wide), and averages them down (or
// spreads them up) into a SIZE x SIZE square with rounded corners. An ICON
// whose name ends in .svg is the scalable icon instead: the same square, each
// run of like dots of a screen row one rectangle, SIZE the view box's side.
#include <png.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool readRgb(const char* path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

// How much of [a0, a1) overlaps [b0, b1).
double overlap(double a0, double a1, double b0, double b1) {
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// Coverage of a dot of the square by the rounded square inset by `inset`
// with corner radius `radius`, sampled 4 x 4 for smooth corners.
double coverage(int x, int y, int size, double inset, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double lo = inset + radius, hi = size - inset - radius;
            const double dx = px < lo ? lo - px : (px > hi ? px - hi : 0);
            const double dy = py < lo ? lo - py : (py > hi ? py - hi : 0);
            if (px >= inset && px <= size - inset && py >= inset && py <= size - inset &&
                dx * dx + dy * dy <= radius * radius)
                ++inside;
        }
    return inside / 16.0;
}

struct Placement {
    double aspect;  // a screen dot's height over its width, as shown
    double inset, radius;
    double scale;  // icon units per shown dot
    double left, top;
};

bool endsWith(const char* text, const char* end) {
    const std::size_t n = std::strlen(text), m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

// The scalable icon: a black rounded square clipping the cut, drawn as runs.
bool writeSvg(const char* path, const Image& screen, int size, int cropX, int cropY, int cropW, int cropH,
              const Placement& at) {
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
                 "<defs><clipPath id=\"r\"><rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"/>"
                 "</clipPath></defs>\n<g clip-path=\"url(#r)\" shape-rendering=\"crispEdges\">\n"
                 "<rect width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n",
                 size, size, size, size, at.inset, at.inset, size - 2 * at.inset, size - 2 * at.inset, at.radius, size,
                 size);
    const double dotW = at.scale, dotH = at.scale / at.aspect;
    for (int v = cropY; v < cropY + cropH; ++v)
        for (int u = cropX; u < cropX + cropW;) {
            const unsigned char* dot = screen.at(u, v);
            int run = 1;
            while (u + run < cropX + cropW && std::memcmp(screen.at(u + run, v), dot, 3) == 0) ++run;
            if (dot[0] != 0 || dot[1] != 0 || dot[2] != 0)
                std::fprintf(out,
                             "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" fill=\"#%02x%02x%02x\"/>\n",
                             at.left + (u - cropX) * dotW, at.top + (v - cropY) * dotH, run * dotW, dotH, dot[0],
                             dot[1], dot[2]);
            u += run;
        }
    std::fputs("</g>\n</svg>\n", out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: kvicon SCREEN.png ICON.png SIZE X Y WIDTH HEIGHT\n");
        return 2;
    }
    Image screen;
    if (!readRgb(argv[1], screen)) {
        std::fprintf(stderr, "kvicon: cannot read %s\n", argv[1]);
        return 1;
    }
    const int size = std::atoi(argv[3]), cropX = std::atoi(argv[4]), cropY = std::atoi(argv[5]);
    const int cropW = std::atoi(argv[6]), cropH = std::atoi(argv[7]);
    if (size < 16 || size > 1024 || cropW <= 0 || cropH <= 0 || cropX < 0 || cropY < 0 ||
        cropX + cropW > screen.width || cropY + cropH > screen.height) {
        std::fprintf(stderr, "kvicon: the cut does not fit the %d x %d screen\n", screen.width, screen.height);
        return 2;
    }
    const double aspect = 4.0 / 3.0 * screen.height / screen.width;  // a dot's height over its width, as shown
    const double inset = size / 16.0, radius = size / 6.0;
    // The cut, as shown, fitted into the square inside the inset and centred.
    const double shownW = cropW, shownH = cropH / aspect;
    const double inner = size - 2 * inset - 2 * (size / 24.0);
    const double scale = inner / std::max(shownW, shownH);  // icon dots per shown dot
    const double left = (size - shownW * scale) / 2, top = (size - shownH * scale) / 2;
    if (endsWith(argv[2], ".svg")) {
        if (writeSvg(argv[2], screen, size, cropX, cropY, cropW, cropH, {aspect, inset, radius, scale, left, top}))
            return 0;
        std::fprintf(stderr, "kvicon: cannot write %s\n", argv[2]);
        return 1;
    }

    const unsigned char background[3] = {0, 0, 0};
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The icon dot's footprint in screen dots.
            const double sx0 = (x - left) / scale + cropX, sx1 = (x + 1 - left) / scale + cropX;
            const double sy0 = (y - top) / scale * aspect + cropY, sy1 = (y + 1 - top) / scale * aspect + cropY;
            double sum[3] = {0, 0, 0}, area = 0;
            for (int v = std::max(cropY, static_cast<int>(std::floor(sy0)));
                 v < std::min(cropY + cropH, static_cast<int>(std::ceil(sy1))); ++v)
                for (int u = std::max(cropX, static_cast<int>(std::floor(sx0)));
                     u < std::min(cropX + cropW, static_cast<int>(std::ceil(sx1))); ++u) {
                    const double w = overlap(sx0, sx1, u, u + 1) * overlap(sy0, sy1, v, v + 1);
                    const unsigned char* dot = screen.at(u, v);
                    for (int c = 0; c < 3; ++c) sum[c] += w * dot[c];
                    area += w;
                }
            const double full = (sx1 - sx0) * (sy1 - sy0);
            unsigned char* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(std::lround((sum[c] + (full - area) * background[c]) / full));
            out[3] = static_cast<unsigned char>(std::lround(255 * coverage(x, y, size, inset, radius)));
        }

    png_image icon{};
    icon.version = PNG_IMAGE_VERSION;
    icon.width = static_cast<png_uint_32>(size);
    icon.height = static_cast<png_uint_32>(size);
    icon.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&icon, argv[2], 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "kvicon: cannot write %s: %s\n", argv[2], icon.message);
        return 1;
    }
    return 0;
}
