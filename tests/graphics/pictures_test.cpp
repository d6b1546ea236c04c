/*
 * Checks PICTUR by writing small picture files, running the statement inside a course run and
 * comparing screen memory and PictureBuffer with bytes worked out here. The fixture makes a fresh
 * run-time and a temporary course for each test; the tests add their pictures beside it and do
 * their loads in a body passed to inCourse. The buffer and the screen are global, so tests preset
 * them with known values to tell bytes left alone from bytes written. Results are read before the
 * body returns, because the shutdown after it resets the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/pictures.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

using kv::PictureBuffer;

namespace {

constexpr std::size_t kBuffer = kv::kPictureBufferSize;
// CGA graphics memory holds the even dot rows from offset 0 and the odd ones from here. Row 77,
// for instance, starts at 0x2000 + 38 * 80 = 11232.
constexpr std::size_t kBank = 0x2000;
// A bank shows 100 rows of 80 bytes; the remaining 192 of its 8192 bytes are off the screen, and
// merging must leave them alone.
constexpr std::size_t kShown = 8000;
constexpr std::uint8_t kOld = 0xAA;  // what the buffer held before a load

using Bytes = std::vector<std::uint8_t>;

// Built from the range, so zero bytes in a picture do not cut the string short.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Bytes that differ from one offset to the next, and from one seed to another.
Bytes pattern(std::size_t count, unsigned seed = 1) {
    Bytes bytes(count);
    // Neighbours differ by 7 or 8. The term i / 251 breaks the repeat that i * 7 alone would have
    // every 256 bytes: with seed 1, byte 0 is 31 and byte 256 is 32, so data displaced by 256
    // bytes is noticed.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed * 31 + i / 251);
    return bytes;
}

// The run-length pairs of an image, runs of at most 127.
Bytes compress(const Bytes& image) {
    // The count is read back as a signed byte, so a run of 128 would turn negative and store
    // nothing. 300 equal bytes become runs of 127, 127 and 46.
    Bytes pairs;
    for (std::size_t i = 0; i < image.size();) {
        std::size_t run = 1;
        while (i + run < image.size() && run < 127 && image[i + run] == image[i]) ++run;
        pairs.push_back(image[i]);
        pairs.push_back(static_cast<std::uint8_t>(run));
        i += run;
    }
    return pairs;
}

// The helpers for the two screen memories and the buffer return copies, so a state taken before a
// statement can be compared with the one after it.
Bytes cga() { return Bytes(pc::cgaMemory(), pc::cgaMemory() + pc::kCgaMemoryBytes); }
Bytes ega() { return Bytes(pc::egaMemory(), pc::egaMemory() + pc::kEgaMemoryBytes); }
Bytes buffer() { return Bytes(PictureBuffer, PictureBuffer + kBuffer); }
void fillBuffer(std::uint8_t value) { std::memset(PictureBuffer, value, kBuffer); }

// Sets the video mode and ModeLetter together so that they agree; windowOffsets picks its layout
// by the letter. Mode 4 gives M, 6 gives H, 7 and up give E, and the text modes used here, 1 and
// 3, give T.
void useMode(int mode) {
    pc::setVideoMode(mode);
    kv::ModeLetter = mode == 4 ? 'M' : mode == 6 ? 'H' : mode >= 7 ? 'E' : 'T';
}

void pictur(const std::string& operands) { kv::PICTUR(operands.c_str()); }

// Fixture for all the tests here. The aliases below name the same class, so that the tests are
// reported in groups by picture type while sharing one set-up.
class PictureCourse : public ::testing::Test {
  protected:
    std::string directory;
    // The course's path without an extension; the settings and frame files are named from it, and
    // pictures go into the same directory.
    std::string base;

    void SetUp() override {
        kvtest::freshRunTime();
        // Leaves the buffer zeroed, so that a load from an earlier test cannot pass for one made
        // by this test.
        kv::resetPictures();
        directory = kvtest::makeTempDirectory();
        base = directory + "/COURSE";
        kvtest::writeFile(base + ".CFG", kvtest::settingsRecord());
        kvtest::writeFrameFiles(base, {"x"});
    }

    void file(const std::string& name, const Bytes& bytes) { kvtest::writeFile(directory + "/" + name, text(bytes)); }

    // Runs `body` as the course's statements: the course directory is where the
    // pictures are looked up, and the shutdown that follows resets the screen.
    void inCourse(std::function<void()> body) { EXPECT_EQ(kvtest::runAsCourse(base, std::move(body)), 1); }
};

using PictureFiles = PictureCourse;
using PictureCompressed = PictureCourse;
using PictureScreenImage = PictureCourse;
using PictureRowImage = PictureCourse;
using PictureEga = PictureCourse;
using PictureBufferLoad = PictureCourse;
using PictureWindow = PictureCourse;

// Counts the entries of Linux's descriptor directory. Listing it takes a descriptor too, which is
// part of every count, so the number is useful only when compared with another from this function.
int openDescriptors() {
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// ---- files and names ----

TEST_F(PictureFiles, AMissingFileIsNamedAsWrittenAndNothingChanges) {
    inCourse([] {
        useMode(6);
        // A lit dot and a filled buffer make "unchanged" differ from "cleared". The message must
        // give the name as the operand wrote it, with its B:, and not the path on the host.
        pc::writeDot(10, 20, 1);
        fillBuffer(kOld);
        const Bytes screen = cga(), held = buffer();
        pictur("\"B:NOPE.PIC\",X,F");
        EXPECT_EQ(kvtest::takeOutput(), "Unable to open B:NOPE.PIC\n");
        EXPECT_EQ(cga(), screen);
        EXPECT_EQ(buffer(), held);
    });
}

TEST_F(PictureFiles, NamesOfMoreThanFourteenCharactersAreRefused) {
    file("LONGNAME.PIC", {0x42});
    // This file exists, so the failures below come from the length of the name and not from a
    // missing file. The drive counts: without B: the name has 13 characters and loads, with it 15
    // and is refused.
    file("LONGNAME1.PIC", {0x43});
    struct Case {
        const char* operands;
        std::uint8_t first;  // buffer byte 0 afterwards
        const char* output;
    } cases[] = {
        {"\"B:LONGNAME.PIC\",M,0", 0x42, ""},                                   // 14 characters
        {"\"LONGNAME1.PIC\",M,0", 0x43, ""},                                    // 13, no drive
        {"\"B:LONGNAME1.PIC\",M,0", 0x00, "Unable to open B:LONGNAME1.PIC\n"},  // 15
        {"NAME,M,0", 0x42, ""},                                                 // a string variable
        {"LONG,M,0", 0x00, "Unable to open B:LONGNAME1.PIC\n"},
    };
    inCourse([&] {
        kv::DCLSTR(100, 2000, "20,NAME,LONG");
        kv::SETSTR("NAME,\"B:LONGNAME.PIC\"");
        kv::SETSTR("LONG,\"B:LONGNAME1.PIC\"");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.operands);
            // Drops earlier output, so the comparison below sees this statement's message alone.
            kvtest::takeOutput();
            // Zeroes the buffer; otherwise the first byte of the previous case's picture would
            // hide a refused load.
            kv::resetPictures();
            pictur(c.operands);
            EXPECT_EQ(PictureBuffer[0], c.first);
            EXPECT_EQ(kvtest::takeOutput(), c.output);
        }
    });
}

TEST_F(PictureFiles, TheFileIsOpenOnlyDuringTheCommand) {
    file("PAGE.PIC", pattern(100));
    inCourse([] {
        useMode(6);
        const int before = openDescriptors();
        for (const char* type : {"C", "X", "V", "E", "e", "M", "W"}) {
            // One tail suits all the types: M takes the first 0 as its offset, W takes the four as
            // a one-cell rectangle, and for the rest 0 is a flag other than F.
            pictur(std::string("\"B:PAGE.PIC\",") + type + ",0,0,0,0");
            EXPECT_EQ(openDescriptors(), before) << type;
        }
        // The failed open must not leave a descriptor behind either.
        pictur("\"B:NONE.PIC\",X");
        EXPECT_EQ(openDescriptors(), before);
    });
}

// Every type that reads into the buffer: a file shorter than what its type
// reads leaves the rest of the buffer as it was; a longer one is cut at the end.
TEST_F(PictureFiles, ShortLongAndEmptyFilesFillTheBufferAsFarAsTheyReach) {
    // X and e skip 7 header bytes, V skips 256, and M, W and C have no header. 16,484 is the
    // buffer size plus 100, so those files must be cut. Type E is not in the table because it
    // bypasses the buffer.
    struct Case {
        const char* type;
        std::size_t header;
        std::size_t data;  // bytes after the header (pairs of count 1 for C)
        std::size_t filled;
    } cases[] = {
        {"X", 7, 100, 100},         {"X", 7, 0, 0},         {"X", 3, 0, 0},  // a header cut short
        {"X", 7, 16484, kBuffer},   {"V", 256, 100, 100},   {"V", 10, 0, 0},
        {"V", 256, 16484, kBuffer}, {"e", 7, 100, 100},     {"e", 7, 16484, kBuffer},
        {"M,0", 0, 100, 100},       {"M,0", 0, 0, 0},       {"M,0", 0, 16484, kBuffer},
        {"W,0,0,0,0", 0, 100, 100}, {"W,0,0,0,0", 0, 0, 0}, {"W,0,0,0,0", 0, 16484, kBuffer},
        {"C", 0, 50, 50},           {"C", 0, 0, 0},
    };
    inCourse([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.type) + " header " + std::to_string(c.header) + " data " +
                         std::to_string(c.data));
            useMode(6);
            fillBuffer(kOld);
            Bytes contents(c.header, 'H');
            const Bytes data = pattern(c.data);
            if (c.type[0] == 'C') {
                // A count of 1 makes each pair decode to one byte, so 50 values take 100 bytes in
                // the file and fill 50 in the buffer.
                for (std::uint8_t value : data) contents.insert(contents.end(), {value, 1});
            } else {
                contents.insert(contents.end(), data.begin(), data.end());
            }
            file("SHORT.PIC", contents);
            pictur("\"B:SHORT.PIC\"," + std::string(c.type));
            const Bytes after = buffer();
            EXPECT_TRUE(std::equal(after.begin(), after.begin() + c.filled, data.begin()));
            EXPECT_TRUE(std::all_of(after.begin() + c.filled, after.end(), [](auto b) { return b == kOld; }));
        }
    });
}

// ---- type C ----

TEST_F(PictureCompressed, PairsOfValueAndSignedCountFillTheBufferFromTheStart) {
    // As signed bytes 80h is -128, 90h is -112 and FFh is -1. A pair with a zero or negative count
    // stores nothing but is still consumed, so in "negative between" 0x22 lands right after 0x11.
    // A last byte without a count is dropped.
    struct Case {
        const char* name;
        Bytes file;
        Bytes stored;
    } cases[] = {
        {"three", {0x55, 0x03}, {0x55, 0x55, 0x55}},
        {"count 80h", {0x55, 0x80}, {}},
        {"count 0", {0x55, 0x00}, {}},
        {"count FFh", {0x55, 0xFF}, {}},
        {"count 127", {0x33, 0x7F}, Bytes(127, 0x33)},
        {"two pairs", {0x11, 0x02, 0x22, 0x01}, {0x11, 0x11, 0x22}},
        {"negative between", {0x11, 0x01, 0x99, 0x90, 0x22, 0x01}, {0x11, 0x22}},
        {"unpaired last byte", {0x55, 0x02, 0x66}, {0x55, 0x55}},
        {"empty", {}, {}},
    };
    inCourse([&] {
        useMode(6);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            fillBuffer(kOld);
            file("KOV.CMP", c.file);
            pictur("\"B:KOV.CMP\",C");
            const Bytes after = buffer();
            EXPECT_TRUE(std::equal(c.stored.begin(), c.stored.end(), after.begin()));
            EXPECT_TRUE(std::all_of(after.begin() + static_cast<long>(c.stored.size()), after.end(),
                                    [](auto b) { return b == kOld; }));
        }
    });
}

TEST_F(PictureCompressed, PairsRunOnFromBlockToBlock) {
    // 300 pairs: 256 fill the first 512-byte block, 44 and a lone byte the second.
    Bytes contents;
    for (int i = 0; i < 300; ++i) contents.insert(contents.end(), {static_cast<std::uint8_t>(i), 1});
    contents.push_back(0x77);
    file("KOV.CMP", contents);
    inCourse([] {
        useMode(6);
        fillBuffer(kOld);
        pictur("\"B:KOV.CMP\",C");
        for (int i = 0; i < 300; ++i) ASSERT_EQ(PictureBuffer[i], static_cast<std::uint8_t>(i)) << i;
        // The lone 0x77 must not be stored. Paired with a count of 1 left over from an earlier
        // block, it would show up here.
        EXPECT_EQ(PictureBuffer[300], kOld);
    });
}

TEST_F(PictureCompressed, OutputPastTheBufferIsCut) {
    // 200 runs of 127 would decode to 25,400 bytes.
    Bytes contents;
    for (int i = 0; i < 200; ++i) contents.insert(contents.end(), {static_cast<std::uint8_t>(i), 127});
    file("BIG.CMP", contents);
    inCourse([] {
        useMode(6);
        pictur("\"B:BIG.CMP\",C,F");
        // 129 whole runs fill 16,383 bytes, so the last buffer byte is the first of run 129 and
        // the rest of that run is cut.
        for (std::size_t i = 0; i < kBuffer; ++i) ASSERT_EQ(PictureBuffer[i], i / 127) << i;
        // With flag F the whole buffer is copied, the unshown ends of the banks included, so the
        // two must match in full.
        EXPECT_EQ(cga(), buffer());
    });
}

TEST_F(PictureCompressed, MergingTwiceGivesTheScreenOfMergingOnce) {
    Bytes image(kBuffer, 0);
    // Every third byte is nonzero, right through the unshown tails. Merging is a bitwise OR, so a
    // second pass changes nothing, where an XOR would blank the figure.
    for (std::size_t i = 0; i < kBuffer; i += 3) image[i] = static_cast<std::uint8_t>(0x81 + i % 5);
    file("KOV.CMP", compress(image));
    inCourse([&] {
        useMode(6);
        pictur("\"B:KOV.CMP\",C");
        const Bytes once = cga();
        pictur("\"B:KOV.CMP\",C");
        EXPECT_EQ(cga(), once);
        for (std::size_t k = 0; k < kShown; ++k) {
            ASSERT_EQ(once[k], image[k]);
            ASSERT_EQ(once[kBank + k], image[kBank + k]);
        }
        // The unshown tails of the banks are not merged.
        EXPECT_TRUE(std::all_of(once.begin() + kShown, once.begin() + kBank, [](auto b) { return b == 0; }));
        // The image has nonzero bytes in this range, so zeros on the screen mean the merge stopped
        // after the shown rows.
        EXPECT_TRUE(std::all_of(once.begin() + kBank + kShown, once.end(), [](auto b) { return b == 0; }));
    });
}

TEST_F(PictureCompressed, TwoMergedFiguresShowTheirUnion) {
    // The two patterns meet in all four ways: byte 0 gets 0xC0 | 0x0F = 0xCF, byte 40 only 0x0F,
    // byte 80 only 0xC0, and byte 120 stays 0.
    Bytes first(kBuffer, 0), second(kBuffer, 0);
    for (std::size_t i = 0; i < kBuffer; ++i) {
        if (i % 80 < 40) first[i] = 0xC0;         // left half, leftmost dot of each byte
        if ((i / 80) % 2 == 0) second[i] = 0x0F;  // every other row of a bank, the right two dots
    }
    file("KOV27.CMP", compress(first));
    file("KOV27A.CMP", compress(second));
    inCourse([&] {
        useMode(4);
        pictur("\"B:KOV27.CMP\",C");
        pictur("\"B:KOV27A.CMP\",C");
        const Bytes screen = cga();
        for (std::size_t k = 0; k < kShown; ++k) {
            ASSERT_EQ(screen[k], first[k] | second[k]) << k;
            ASSERT_EQ(screen[kBank + k], first[kBank + k] | second[kBank + k]) << k;
        }
    });
}

// ---- types X and V ----

TEST_F(PictureScreenImage, FlagFReplacesTheScreenAndAnyOtherFlagMergesOntoIt) {
    Bytes image(kBuffer, 0);
    // Dot (50, 104) is in byte 25 * 80 + 13 = 2013. That offset is odd, so the image has 0 there:
    // the dot goes out when the screen is replaced and stays lit when it is merged.
    for (std::size_t i = 0; i < kBuffer; i += 2) image[i] = 0x18;  // no dot of row 50, byte 13
    Bytes contents = {'P', 'I', 'C', 'T', 'U', 'R', 'E'};
    contents.insert(contents.end(), image.begin(), image.end());
    file("PAGE1.PIC", contents);
    // Only the first letter of the flag counts, and it must be a capital F. A missing or empty
    // flag merges.
    struct Case {
        const char* flag;
        bool replaces;
    } cases[] = {{",F", true}, {",Far", true}, {"", false}, {",f", false}, {",G", false}, {",", false}};
    inCourse([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.flag);
            useMode(6);
            for (int x = 100; x < 150; ++x) pc::writeDot(50, x, 1);  // a figure
            // Replacing copies over this byte while merging skips it, which tells the two paths
            // apart outside the visible rows too.
            pc::cgaMemory()[kShown] = 0x5A;                          // an unshown byte
            const Bytes before = cga();
            pictur(std::string("\"B:PAGE1.PIC\",X") + c.flag);
            const Bytes after = cga();
            EXPECT_EQ(pc::readDot(50, 104), c.replaces ? 0 : 1);
            if (c.replaces) {
                EXPECT_EQ(after, image);
                continue;
            }
            for (std::size_t k = 0; k < kShown; ++k) {
                ASSERT_EQ(after[k], before[k] | image[k]) << k;
                ASSERT_EQ(after[kBank + k], before[kBank + k] | image[kBank + k]) << k;
            }
            EXPECT_EQ(after[kShown], 0x5A);
        }
    });
}

TEST_F(PictureScreenImage, EveryLetterNotListedReadsAScreenImage) {
    Bytes contents(7, 'H');
    const Bytes image = pattern(kBuffer);
    contents.insert(contents.end(), image.begin(), image.end());
    file("PAGE2.PIC", contents);
    inCourse([&] {
        // Case matters: c and w are not C and W but fall to the screen image, as does a missing
        // type. The last operand string has no F and would merge, so the buffer is compared here
        // and not the screen.
        for (const char* operands : {"\"B:PAGE2.PIC\",X,F", "\"B:PAGE2.PIC\",Z,F", "\"B:PAGE2.PIC\",c,F",
                                     "\"B:PAGE2.PIC\",w,F", "\"B:PAGE2.PIC\""}) {
            SCOPED_TRACE(operands);
            useMode(6);
            // Without this, a type that read nothing would pass on the image left by the case
            // before it.
            kv::resetPictures();
            pictur(operands);
            EXPECT_EQ(buffer(), image);
        }
    });
}

TEST_F(PictureRowImage, RowsInNaturalOrderAreMergedIntoTheirBanks) {
    Bytes contents(256, 'H');
    const Bytes rows = pattern(200 * 80);
    contents.insert(contents.end(), rows.begin(), rows.end());
    file("ROWS.PIC", contents);
    inCourse([&] {
        useMode(6);
        // Lights every third dot of one odd row, so that a merge which overwrote the screen would
        // lose some of them.
        for (int x = 0; x < 640; x += 3) pc::writeDot(77, x, 1);
        pc::cgaMemory()[kShown] = 0x5A;
        const Bytes before = cga();
        pictur("\"B:ROWS.PIC\",V");
        const Bytes after = cga();
        for (int y = 0; y < 200; ++y) {
            for (int b = 0; b < 80; ++b) {
                // The file has rows 0 to 199 one after another, 80 bytes each, while the screen
                // splits them by parity. File row 3 starts at byte 240 and goes to kBank + 80.
                const std::size_t at = (y % 2) * kBank + (y / 2) * 80 + b;
                ASSERT_EQ(after[at], before[at] | rows[y * 80 + b]) << y << "," << b;
            }
        }
        EXPECT_EQ(after[kShown], 0x5A);
    });
}

// ---- types E and e ----

TEST_F(PictureEga, TypeEFillsThreeHundredFiftyRowsAndNoMore) {
    // 350 rows of 80 bytes make 28,000. The first case has 50 bytes more, which must be ignored;
    // shorter files leave the remaining rows as they were.
    struct Case {
        std::size_t length;
        std::size_t written;
    } cases[] = {{28000 + 50, 28000}, {28000, 28000}, {20000, 20000}, {0, 0}};
    inCourse([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.length);
            const Bytes image = pattern(c.length, 3);
            file("EGA.PIC", image);
            useMode(16);
            std::memset(pc::egaMemory(), 0x11, pc::kEgaMemoryBytes);
            fillBuffer(kOld);
            pictur("\"B:EGA.PIC\",E");
            const Bytes after = ega();
            EXPECT_TRUE(std::equal(after.begin(), after.begin() + c.written, image.begin()));
            EXPECT_TRUE(std::all_of(after.begin() + c.written, after.end(), [](auto b) { return b == 0x11; }));
            // Type E goes straight to EGA memory, so the buffer must keep its old contents.
            EXPECT_TRUE(std::all_of(PictureBuffer, PictureBuffer + kBuffer, [](auto b) { return b == kOld; }));
        }
    });
}

TEST_F(PictureEga, TypeLowerEPutsTheCgaRowsOneAfterAnother) {
    Bytes contents(7, 'H');
    const Bytes image = pattern(kBuffer, 5);
    contents.insert(contents.end(), image.begin(), image.end());
    file("EGA.PIC", contents);
    inCourse([&] {
        useMode(16);
        std::memset(pc::egaMemory(), 0x11, pc::kEgaMemoryBytes);
        pictur("\"B:EGA.PIC\",e");
        const Bytes after = ega();
        for (std::size_t k = 0; k < 100; ++k) {
            for (std::size_t b = 0; b < 80; ++b) {
                ASSERT_EQ(after[160 * k + b], image[80 * k + b]);
                ASSERT_EQ(after[160 * k + 80 + b], image[kBank + 80 * k + b]);
            }
        }
        // 200 lines of 80 bytes end at 16,000; the lines below must stay untouched.
        EXPECT_TRUE(std::all_of(after.begin() + 16000, after.end(), [](auto b) { return b == 0x11; }));
    });
}

// ---- type M ----

TEST_F(PictureBufferLoad, TheFileGoesToTheOffsetAsFarAsTheBufferReaches) {
    file("PART.PIC", pattern(5, 9));
    // From 16382 just two of the five bytes fit. An offset outside the buffer reads nothing, and
    // 70000 must not wrap to 4464 as it would in 16 bits.
    struct Case {
        const char* offset;
        long at;  // -1: nothing read
        std::size_t count;
    } cases[] = {{"0", 0, 5},      {"100", 100, 5}, {"OFFSET", 200, 5}, {"16382", 16382, 2}, {"16383", 16383, 1},
                 {"16384", -1, 0}, {"-1", -1, 0},   {"70000", -1, 0},   {"", 0, 5}};  // an empty token is 0
    inCourse([&] {
        kv::DCLNUM(100, "-32000,32000,OFFSET");
        // The offset may also be a numeric variable, which the OFFSET case reads as 200.
        kv::setNumericValue(kv::findSymbol("OFFSET"), 200);
        useMode(6);
        // Type M loads the buffer without showing it, so this dot and the rest of the screen must
        // stay the same.
        pc::writeDot(0, 0, 1);
        const Bytes screen = cga();
        const Bytes part = pattern(5, 9);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.offset);
            fillBuffer(kOld);
            pictur(std::string("\"B:PART.PIC\",M,") + c.offset);
            Bytes expected(kBuffer, kOld);
            if (c.at >= 0) std::copy_n(part.begin(), c.count, expected.begin() + c.at);
            EXPECT_EQ(buffer(), expected);
            EXPECT_EQ(cga(), screen);
        }
    });
}

// ---- type W ----

// Memory offsets of the rectangle's bytes in file order, as the screen layout
// of each mode places them.
std::vector<std::size_t> windowOffsets(char letter, int rowBytes, int top, int left, int bottom, int right) {
    // The order of this list is the order of the file: entry i is where file byte i belongs.
    // Nothing is clipped here, so callers must pass a rectangle that lies on the screen.
    std::vector<std::size_t> offsets;
    for (int row = top; row <= bottom; ++row) {
        // A text cell is two bytes, character and attribute, so in mode 3 cell (2, 10) takes bytes
        // 340 and 341.
        if (letter == 'T') {
            for (int c = left; c <= right; ++c)
                for (int half = 0; half < 2; ++half) offsets.push_back(row * rowBytes + c * 2 + half);
            continue;
        }
        // In graphics modes a text row is eight dot lines. For row 2, column 10, EGA starts at
        // 1290 and steps by 80; CGA alternates banks, giving 650, 8842, 730 and so on.
        for (int k = 0; k < 8; ++k) {
            for (int c = left; c <= right; ++c) {
                if (letter == 'E')
                    offsets.push_back(row * 640 + k * 80 + c);
                else
                    offsets.push_back(row * 320 + (k / 2) * 80 + c + (k % 2 ? kBank : 0));
            }
        }
    }
    return offsets;
}

TEST_F(PictureWindow, TheRectangleTakesTheFileRowByRowAndLineByLine) {
    struct Case {
        int mode;
        int rowBytes;  // text modes
        std::size_t size;
    } cases[] = {{6, 0, 32}, {4, 0, 32}, {16, 0, 32}, {3, 160, 8}, {1, 80, 8}};
    inCourse([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mode);
            useMode(c.mode);
            const Bytes window = pattern(c.size, 11);
            file("WIN.PIC", window);
            const bool onEga = kv::ModeLetter == 'E';
            const Bytes before = onEga ? ega() : cga();
            pictur("\"B:WIN.PIC\",W,2,10,3,11");
            Bytes expected = before;
            const auto offsets = windowOffsets(kv::ModeLetter, c.rowBytes, 2, 10, 3, 11);
            // The rectangle is two rows by two columns: 2 * 2 * 8 = 32 bytes in graphics, 2 * 2 *
            // 2 = 8 in text. A mismatch must stop the test before window is indexed past its end.
            ASSERT_EQ(offsets.size(), c.size);
            for (std::size_t i = 0; i < offsets.size(); ++i) expected[offsets[i]] = window[i];
            EXPECT_EQ(onEga ? ega() : cga(), expected);
        }
    });
}

TEST_F(PictureWindow, BytesOffTheScreenOrPastTheBufferAreSkipped) {
    struct Case {
        int mode;
        const char* rectangle;
        std::size_t fileSize;
        std::vector<std::pair<std::size_t, std::size_t>> placed;  // (memory offset, file offset)
    };
    // The loops below fill in placed for entries 0, 1 and 3 by index, so keep the order. In the
    // widest rectangle a line is 65,536 bytes and column 0 falls at file offset 32768, beyond the
    // 16,384 that are held.
    std::vector<Case> cases = {
        // Rows 24..25, byte columns 79..80: only row 24, column 79 is on the screen.
        {6, "24,79,25,80", 32, {}},
        // Rows -1..0, columns -1..0: only row 0, column 0, from the second text row.
        {6, "-1,-1,0,0", 32, {}},
        // Text mode 3: cell (24, 79) of the rectangle 24..25, 79..80.
        {3, "24,79,25,80", 16, {{24 * 160 + 158, 0}, {24 * 160 + 159, 1}}},
        // Rows 43..44 in the EGA image: its last six lines are 344..349.
        {16, "43,0,44,0", 16, {}},
        // Wider than the buffer: the visible columns lie past its end.
        {6, "0,-32768,24,32767", kBuffer, {}},
        // Upside down or right to left: nothing.
        {6, "3,10,2,11", 32, {}},
        {6, "2,11,3,10", 32, {}},
    };
    // Each line of the file has two bytes, columns 79 and 80, so the visible one is at k * 2.
    // Skipped bytes still use up their place in the file.
    for (int k = 0; k < 8; ++k) cases[0].placed.push_back({24 * 320 + (k / 2) * 80 + 79 + (k % 2) * kBank, k * 2});
    // Text row -1 takes the first 16 file bytes; after that the second byte of each pair is column
    // 0, at offsets 17, 19 and on to 31.
    for (int k = 0; k < 8; ++k) cases[1].placed.push_back({(k / 2) * 80 + (k % 2) * kBank, 16 + k * 2 + 1});
    for (int k = 0; k < 6; ++k) cases[3].placed.push_back({static_cast<std::size_t>((344 + k) * 80), k});
    inCourse([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.mode) + ": " + c.rectangle);
            useMode(c.mode);
            const Bytes window = pattern(c.fileSize, 13);
            file("WIN.PIC", window);
            const bool onEga = c.mode == 16;
            Bytes expected = onEga ? ega() : cga();
            pictur(std::string("\"B:WIN.PIC\",W,") + c.rectangle);
            for (const auto& [memory, from] : c.placed) expected[memory] = window[from];
            EXPECT_EQ(onEga ? ega() : cga(), expected);
        }
    });
}

TEST_F(PictureWindow, ARectangleLargerThanTheBufferStopsAtItsEnd) {
    // 44 text rows of the EGA image want 28,160 bytes; the buffer gives 16,384:
    // dot lines 0..203 whole and 64 bytes of line 204.
    const Bytes window = pattern(kBuffer + 500, 17);
    file("WIN.PIC", window);
    inCourse([&] {
        useMode(16);
        pictur("\"B:WIN.PIC\",W,0,0,43,79");
        const Bytes after = ega();
        // Full-width EGA lines follow each other without gaps, so file offset and memory offset
        // are the same and one comparison covers them all.
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + kBuffer, window.begin()));
        EXPECT_TRUE(std::all_of(after.begin() + kBuffer, after.end(), [](auto b) { return b == 0; }));
    });
}

TEST_F(PictureWindow, AShortFileLeavesTheRestOfTheRectangleToTheBuffer) {
    const Bytes whole = pattern(32, 19), half = pattern(16, 23);
    inCourse([&] {
        useMode(6);
        file("WIN.PIC", whole);
        pictur("\"B:WIN.PIC\",W,2,10,3,11");
        file("WIN.PIC", half);
        // The 16 new bytes replace the start of the buffer and the rest still holds the first
        // file, so text row 2 shows the new data and row 3 the old.
        pictur("\"B:WIN.PIC\",W,2,10,3,11");
        const auto offsets = windowOffsets('H', 0, 2, 10, 3, 11);
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_EQ(pc::cgaMemory()[offsets[i]], i < 16 ? half[i] : whole[i]) << i;
    });
}

}  // namespace
