/*
 * Resamples the 640 x 200 picture to a larger size by way of two tables, one step a pixel column
 * and one a pixel row, each step naming a dot and its weight against the next dot. place() builds
 * the tables and has to come first, since pixelsOf() and draw() give nothing while the width is
 * still zero. For a partial redraw, changedDots() finds the dots that differ, pixelsOf() turns
 * them into target pixels, and draw() repaints just those. The tables stay valid until the size
 * changes, so drawing needs no division to find its dots.
 */
#include "platform/scale.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

constexpr int kWhole = 256;  // a share of the whole pixel
constexpr int kChannels = pc::RgbImage::kChannels;
constexpr int kRowBytes = pc::RgbImage::kWidth * kChannels;

// Adding half of kWhole rounds to nearest, and a share of 256 gives `first` back unchanged. With
// 200, 100 and share 64: (12800 + 19200 + 128) / 256 = 125.
std::uint8_t mix(std::uint8_t first, std::uint8_t second, int share) {
    return static_cast<std::uint8_t>((first * share + second * (kWhole - share) + kWhole / 2) / kWhole);
}

// Division truncates toward zero, so this is a floor, and the next one a ceiling, for non-negative
// `a` only.
int floorDiv(long long a, long long b) { return static_cast<int>(a / b); }
int ceilDiv(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

}  // namespace

Span unite(const Span& a, const Span& b) {
    // An empty span must not reach the min and max: the corners of Span{} would stretch {10, 20,
    // 30, 40} to {0, 0, 30, 40}.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Output pixel i covers the dots from i * dots / pixels to (i + 1) * dots /
// pixels; counted in 1/pixels of a dot, every figure is a whole number.
std::vector<PictureScaler::Step> scaleSteps(int dots, int pixels) {
    std::vector<PictureScaler::Step> steps(static_cast<std::size_t>(std::max(pixels, 0)));
    // Below one pixel a dot, a pixel could cover three dots, which a Step cannot express; the
    // steps then stay all zero.
    if (dots <= 0 || pixels < dots) return steps;
    for (int i = 0; i < pixels; ++i) {
        const long long start = static_cast<long long>(i) * dots, end = start + dots;
        int first = static_cast<int>(start / pixels);
        const long long edge = static_cast<long long>(first + 1) * pixels;
        int share = kWhole;
        if (end > edge) {
            // With 200 dots on 960 pixels, pixel 4 runs from 800 to 1000 and the edge lies at 960:
            // (160 * 256 + 100) / 200 = 205, so dot 0 gets 205/256 and dot 1 the other 51.
            share = static_cast<int>(((edge - start) * kWhole + dots / 2) / dots);
            // The step to the next dot stays in range, because `end` beyond `edge` means that dot
            // exists.
            if (share <= 0) ++first, share = kWhole;  // a sliver of the first dot: the pixel is the next one's
        }
        steps[static_cast<std::size_t>(i)] = {static_cast<std::uint16_t>(first),
                                              static_cast<std::uint16_t>(std::min(share, kWhole))};
    }
    return steps;
}

void PictureScaler::place(int left, int top, int width, int height, int targetWidth, int targetHeight) {
    width = std::max(width, static_cast<int>(pc::RgbImage::kWidth));
    height = std::max(height, static_cast<int>(pc::RgbImage::kHeight));
    // Compared before the members are overwritten below: a mere move keeps the tables, and the
    // first call always builds them, as the sizes start at 0.
    if (width != width_) columns_ = scaleSteps(pc::RgbImage::kWidth, width);
    if (height != height_) rows_ = scaleSteps(pc::RgbImage::kHeight, height);
    left_ = left, top_ = top, width_ = width, height_ = height;
    targetWidth_ = targetWidth, targetHeight_ = targetHeight;
}

Span PictureScaler::pixelsOf(const Span& dots) const {
    if (dots.empty() || width_ <= 0) return {};
    // Starts round down and ends round up, so pixels shared with a neighbouring dot are included.
    // At 960 rows, dot row 1 spans 4.8 to 9.6 and gives pixel rows 4 to 9.
    Span pixels{left_ + floorDiv(static_cast<long long>(dots.x0) * width_, pc::RgbImage::kWidth),
                top_ + floorDiv(static_cast<long long>(dots.y0) * height_, pc::RgbImage::kHeight),
                left_ + ceilDiv(static_cast<long long>(dots.x1) * width_, pc::RgbImage::kWidth),
                top_ + ceilDiv(static_cast<long long>(dots.y1) * height_, pc::RgbImage::kHeight)};
    pixels.x0 = std::clamp(pixels.x0, std::max(left_, 0), std::min(left_ + width_, targetWidth_));
    pixels.x1 = std::clamp(pixels.x1, std::max(left_, 0), std::min(left_ + width_, targetWidth_));
    pixels.y0 = std::clamp(pixels.y0, std::max(top_, 0), std::min(top_ + height_, targetHeight_));
    pixels.y1 = std::clamp(pixels.y1, std::max(top_, 0), std::min(top_ + height_, targetHeight_));
    return pixels.empty() ? Span{} : pixels;
}

// A row at a time: the two dot rows a pixel row covers are mixed once into one
// row of dots, which the columns' steps then spread over the pixels. Pixel
// rows wholly inside the same dot row are the same: copied, not worked out again.
void PictureScaler::draw(const pc::RgbImage& image, const Span& pixels, std::uint8_t* target, int pitch,
                         const PixelLayout& layout) const {
    if (pixels.empty() || width_ <= 0) return;
    const int x0 = pixels.x0 - left_, x1 = pixels.x1 - left_;
    const int firstDot = columns_[static_cast<std::size_t>(x0)].dot;
    // One dot further than the last pixel's own, since that pixel may blend into its right
    // neighbour; both bounds limit how much of `mixed` gets filled.
    const int lastDot = std::min(columns_[static_cast<std::size_t>(x1 - 1)].dot + 1, pc::RgbImage::kWidth - 1);
    const std::size_t spanBytes = static_cast<std::size_t>(pixels.x1 - pixels.x0) * sizeof(std::uint32_t);
    std::uint8_t mixed[kRowBytes];
    // Starts null on each call, so a row is copied only from one this call has already written.
    const Step* previous = nullptr;
    for (int y = pixels.y0; y < pixels.y1; ++y) {
        const Step& row = rows_[static_cast<std::size_t>(y - top_)];
        std::uint8_t* out = target + static_cast<std::ptrdiff_t>(y) * pitch + pixels.x0 * sizeof(std::uint32_t);
        if (previous != nullptr && previous->dot == row.dot && previous->share == row.share) {
            std::memcpy(out, out - pitch, spanBytes);
            continue;
        }
        previous = &row;
        const std::uint8_t* upper = image.pixels + static_cast<std::size_t>(row.dot) * kRowBytes;
        const std::uint8_t* source = upper;
        if (row.share < kWhole) {
            // The bottom dot row has none below it and is mixed with itself.
            const std::uint8_t* lower = upper + (row.dot + 1 < pc::RgbImage::kHeight ? kRowBytes : 0);
            for (int i = firstDot * kChannels; i < (lastDot + 1) * kChannels; ++i)
                mixed[i] = mix(upper[i], lower[i], row.share);
            source = mixed;
        }
        auto* pixel = reinterpret_cast<std::uint32_t*>(out);
        for (int x = x0; x < x1; ++x) {
            const Step& column = columns_[static_cast<std::size_t>(x)];
            const std::uint8_t* p = source + column.dot * kChannels;
            std::uint8_t r = p[0], g = p[1], b = p[2];
            // p[3] to p[5] belong to the next dot; the second test keeps the last dot from reading
            // past its row.
            if (column.share < kWhole && column.dot + 1 < pc::RgbImage::kWidth) {
                r = mix(r, p[3], column.share);
                g = mix(g, p[4], column.share);
                b = mix(b, p[5], column.share);
            }
            *pixel++ = static_cast<std::uint32_t>(r) << layout.redShift |
                       static_cast<std::uint32_t>(g) << layout.greenShift |
                       static_cast<std::uint32_t>(b) << layout.blueShift | layout.fixedBits;
        }
    }
}

Span changedDots(const pc::RgbImage& before, const pc::RgbImage& after) {
    // Starts inside out, so the first differing row sets all four bounds and identical pictures
    // leave it empty.
    Span changed{pc::RgbImage::kWidth, pc::RgbImage::kHeight, 0, 0};
    for (int y = 0; y < pc::RgbImage::kHeight; ++y) {
        const std::uint8_t* a = before.pixels + static_cast<std::size_t>(y) * kRowBytes;
        const std::uint8_t* b = after.pixels + static_cast<std::size_t>(y) * kRowBytes;
        if (std::memcmp(a, b, kRowBytes) == 0) continue;
        // Neither scan needs a bound: the rows are known to differ, so each stops at a differing
        // dot.
        int first = 0, last = pc::RgbImage::kWidth - 1;
        while (std::memcmp(a + first * kChannels, b + first * kChannels, kChannels) == 0) ++first;
        while (std::memcmp(a + last * kChannels, b + last * kChannels, kChannels) == 0) --last;
        changed.x0 = std::min(changed.x0, first);
        changed.x1 = std::max(changed.x1, last + 1);
        changed.y0 = std::min(changed.y0, y);
        changed.y1 = y + 1;
    }
    return changed.empty() ? Span{} : changed;
}

}  // namespace pc
