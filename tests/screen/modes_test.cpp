#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/modes.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

using namespace kv;
using kvtest::attributeAt;
using kvtest::screenRow;

namespace {

TEST(ScreenModes, ModeLettersAndCircleAspects) {
    kvtest::freshRunTime();
    struct Case {
        const char* mode;
        char letter;
        int aspect[2];
        int videoMode;
    } cases[] = {
        {"4", 'M', {4, 5}, 4},   {"3", 'T', {4, 5}, 3},  // text keeps the last aspect
        {"6", 'H', {2, 5}, 6},   {"5", 'T', {2, 5}, 5},  // mode 5 counts as text
        {"13", 'E', {2, 5}, 13}, {"-1", 'T', {2, 5}, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        pc::setCursorShape(6, 7);
        SCREEN(c.mode);
        EXPECT_EQ(ModeLetter, c.letter);
        EXPECT_EQ(CircleAspect[0], c.aspect[0]);
        EXPECT_EQ(CircleAspect[1], c.aspect[1]);
        EXPECT_EQ(pc::getVideoMode(), c.videoMode);
        EXPECT_EQ(pc::videoState().cursorFirst, pc::kCursorHidden);
    }
}

TEST(ScreenModes, ClrscrTakesItsAttributeFromTheModeAndTheDisplay) {
    kvtest::freshRunTime();
    CLRSCR("7");
    EXPECT_EQ(attributeAt(0, 0), 0x70);
    EXPECT_EQ(attributeAt(24, 79), 0x70);
    kvtest::changeSettings(0, "M");
    CLRSCR("7");
    EXPECT_EQ(attributeAt(12, 40), 7);

    SCREEN("4");
    pc::writeDot(100, 100, 3);
    CLRSCR("7");
    EXPECT_EQ(pc::readDot(100, 100), 0);
}

TEST(ScreenModes, WindowBlanksARectangleAndDrawsItsBorderOnRequest) {
    kvtest::freshRunTime();
    WINDOW("1,2,21,77,1");
    EXPECT_EQ(attributeAt(1, 2), 0x10);
    EXPECT_EQ(attributeAt(21, 77), 0x10);
    EXPECT_EQ(attributeAt(0, 2), 7);
    EXPECT_EQ(attributeAt(1, 78), 7);
    EXPECT_EQ(screenRow(1)[2], ' ');  // no border without a sixth token

    WINDOW("14,3,18,10,7,0");
    EXPECT_EQ(screenRow(14).substr(3, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(screenRow(15).substr(3, 8), "\xB3      \xB3");
    EXPECT_EQ(screenRow(18).substr(3, 8), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(attributeAt(15, 3), 0x70);
    EXPECT_EQ(attributeAt(15, 4), 0x70);
}

TEST(ScreenModes, WindowOpensFromTheMiddle) {
    kvtest::freshRunTime();
    CLRSCR("4");                // everything 0x40 before
    WINDOW("5,10,8,12,1,7,Y");  // three columns wide: one inner column
    EXPECT_EQ(screenRow(5).substr(10, 3), "\xDA\xC4\xBF");
    EXPECT_EQ(attributeAt(6, 11), 0x17);
    EXPECT_EQ(attributeAt(7, 11), 0x17);
    EXPECT_EQ(screenRow(6).substr(10, 3), "\xB3 \xB3");

    WINDOW("10,0,14,9,2,7,Y");
    for (int column = 1; column <= 8; ++column) EXPECT_EQ(attributeAt(12, column), 0x27) << column;
    EXPECT_EQ(attributeAt(9, 5), 0x40);  // outside stays
}

TEST(ScreenModes, DegenerateWindows) {
    kvtest::freshRunTime();
    CLRSCR("4");
    WINDOW("5,20,3,30,1,7");  // bottom above top: nothing
    WINDOW("5,30,8,20,1,7");  // right left of left: nothing
    for (int row = 2; row <= 9; ++row) EXPECT_EQ(screenRow(row), std::string(80, ' ')) << row;
    EXPECT_EQ(attributeAt(5, 25), 0x40);

    WINDOW("5,20,6,21,1,7");  // two by two: four corners, no edges between
    EXPECT_EQ(screenRow(5).substr(20, 2), "\xDA\xBF");
    EXPECT_EQ(screenRow(6).substr(20, 2), "\xC0\xD9");
    WINDOW("10,40,10,40,1,7");  // one cell: the corners drawn over each other
    EXPECT_EQ(screenRow(10)[40], '\xD9');
    EXPECT_EQ(screenRow(10)[41], ' ');
    WINDOW("20,70,22,200,1,7");  // off the screen on the right: the rest is drawn
    EXPECT_EQ(screenRow(20)[70], '\xDA');
}

TEST(ScreenModes, GraphicsWindowsFillWithBackgroundAndDrawTheBorderInItsColour) {
    kvtest::freshRunTime();
    SCREEN("6");
    for (int x = 0; x < 640; ++x) pc::writeDot(20, x, 1);
    WINDOW("2,2,5,10,7,1");
    EXPECT_EQ(pc::readDot(20, 40), 0);   // inside: background
    EXPECT_EQ(pc::readDot(20, 100), 1);  // outside: kept
    // The top-left corner is the font's character in colour 1.
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(pc::cgaMemory()[pc::cgaRowOffset(16 + line, 2)], pc::glyphBits(0xDA)[line]) << line;
}

}  // namespace
