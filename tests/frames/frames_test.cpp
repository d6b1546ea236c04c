#include <gtest/gtest.h>

#include <cstring>

#include "runtime/commands.h"
#include "support/test_support.h"

using namespace kv;

namespace {

class Frames : public ::testing::Test {
  protected:
    std::string base;
    void SetUp() override {
        kvtest::freshRunTime();
        base = kvtest::makeTempDirectory() + "/COURSE";
    }
    void use(const std::vector<std::optional<std::string>>& frames) {
        kvtest::writeFrameFiles(base, frames);
        kvtest::attachFrames(base);
    }
    void useRaw(const std::string& frm, const std::string& ind) {
        kvtest::writeFile(base + ".FRM", frm);
        kvtest::writeFile(base + ".IND", ind);
        kvtest::attachFrames(base);
    }
    std::string text(const char* name) { return stringText(findSymbol(name)); }
};

TEST_F(Frames, ReadsFramesByNumberThroughTheIndex) {
    use({"first", std::nullopt, "line one\r\nline two", ""});
    EXPECT_EQ(readFrame(0), 0);
    EXPECT_STREQ(FrameBuffer, "first");
    readFrame(2);
    EXPECT_STREQ(FrameBuffer, "line one\r\nline two");
    readFrame(3);
    EXPECT_STREQ(FrameBuffer, "");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(Frames, MissingFramesReportAndLeaveTheBufferAlone) {
    use({"kept", std::nullopt});
    readFrame(0);
    struct Case {
        std::int32_t number;
        const char* message;
    } cases[] = {
        {1, "\nERROR, FRAME 1 NOT FOUND"},                  // -1 entry
        {2, "\nERROR, FRAME 2 NOT FOUND"},                  // beyond the end of the index
        {-3, "\nERROR, FRAME -3 NOT FOUND"},                // no entry before frame 0
        {400000000, "\nERROR, FRAME 400000000 NOT FOUND"},  // 9 x N past 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(readFrame(c.number), -1);
        EXPECT_EQ(kvtest::takeOutput(), c.message);
        EXPECT_STREQ(FrameBuffer, "kept");
    }
}

TEST_F(Frames, IndexEntriesAreDecimalTextInSevenBytes) {
    // Frame texts at offsets 0 and 4; entries written in every form the index
    // may hold, and in forms it must not.
    const std::string frm = std::string("abc\x1a") + "defg\x1a";
    struct Case {
        const char* entry;
        const char* text;  // nullptr: not found
    } cases[] = {
        {"      4\r\n", "defg"},                             // right-aligned
        {"0000004\r\n", "defg"},                             // zero-padded
        {"4      \r\n", "defg"},                             // left-aligned
        {"\t    +4\r\n", "defg"},                            // tab and sign
        {"     -1\r\n", nullptr}, {"     -4\r\n", nullptr},  // negative but not -1
        {"       \r\n", nullptr},                            // blanks
        {"abcdefg\r\n", nullptr},                            // letters
        {"   4", nullptr},                                   // too few bytes for an entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        useRaw(frm, c.entry);
        std::strcpy(FrameBuffer, "before");
        readFrame(0);
        EXPECT_STREQ(FrameBuffer, c.text != nullptr ? c.text : "before");
        EXPECT_EQ(kvtest::takeOutput(), c.text != nullptr ? "" : "\nERROR, FRAME 0 NOT FOUND");
    }
}

TEST_F(Frames, FramesEndAtTheTerminatorTheEndOfFileOrTheBuffer) {
    // No terminator at all: the text runs to the end of the file.
    useRaw("open ended", "      0\r\n");
    readFrame(0);
    EXPECT_STREQ(FrameBuffer, "open ended");

    // Longer than the buffer: the first 1,920 characters, and nothing written
    // past the buffer.
    useRaw(std::string(5000, 'x') + "\x1a", "      0\r\n");
    readFrame(0);
    EXPECT_EQ(std::strlen(FrameBuffer), 1920u);

    // An offset past the end of the file gives an empty text.
    useRaw("abc\x1a", "    900\r\n");
    readFrame(0);
    EXPECT_STREQ(FrameBuffer, "");
}

TEST_F(Frames, FramePartsAreCutOutBetweenAtSigns) {
    use({"@A@\r\n@B@", "x@first@ between @second@@third"});
    DCLNUM(100, "-32000,32000,N,F");
    SETNUM("1,F");
    struct Case {
        const char* item;
        const char* part;
    } cases[] = {
        {"[0]0", "A"},     {"[1]0", "B"},      {"[2]0", ""},      {"[-1]0", ""},
        {"[0]1", "first"}, {"[1]1", "second"}, {"[2]1", "third"},  // runs to the end
        {"[N]0", "A"},     {"[1]F", "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int at = selectFramePart(c.item);
        EXPECT_STREQ(FrameBuffer + at, c.part);
    }
    SETNUM("1,N");
    EXPECT_STREQ(FrameBuffer + selectFramePart("[N]0"), "B");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(Frames, GetfrmCopiesFramesAndPartsIntoStringVariables) {
    use({"KEYS\r\nMORE", "@200@\r\n@210@\r\n@220@"});
    DCLNUM(100, "-32000,32000,KEYFRA,VERRIT");
    DCLSTR(100, 2000, "4,DUM2");
    DCLSTR(100, 2000, "47,KEYSTR");

    GETFRM("KEYSTR,0");
    EXPECT_EQ(text("KEYSTR"), "KEYSMORE");  // line ends dropped
    GETFRM("DUM2,0");
    EXPECT_EQ(text("DUM2"), "KEYS");  // cut at the variable's length

    SETNUM("1,KEYFRA");
    GETFRM("KEYSTR,KEYFRA");
    EXPECT_EQ(text("KEYSTR"), "@200@@210@@220@");

    SETNUM("2,VERRIT");
    GETFRM("DUM2,[VERRIT]1");
    EXPECT_EQ(text("DUM2"), "220");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

TEST_F(Frames, GetfrmTakesTheFullValueOfAVariableAsFrameNumber) {
    use({"zero"});
    DCLNUM(100, "-2000000000,2000000000,BIG");
    SETNUM("65536,BIG");  // would be frame 0 if cut to 16 bits
    DCLSTR(100, 2000, "10,S");
    GETFRM("S,BIG");
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, FRAME 65536 NOT FOUND");
}

TEST_F(Frames, OversizedItemsAreCutNotOverrun) {
    use({"@A@@B@"});
    DCLSTR(100, 2000, "10,S");
    // Selector and frame over 6 characters, and an item over 14.
    GETFRM("S,[0000001]00000000");  // selector cut to 000000
    EXPECT_EQ(text("S"), "A");
    GETFRM("S,[1]0000000000000000000000000000000000000000000001");
    EXPECT_EQ(text("S"), "B");
    GETFRM("S,[1");  // no closing bracket: frame 0
    EXPECT_EQ(text("S"), "B");
}

}  // namespace
