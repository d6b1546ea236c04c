// The cursor and blinking text at the adapter's own rates, as every host
// draws them over the renderer's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/blink.h"
#include "platform/render.h"
#include "platform/video.h"

namespace {

TEST(Blink, CursorAndBlinkingTextBlinkAtTheAdaptersRates) {
    struct Case {
        std::uint64_t milliseconds;
        pc::BlinkPhase phase;
    };
    // The cursor changes every 133.5 ms, blinking text every 267 ms.
    const Case cases[] = {{0, {true, true}},     {100, {true, true}}, {200, {true, false}}, {300, {false, true}},
                          {450, {false, false}}, {600, {true, true}}, {700, {true, false}}};
    for (const Case& c : cases) EXPECT_EQ(pc::blinkPhaseAt(c.milliseconds), c.phase) << c.milliseconds;
    EXPECT_EQ(pc::millisecondsToNextBlink(0), 134u);
    EXPECT_EQ(pc::millisecondsToNextBlink(133), 1u);
    EXPECT_EQ(pc::millisecondsToNextBlink(200), 68u);
}

// The dot rows of the image that drawCursor changed.
std::vector<int> cursorRows(int mode, int first, int last, int& left, int& right, std::uint32_t& colour) {
    pc::setVideoMode(mode);
    pc::setCursorPosition(23, 5);
    pc::setCursorShape(first, last);
    pc::writeCharacter('X', 0x1E, 1);  // yellow on blue
    static pc::RgbImage plain, drawn;
    pc::renderRgb(plain);
    drawn = plain;
    pc::drawCursor(drawn, pc::videoState(), pc::cgaMemory());
    std::vector<int> rows;
    left = pc::RgbImage::kWidth, right = -1;
    for (int y = 0; y < pc::RgbImage::kHeight; ++y) {
        bool changed = false;
        for (int x = 0; x < pc::RgbImage::kWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * pc::RgbImage::kWidth + x) * 3;
            if (std::memcmp(plain.pixels + at, drawn.pixels + at, 3) == 0) continue;
            changed = true;
            left = std::min(left, x), right = std::max(right, x);
            colour =
                static_cast<std::uint32_t>(drawn.pixels[at] << 16 | drawn.pixels[at + 1] << 8 | drawn.pixels[at + 2]);
        }
        if (changed) rows.push_back(y);
    }
    return rows;
}

TEST(Blink, TheCursorCoversItsScanLinesOfTheCellInTheForegroundColour) {
    struct Case {
        int mode, first, last;
        std::vector<int> lines;  // of the cell, in the order of the rows
        int left, right;
    };
    const int top = 23 * 8;
    const Case cases[] = {
        {3, 7, 7, {7}, 40, 47},
        {3, 6, 7, {6, 7}, 40, 47},
        {3, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, 40, 47},
        {3, 6, 1, {0, 1, 6, 7}, 40, 47},  // first after last wraps round the cell
        {1, 7, 7, {7}, 80, 95},           // 40 columns: cells twice as wide
        {3, 0x20 | 6, 7, {}, 0, 0},       // hidden
        {3, 9, 12, {}, 0, 0},             // below the cell
        {6, 7, 7, {}, 0, 0},              // the graphics modes show no cursor
    };
    for (const Case& c : cases) {
        int left = 0, right = 0;
        std::uint32_t colour = 0;
        const std::vector<int> rows = cursorRows(c.mode, c.first, c.last, left, right, colour);
        std::vector<int> expected;
        for (int line : c.lines) expected.push_back(top + line);
        EXPECT_EQ(rows, expected) << "mode " << c.mode << " shape " << c.first << ".." << c.last;
        if (!expected.empty()) {
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(right, c.right);
            EXPECT_EQ(colour, pc::cgaColour(0x0E));
        }
    }
}

TEST(Blink, OnlyAShownCursorOrBlinkingTextMakesTheScreenBlink) {
    pc::setVideoMode(3);
    pc::setCursorShape(0x20, 0);
    EXPECT_FALSE(pc::screenBlinks(pc::videoState(), pc::cgaMemory()));
    pc::setCursorPosition(10, 10);
    pc::writeCharacter('B', 0x87, 1);
    EXPECT_TRUE(pc::screenBlinks(pc::videoState(), pc::cgaMemory()));
    pc::setVideoMode(3);
    pc::setCursorShape(7, 7);
    EXPECT_TRUE(pc::screenBlinks(pc::videoState(), pc::cgaMemory()));
    pc::setVideoMode(6);
    EXPECT_FALSE(pc::screenBlinks(pc::videoState(), pc::cgaMemory()));
}

}  // namespace
