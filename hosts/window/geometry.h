// Where the 640 x 200 screen goes in the window. A PC monitor showed those
// 200 rows on a 4:3 tube, so each dot is 1 wide and 2.4 high: the picture is
// shown at 4:3, as large as the window allows, centred with black bars. Below
// 640 x 480 a dot column would be less than a pixel wide and letters lose
// strokes (B reads as E): the window does not go smaller, and where a window
// manager makes it smaller all the same, the picture keeps that size and its
// edges are cut off instead.
#pragma once

namespace kvplay {

constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr int kDefaultWindowWidth = 1280;  // twice the PC's 640 x 480 shape
constexpr int kDefaultWindowHeight = 960;
constexpr int kSmallestWindowWidth = 640;
constexpr int kSmallestWindowHeight = 480;

struct Area {
    int x, y, width, height;
    friend bool operator==(const Area&, const Area&) = default;
};

// The largest 4:3 area inside `width` x `height`, centred.
constexpr Area letterbox(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    int w = width, h = height;
    if (width * kAspectHeight > height * kAspectWidth)
        w = height * kAspectWidth / kAspectHeight;
    else
        h = width * kAspectHeight / kAspectWidth;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// The picture's place in a window of `width` x `height`: the letterbox, but
// never below the smallest window's size, centred either way.
constexpr Area pictureArea(int width, int height) {
    const Area area = letterbox(width, height);
    if (area.width >= kSmallestWindowWidth && area.height >= kSmallestWindowHeight) return area;
    return {(width - kSmallestWindowWidth) / 2, (height - kSmallestWindowHeight) / 2, kSmallestWindowWidth,
            kSmallestWindowHeight};
}

// The window's first size: 1280 x 960 where the usable part of the desktop has
// room for it, else the largest exact 4:3 size that fits (never below the
// smallest size the window may take).
constexpr Area defaultWindowSize(int usableWidth, int usableHeight) {
    if (usableWidth >= kDefaultWindowWidth && usableHeight >= kDefaultWindowHeight)
        return {0, 0, kDefaultWindowWidth, kDefaultWindowHeight};
    int units = usableWidth / kAspectWidth;
    if (usableHeight / kAspectHeight < units) units = usableHeight / kAspectHeight;
    if (units * kAspectWidth < kSmallestWindowWidth) units = kSmallestWindowWidth / kAspectWidth;
    return {0, 0, units * kAspectWidth, units * kAspectHeight};
}

}  // namespace kvplay
