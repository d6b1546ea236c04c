// The 640 x 200 picture scaled to the window, sharply but evenly. A plain
// nearest-dot scale to 960 rows gives some dot rows 4 pixels and others 5,
// so that letters and lines change weight from row to row; a smooth scale
// blurs them. Here each pixel of the window takes the colours of the dots it
// covers in proportion to how much of it each covers: a dot fills every pixel
// that lies wholly inside it, and only the one pixel that an edge between two
// dots crosses is a mix of the two. At a whole-number scale that is the plain
// integer scale; at any other, every dot row and every dot column covers
// exactly the same share of the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace pc {

// A rectangle of dots or of pixels: [x0, x1) x [y0, y1).
struct Span {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const Span&, const Span&) = default;
};

// The smallest rectangle holding both.
Span unite(const Span& a, const Span& b);

// How a pixel is packed into 32 bits: where the red, green and blue bytes go,
// and the bits always set (an alpha or padding byte).
struct PixelLayout {
    int redShift = 16, greenShift = 8, blueShift = 0;
    std::uint32_t fixedBits = 0xFF000000u;
};

class PictureScaler {
  public:
    // The picture is drawn `width` x `height` pixels large (each at least
    // the picture's own size in dots), its top left corner at (`left`, `top`)
    // of a target `targetWidth` x `targetHeight` pixels large; parts outside
    // the target are cut off.
    void place(int left, int top, int width, int height, int targetWidth, int targetHeight);

    // The pixels of the target that show the dots of `dots` (cut to the target).
    Span pixelsOf(const Span& dots) const;

    // Draws the pixels of `pixels` (target coordinates, inside the picture)
    // from `image` into `target`, whose rows are `pitch` bytes apart.
    void draw(const pc::RgbImage& image, const Span& pixels, std::uint8_t* target, int pitch,
              const PixelLayout& layout) const;

    // For the tests: how much of output pixel `pixel` (along one axis) the
    // first dot it covers takes, in 1/256, and which dot that is.
    struct Step {
        std::uint16_t dot;    // the first dot the pixel covers
        std::uint16_t share;  // its share of the pixel, 1 to 256; the rest is dot + 1's
    };
    const std::vector<Step>& columnSteps() const { return columns_; }
    const std::vector<Step>& rowSteps() const { return rows_; }

  private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, targetWidth_ = 0, targetHeight_ = 0;
    std::vector<Step> columns_, rows_;  // one a pixel of the picture
};

// The steps of one axis: `pixels` output pixels over `dots` dots (pixels >= dots).
std::vector<PictureScaler::Step> scaleSteps(int dots, int pixels);

// The dots in which two pictures differ, or an empty span.
Span changedDots(const pc::RgbImage& before, const pc::RgbImage& after);

}  // namespace pc
