/*
 * Drives the platform layer directly through the pc functions: file handles, the text screen with
 * its cursor and teletype output, and the date and time. Screen tests change a cell through one
 * call and then read the bytes back from the memory that cgaMemory returns. Screen and clock are
 * state shared by the whole process, so each video test sets its mode first and the clock test
 * ends on the host clock.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "support/test_support.h"

namespace {

TEST(PlatformFiles, RawBytesAtRandomPositions) {
    const std::string path = kvtest::makeTempDirectory() + "/DATA.BIN";
    // The length is given because the data holds a zero byte: built from the bare literal, the
    // string would stop after the six bytes up to "cd".
    kvtest::writeFile(path, std::string("ab\r\ncd\0ef", 9));
    const int file = pc::openFile(path.c_str());
    ASSERT_GE(file, 0);
    EXPECT_EQ(pc::fileLength(file), 9);
    char bytes[16] = {};
    EXPECT_EQ(pc::readFile(file, bytes, sizeof bytes), 9u);
    EXPECT_EQ(std::string(bytes, 9), std::string("ab\r\ncd\0ef", 9));  // line ends untranslated
    EXPECT_EQ(pc::readFile(file, bytes, 1), 0u);                       // end of file
    // Offset 4 skips a, b, carriage return and line feed, so the next two bytes are "cd".
    ASSERT_TRUE(pc::seekFile(file, 4));
    EXPECT_EQ(pc::readFile(file, bytes, 2), 2u);
    EXPECT_EQ(std::string(bytes, 2), "cd");
    EXPECT_TRUE(pc::seekFile(file, 100));  // beyond the end: reads give nothing
    EXPECT_EQ(pc::readFile(file, bytes, 1), 0u);
    EXPECT_FALSE(pc::seekFile(file, -1));
    pc::closeFile(file);

    EXPECT_EQ(pc::openFile((path + ".missing").c_str()), -1);
    EXPECT_EQ(pc::readFile(-1, bytes, 1), 0u);
    EXPECT_FALSE(pc::seekFile(-1, 0));
}

TEST(PlatformVideo, ModeSetsClearAndRectanglesBlankInsideTheScreen) {
    pc::setVideoMode(3);
    const std::uint8_t* memory = pc::cgaMemory();
    EXPECT_EQ(memory[0], ' ');
    EXPECT_EQ(memory[1], 7);
    EXPECT_EQ(pc::getVideoMode(), 3);

    // The order is top, left, bottom, right, attribute: rows 1 to 3 and columns 2 to 4 change, and
    // column 5 keeps 7.
    pc::blankRectangle(1, 2, 3, 4, 0x1E);
    auto attributeAt = [&](int row, int column) { return memory[pc::textCellOffset(row, column, 80) + 1]; };
    EXPECT_EQ(attributeAt(1, 2), 0x1E);  // corners included
    EXPECT_EQ(attributeAt(3, 4), 0x1E);
    EXPECT_EQ(attributeAt(0, 2), 7);
    EXPECT_EQ(attributeAt(3, 5), 7);

    // Off-screen parts are clipped; an inverted rectangle blanks nothing.
    pc::blankRectangle(20, 70, 400, 400, 0x70);
    EXPECT_EQ(attributeAt(24, 79), 0x70);
    EXPECT_EQ(memory[pc::textCellOffset(25, 0, 80) + 1], 7);  // past the screen, in memory
    pc::blankRectangle(5, 5, 4, 4, 0x40);
    pc::blankRectangle(-10, -10, -1, -1, 0x40);
    EXPECT_EQ(attributeAt(4, 4), 7);
    EXPECT_EQ(attributeAt(0, 0), 7);

    // Graphics mode clears to zero bytes, not to blanks with attribute 7. The pointer taken at the
    // start is still used here.
    pc::setVideoMode(6);
    EXPECT_EQ(memory[0], 0);
    pc::setVideoMode(3);
}

TEST(PlatformClock, TheVirtualClockCarriesThroughTheCalendar) {
    struct Case {
        pc::DateTime start;
        // Time to advance. An hour has 360000 hundredths, so the last case moves 48 hours, from
        // noon on 31 December to noon on 2 January.
        std::int64_t hundredths;
        pc::DateTime end;
    } cases[] = {
        {{2024, 2, 28, 23, 59, 59, 99}, 1, {2024, 2, 29, 0, 0, 0, 0}},  // leap day
        {{2023, 2, 28, 23, 59, 59, 99}, 1, {2023, 3, 1, 0, 0, 0, 0}},
        {{2026, 12, 31, 12, 0, 0, 0}, 24LL * 360000 * 2, {2027, 1, 2, 12, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        pc::useVirtualClock(c.start);
        pc::advanceVirtualClock(c.hundredths);
        const pc::DateTime t = pc::getDateTime();
        EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths),
                  std::make_tuple(c.end.year, c.end.month, c.end.day, c.end.hour, c.end.minute, c.end.second,
                                  c.end.hundredths));
    }
    // Host time is not fixed, so only bounds can be checked.
    pc::useHostClock();
    const pc::DateTime now = pc::getDateTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_LT(now.hundredths, 100);
}

}  // namespace

namespace {

TEST(PlatformVideo, TeletypeOutputWritesAtTheCursorAndScrolls) {
    pc::setVideoMode(3);
    pc::blankRectangle(0, 0, 24, 79, 0x1F);
    pc::setCursorPosition(24, 78);
    const char message[] = "\nERROR, FRAME 9 NOT FOUND";
    // The size less one leaves out the closing zero byte.
    pc::writeTeletype(message, sizeof message - 1);
    // The line feed at the bottom scrolls the screen; the text starts at the
    // column the cursor was in, wraps at the right edge (scrolling once more)
    // and keeps the cells' attribute.
    auto charAt = [](int row, int column) {
        return static_cast<char>(pc::cgaMemory()[pc::textCellOffset(row, column, 80)]);
    };
    EXPECT_EQ(charAt(23, 78), 'E');
    EXPECT_EQ(charAt(23, 79), 'R');
    // Two scrolls leave "ER" in row 23; a third would have carried the E up to this cell.
    EXPECT_EQ(charAt(22, 78), ' ');
    EXPECT_EQ(pc::cgaMemory()[pc::textCellOffset(23, 78, 80) + 1], 0x1F);
    std::string wrapped;
    // The 24 letters lose two to the row above, so 22 fill columns 0 to 21; the 23rd cell read is
    // the blank under the cursor.
    for (int c = 0; c < 23; ++c) wrapped += charAt(24, c);
    EXPECT_EQ(wrapped, "ROR, FRAME 9 NOT FOUND ");
    EXPECT_EQ(pc::videoState().cursorRow, 24);
    EXPECT_EQ(pc::videoState().cursorColumn, 22);
}

}  // namespace
