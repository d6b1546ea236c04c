#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/display.h"
#include "screen/text_screen.h"
#include "support/test_support.h"

using namespace kv;
using kvtest::attributeAt;
using kvtest::screenRow;

namespace {

class Display : public ::testing::Test {
  protected:
    std::string base;
    void SetUp() override {
        kvtest::freshRunTime();
        base = kvtest::makeTempDirectory() + "/COURSE";
        kvtest::writeFrameFiles(base, {"first\r\n  second\nthird", "@A@\r\n@B@"});
        kvtest::attachFrames(base);
    }
    // The attributes of cells [from, from + n) of a row.
    std::vector<int> attributes(int row, int from, int n) {
        std::vector<int> out;
        for (int c = from; c < from + n; ++c) out.push_back(attributeAt(row, c));
        return out;
    }
};

TEST_F(Display, LiteralsRepeatTheirLastCharacterByTheCount) {
    DISPLY("23,1,0,0,H,40,\" \"");
    EXPECT_EQ(attributes(23, 0, 3), (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(attributeAt(23, 40), 0);
    EXPECT_EQ(attributeAt(23, 41), 7);
    DISPLY("20,1,14,0,H,75,\" \"");
    EXPECT_EQ(attributeAt(20, 75), 14);
    EXPECT_EQ(attributeAt(20, 76), 7);
    DISPLY("5,0,7,0,H,3,\"ab\"");
    EXPECT_EQ(screenRow(5).substr(0, 5), "abbb ");
}

TEST_F(Display, FramesAreLaidOutLineByLineUnderTheStartingColumn) {
    DISPLY("4,5,6,0,H,14,0");
    EXPECT_EQ(screenRow(4).substr(5, 5), "first");
    EXPECT_EQ(screenRow(5).substr(5, 8), "  second");
    EXPECT_EQ(screenRow(5).substr(13, 5), "third");  // a line feed alone moves nothing
    EXPECT_EQ(attributeAt(4, 5), 6);

    DISPLY("10,0,7,0,H,1,[1]1");  // a frame part
    EXPECT_EQ(screenRow(10).substr(0, 2), "B ");
}

TEST_F(Display, TheHighlightMarkOpensAndClosesSpans) {
    // Frames (written once each), colour display, normal colour 7 on 0,
    // highlight colour 14; the mark is ^.
    struct Case {
        const char* text;
        const char* shown;
        std::vector<int> attributes;
    } cases[] = {
        {"a^b^c", "a b c", {7, 7, 14, 7, 7}},
        {"^word^.", " word.", {7, 14, 14, 14, 14, 7}},  // no blank before a full stop
        {"^w^,x", " w,x", {7, 14, 7, 7}},
        {"^w^)", " w)", {7, 14, 7}},
        {"^w^9", " w 9", {7, 14, 7, 7}},  // a digit is not one of the twelve
        {"^w^", " w ", {7, 14, 7}},       // nor is the end of the text
    };
    std::vector<std::optional<std::string>> frames;
    for (const auto& c : cases) frames.push_back(c.text);
    kvtest::writeFrameFiles(base, frames);
    kvtest::attachFrames(base);
    int frame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CLRSCR("0");
        DISPLY(("3,0,7,0,H,14," + std::to_string(frame++)).c_str());
        const std::string shown = c.shown;
        EXPECT_EQ(screenRow(3).substr(0, shown.size() + 1), shown + ' ');
        EXPECT_EQ(attributes(3, 0, static_cast<int>(c.attributes.size())), c.attributes);
    }
}

TEST_F(Display, EqualAttributesMakeEveryMarkOpenASpan) {
    CLRSCR("0");
    DISPLY("3,0,7,0,H,7,\"^w^.\"");  // highlight colour = normal colour
    EXPECT_EQ(screenRow(3).substr(0, 4), " w .");
    EXPECT_EQ(screenRow(3).substr(4, 6), "......");  // a literal repeats its last character by the count

    kvtest::changeSettings(0, "M");  // monochrome
    CLRSCR("0");
    DISPLY("3,0,7,0,H,1,\"a^b^c\"");
    EXPECT_EQ(attributes(3, 0, 5), (std::vector<int>{7, 7, 0x70, 7, 7}));
    DISPLY("4,0,7,0,H,1,\"a^b^.\",R");  // an eighth token: reverse video, marks all open
    EXPECT_EQ(screenRow(4).substr(0, 5), "a b .");
    EXPECT_EQ(attributes(4, 0, 5), (std::vector<int>(5, 0x70)));
}

TEST_F(Display, DownTheColumnWritesEveryCharacterPlain) {
    CLRSCR("0");
    DISPLY("0,3,6,6,V,13,\" \"");
    for (int row = 0; row < 13; ++row) EXPECT_EQ(attributeAt(row, 3), 0x66) << row;
    EXPECT_EQ(attributeAt(13, 3), 0);
    DISPLY("2,10,7,0,h,1,\"a^b\"");  // lower-case h is not H; marks are characters here
    EXPECT_EQ(screenRow(2)[10], 'a');
    EXPECT_EQ(screenRow(3)[10], '^');
    EXPECT_EQ(screenRow(4)[10], 'b');
}

TEST_F(Display, VariablesShowTheirTextOrTheFrameTheyNumber) {
    DCLNUM(100, "-32000,32000,FRANUM");
    DCLSTR(100, 2000, "80,TITLE");
    SETNUM("1,FRANUM");
    SETSTR("TITLE,\"SECTION I\"");
    DISPLY("1,1,3,0,H,2,FRANUM");
    EXPECT_EQ(screenRow(1).substr(1, 4), "@A@ ");  // frame 1 shown whole, at signs and all
    EXPECT_EQ(screenRow(2).substr(1, 3), "@B@");
    DISPLY("2,30,7,0,H,2,TITLE");
    EXPECT_EQ(screenRow(2).substr(30, 11), "SECTION II ");
}

TEST_F(Display, NothingToShowWritesNothing) {
    CLRSCR("0");
    pc::setCursorPosition(7, 7);
    DISPLY("3,0,7,0,H,1,\"\"");
    DISPLY("3,0,7,0,H,1,\"");  // a lone quote: empty too
    DISPLY("3,0,7,0,H,0,\"count zero\"");
    DISPLY("3,0,7,0,H,-5,\"negative\"");
    DISPLY("3,0,7,0,H,1,NOSUCH");  // reported by the lookup
    EXPECT_EQ(screenRow(3), std::string(80, ' '));
    EXPECT_EQ(kvtest::takeOutput(), " ERROR, NOSUCH VARIABLE NOT FOUND\n");

    // A missing frame: the FrameBuffer still holds the last text shown.
    DISPLY("4,0,7,0,H,1,\"kept\"");
    DISPLY("5,0,7,0,H,1,9");
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, FRAME 9 NOT FOUND");
    EXPECT_EQ(screenRow(5).substr(0, 4), "kept");
}

TEST_F(Display, TextOffTheScreenIsNotWritten) {
    DISPLY("24,75,7,0,H,1,\"0123456789\"");
    EXPECT_EQ(screenRow(24).substr(75), "01234");
    DISPLY("-1,0,7,0,H,1,\"x\"");
    DISPLY("30,0,7,0,V,200,\"x\"");
    DISPLY("0,0,7,0,H,30000,\"y\"");  // the count runs to the end of the screen, no further
    EXPECT_EQ(screenRow(24)[79], 'y');
}

}  // namespace

// A frame's line is written as one run of cells: in every mode, at the edges
// of the screen and past them (the cursor's row and column are bytes, so a
// column past 255 goes on from 0), the memory and the cursor must end as the
// same characters written one cell at a time would leave them.
TEST(DisplayRuns, ARunOfCellsIsWhatCellByCellWritingWouldDo) {
    struct Place {
        int row, column;
    };
    const Place places[] = {{0, 0}, {3, 70}, {24, 75}, {24, 39}, {12, 250}, {12, -3}, {25, 0}, {-1, 4}, {300, 2}};
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x01\xdb";
    for (int mode : {3, 1, 4, 5, 6, 16}) {
        for (const Place& at : places) {
            for (int attribute : {0x1E, 0x83}) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " at " + std::to_string(at.row) + "," +
                             std::to_string(at.column) + " attribute " + std::to_string(attribute));
                kvtest::freshRunTime();
                pc::setVideoMode(mode);
                const auto* characters = reinterpret_cast<const std::uint8_t*>(text.data());
                const int count = static_cast<int>(text.size());
                writeRun(at.row, at.column, characters, count, static_cast<std::uint8_t>(attribute));
                const std::vector<std::uint8_t> cga(pc::cgaMemory(), pc::cgaMemory() + pc::kCgaMemoryBytes);
                const std::vector<std::uint8_t> ega(pc::egaMemory(), pc::egaMemory() + pc::kEgaMemoryBytes);
                const pc::VideoState run = pc::videoState();

                pc::setVideoMode(mode);
                for (int i = 0; i < count; ++i) {
                    setCursor(at.row, at.column + i);
                    writeCells(characters[i], static_cast<std::uint8_t>(attribute), 1);
                }
                EXPECT_EQ(cga, std::vector<std::uint8_t>(pc::cgaMemory(), pc::cgaMemory() + pc::kCgaMemoryBytes));
                EXPECT_EQ(ega, std::vector<std::uint8_t>(pc::egaMemory(), pc::egaMemory() + pc::kEgaMemoryBytes));
                EXPECT_EQ(run.cursorRow, pc::videoState().cursorRow);
                EXPECT_EQ(run.cursorColumn, pc::videoState().cursorColumn);
            }
        }
    }
}
