/*
 * Checks the emulated screen as it leaves the program: as an RGB picture, as Unicode text, as a
 * PNG file and as a printed page. A typical test resets the run time, picks a video mode, draws
 * through the video service, renders into a shared picture or text buffer and compares single
 * pixels or cells with values worked out by hand. The print screen tests go one step further and
 * compare the files and warnings that printScreen leaves behind. Video state and the two buffers
 * are global, so the reset has to come before the drawing and a fresh render before the reading.
 * Tests that decode pictures need libpng and are skipped or compiled out without it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if KV_HAVE_PNG
#include <png.h>
#endif

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/png.h"
#include "platform/printer.h"
#include "platform/render.h"
#include "platform/video.h"
#include "support/test_support.h"

namespace pc {
namespace {

// The images are large: one of each, shared by the tests.
RgbImage& image() {
    // A function-local static is built on first use and keeps the large picture off the stack. Its
    // contents outlive a test, so a test must render before it reads pixels, or it sees the
    // picture of the one before.
    static RgbImage theImage;
    return theImage;
}
ScreenText& text() {
    static ScreenText theText;
    return theText;
}

std::uint32_t pixel(const RgbImage& picture, int x, int y) {
    // Rows are packed without padding, three bytes to a pixel. With a width of 640, x 5 on row 2
    // starts at byte (2 * 640 + 5) * 3 = 3855.
    const std::uint8_t* p = picture.pixels + (static_cast<std::size_t>(y) * RgbImage::kWidth + x) * 3;
    // Packed as 0xRRGGBB, so that a result compares directly with the colour constants below.
    return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}

// The attribute means different things by mode: foreground, background and blink in text modes,
// but the dot colour in graphics modes, where bit 7 XORs the character onto what is there.
void put(int row, int column, std::uint8_t character, int attribute) {
    setCursorPosition(row, column);
    writeCharacter(character, static_cast<std::uint8_t>(attribute), 1);
}

// Codes 0-255 in order from the top left cell.
void putAllCodes(int attribute) {
    // The width comes from the mode now set, so the same code lands in different cells: code 200
    // is at row 2, column 40 on 80 columns, and at row 5, column 0 on 40. The tests find it again
    // with the same division.
    const int columns = videoState().columns;
    for (int code = 0; code < 256; ++code) {
        put(code / columns, code % columns, static_cast<std::uint8_t>(code), attribute);
    }
}

void putText(int row, int column, const char* s, int attribute) {
    // The cast keeps bytes above 0x7F, such as "\xC9", as codes 128-255 where char is signed.
    // Nothing wraps at the right edge, so the string has to fit in its row.
    for (; *s != '\0'; ++s, ++column) put(row, column, static_cast<std::uint8_t>(*s), attribute);
}

// "U+263A", for failure messages (char32_t does not stream).
std::string hexOf(char32_t ch) {
    // Large enough for any 32-bit value: "U+", at most eight hex digits and the terminator make 11
    // bytes.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", static_cast<unsigned long>(ch));
    return name;
}

// A bright colour is its dark partner with 0x55 added to each channel: green 0x00AA00 gives
// 0x55FF55. Brown is the exception, with its green halved to 0x55, while its partner yellow is
// 0xFFFF55, as if from 0xAAAA00.
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGreen = 0x00AA00, kCyan = 0x00AAAA, kRed = 0xAA0000,
                        kMagenta = 0xAA00AA, kBrown = 0xAA5500, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                        kLightGreen = 0x55FF55, kLightCyan = 0x55FFFF, kLightRed = 0xFF5555, kLightMagenta = 0xFF55FF,
                        kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

// --- pictures ----------------------------------------------------------------

TEST(RenderRgb, TheSixteenColours) {
    // In order of colour number: bit 0 is blue, bit 1 green, bit 2 red and bit 3 brightness. So 5
    // = 4 + 1 is magenta, and 13 = 8 + 5 is light magenta.
    const std::uint32_t expected[16] = {kBlack,    kBlue,         kGreen,    kCyan,    kRed,        kMagenta,
                                        kBrown,    kLightGrey,    kDarkGrey, 0x5555FF, kLightGreen, kLightCyan,
                                        kLightRed, kLightMagenta, kYellow,   kWhite};
    for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(cgaColour(colour), expected[colour]) << colour;
}

// Every dot of a cell in the foreground where the font has it, else the background.
void expectCell(int row, int column, int dotWidth, std::uint8_t character, std::uint32_t foreground,
                std::uint32_t background) {
    // dotWidth is the number of pixels across one font dot: 1 on 80 columns, 2 on 40. Dividing x
    // by it maps neighbouring pixels to the same dot. The first wrong pixel ends this helper only,
    // so a bad cell gives one failure and the calling test carries on.
    for (int line = 0; line < kCellDots; ++line) {
        for (int x = 0; x < kCellDots * dotWidth; ++x) {
            const bool lit = glyphDot(character, line, x / dotWidth);
            ASSERT_EQ(pixel(image(), column * kCellDots * dotWidth + x, row * kCellDots + line),
                      lit ? foreground : background)
                << "line " << line << " x " << x;
        }
    }
}

TEST(RenderRgb, TextCellsInTheirAttributeColoursAndBlinkWithBitSeven) {
    struct Case {
        // Bits 0-3 give the foreground, bits 4-6 the background and bit 7 the blinking. 0x9E is
        // therefore yellow (14) on blue (1), blinking, and 0xFF has background 7, light grey, not
        // 15.
        int attribute;
        std::uint32_t foreground, background;  // the shown phase
        bool blinks;
    };
    const Case cases[] = {
        {0x07, kLightGrey, kBlack, false}, {0x1F, kWhite, kBlue, false},  {0x4E, kYellow, kRed, false},
        {0x70, kBlack, kLightGrey, false}, {0x06, kBrown, kBlack, false}, {0x7F, kWhite, kLightGrey, false},
        {0x86, kBrown, kBlack, true},      {0x9E, kYellow, kBlue, true},  {0xFF, kWhite, kLightGrey, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // No mode is set after the reset, so this test relies on the run time starting in
        // 80-column text; column 79 is then the last one.
        kvtest::freshRunTime();
        put(3, 79, 'G', c.attribute);
        renderRgb(image(), true);
        expectCell(3, 79, 1, 'G', c.foreground, c.background);
        renderRgb(image(), false);  // the hidden phase: blinking text shows only its background
        expectCell(3, 79, 1, 'G', c.blinks ? c.background : c.foreground, c.background);
    }
}

TEST(RenderRgb, FortyColumnTextIsDoubledAcross) {
    kvtest::freshRunTime();
    setVideoMode(1);
    put(24, 39, 0xC9, 0x2E);  // a box corner, yellow on green, in the last cell
    put(0, 0, 'W', 0x07);
    renderRgb(image());
    expectCell(24, 39, 2, 0xC9, kYellow, kGreen);
    expectCell(0, 0, 2, 'W', kLightGrey, kBlack);
}

TEST(RenderRgb, FourColourModeDotsAreDoubledInTheSelectedPalette) {
    struct Case {
        int palette;
        bool intense;
        int background;
        // Indexed by dot value: entry 0 is the background, entries 1-3 come from the palette. The
        // third case has a bright background (8) with dull palette colours, so the brightness of
        // one must not leak into the other.
        std::uint32_t colours[4];
    };
    const Case cases[] = {
        {0, false, 0, {kBlack, kGreen, kRed, kBrown}},
        {0, true, 1, {kBlue, kLightGreen, kLightRed, kYellow}},
        {1, false, 8, {kDarkGrey, kCyan, kMagenta, kLightGrey}},
        {1, true, 15, {kWhite, kLightCyan, kLightMagenta, kWhite}},
    };
    for (const Case& c : cases) {
        // One number for the whole case: palette 1, intense, background 15 traces as 125.
        SCOPED_TRACE(c.palette * 100 + c.intense * 10 + c.background);
        kvtest::freshRunTime();
        setVideoMode(4);
        setBackgroundColour(c.background | (c.intense ? kIntensityBit : 0));
        selectPalette(c.palette);
        // Fills the last three dots of the bottom row, columns 317-319. Column 316 is left alone,
        // so the loop below finds colour 0 there.
        for (int colour = 1; colour < 4; ++colour) writeDot(199, 316 + colour, colour);  // odd row: bank 1
        renderRgb(image());
        for (int colour = 0; colour < 4; ++colour) {
            // Each dot covers two pixels: colour 3 at column 319 must show at x 638 and 639.
            EXPECT_EQ(pixel(image(), 2 * (316 + colour), 199), c.colours[colour]) << colour;
            EXPECT_EQ(pixel(image(), 2 * (316 + colour) + 1, 199), c.colours[colour]) << colour;
        }
        EXPECT_EQ(pixel(image(), 0, 0), c.colours[0]);
    }
}

TEST(RenderRgb, FourColourModesStartOnTheBrightSecondPalette) {
    for (int mode : {4, 5}) {
        kvtest::freshRunTime();
        // Neither the palette nor the background is set here, so the colours seen are those the
        // mode set itself leaves.
        setVideoMode(mode);
        writeDot(0, 0, 1);
        writeDot(0, 1, 3);
        renderRgb(image());
        EXPECT_EQ(pixel(image(), 0, 0), kLightCyan) << mode;
        EXPECT_EQ(pixel(image(), 2, 0), kWhite) << mode;
        EXPECT_EQ(pixel(image(), 4, 0), kBlack) << mode;
    }
}

TEST(RenderRgb, TwoColourModeDotsInTheColourOfTheSelectRegisterOnBlack) {
    const struct {
        // Colour 0 makes the lit dot as black as its surroundings, so that case proves only that
        // the register is obeyed.
        int colour;  // -1: as the mode set leaves it
        std::uint32_t shown;
    } cases[] = {{-1, kWhite}, {14, kYellow}, {4, kRed}, {0, kBlack}};
    for (const auto& c : cases) {
        kvtest::freshRunTime();
        setVideoMode(6);
        // The call that sets the background in four-colour modes sets the colour of the lit dots
        // here; the background stays black, as the pixels around the dot confirm.
        if (c.colour >= 0) setBackgroundColour(c.colour);
        writeDot(101, 639, 1);
        renderRgb(image());
        EXPECT_EQ(pixel(image(), 639, 101), c.shown) << c.colour;
        EXPECT_EQ(pixel(image(), 638, 101), kBlack) << c.colour;
        // The row above lies in the other memory bank (even rows against odd), so a mix-up of
        // banks would light it.
        EXPECT_EQ(pixel(image(), 639, 100), kBlack) << c.colour;
    }
}

TEST(RenderRgb, EgaPlaneIsWhiteDotsOnBlack) {
    kvtest::freshRunTime();
    setVideoMode(0x0E);
    // Opposite corners of the 640 x 200 screen, with the neighbours checked below: an error in the
    // row stride or the bit order within a byte would move a dot or light the wrong one.
    writeDot(199, 639, 1);
    writeDot(0, 0, 1);
    renderRgb(image());
    EXPECT_EQ(pixel(image(), 639, 199), kWhite);
    EXPECT_EQ(pixel(image(), 0, 0), kWhite);
    EXPECT_EQ(pixel(image(), 638, 199), kBlack);
    EXPECT_EQ(pixel(image(), 639, 198), kBlack);
}

// 350 rows are fitted into 200: a line on any one memory row shows, on one or
// two rows at its place.
TEST(RenderRgb, EgaHighModesFitEveryRowIntoTwoHundred) {
    kvtest::freshRunTime();
    setVideoMode(0x10);
    ASSERT_EQ(videoState().dotRows, 350);
    for (int row = 0; row < 350; ++row) {
        // Leaves only the current row's dot in memory. Without it the dots of earlier rows would
        // stay lit and the count below would grow with each pass.
        std::memset(egaMemory(), 0, kEgaMemoryBytes);
        writeDot(row, 5, 1);
        renderRgb(image());
        int lit = 0;
        for (int y = 0; y < RgbImage::kHeight; ++y) {
            if (pixel(image(), 5, y) != kWhite) continue;
            ++lit;
            // The ideal place is row * 200 / 350: memory row 175 belongs at 100 and row 349 at
            // 199. One row either way is allowed for rounding.
            EXPECT_LE(std::abs(y - row * 200 / 350), 1) << "memory row " << row << " shown at " << y;
        }
        // 350 rows do not fit one to one, so a scaler that merely picked 200 of them would lose
        // the rest; such a lost row gives a count of 0 here.
        EXPECT_GE(lit, 1) << "memory row " << row;
        EXPECT_LE(lit, 2) << "memory row " << row;
    }
}

// --- text --------------------------------------------------------------------

TEST(RenderText, TextModeCellsAreTheirCharactersNeverControlCodes) {
    for (int mode : {3, 1}) {
        kvtest::freshRunTime();
        setVideoMode(mode);
        const int columns = videoState().columns;
        putAllCodes(0x1E);
        renderText(text());
        ASSERT_EQ(text().columns, columns);
        for (int code = 0; code < 256; ++code) {
            const char32_t ch = text().cells[code / columns][code % columns];
            EXPECT_EQ(ch, cp437ToUnicode(static_cast<std::uint8_t>(code))) << code;
            // Shuts out the C0 codes, DEL and the C1 range, since any of these in the text could
            // act as a command on the terminal or printer that receives it.
            EXPECT_TRUE(ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0)) << code << " " << hexOf(ch);
        }
        // The 256 codes end on row 3 of 80 columns or row 6 of 40, so the last cell was never
        // written and must read as a space.
        EXPECT_EQ(text().cells[24][columns - 1], U' ');
    }
}

// A character drawn by the video service comes back as itself, whatever its colour.
TEST(RenderText, CharactersDrawnInGraphicsModesAreRecognised) {
    // Four-colour mode is tried with each of its three drawing colours; the other modes have one
    // drawing colour here.
    const struct { int mode, colour; } cases[] = {{4, 1}, {4, 2}, {4, 3}, {6, 1}, {0x0E, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.colour);
        kvtest::freshRunTime();
        setVideoMode(c.mode);
        const int columns = videoState().columns;
        putAllCodes(c.colour);
        renderText(text());
        ASSERT_EQ(text().columns, columns);
        for (int code = 0; code < 256; ++code) {
            const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
            // A graphics screen holds dots, not codes, so the character has to be found again from
            // its shape. Code 255 is the no-break space, U+00A0, which leaves no dots; text mode
            // reports it as it is, but here it cannot be told from an empty cell.
            const char32_t expected = ch == 0x00A0 ? U' ' : ch;  // a blank cell is a space
            EXPECT_EQ(hexOf(text().cells[code / columns][code % columns]), hexOf(expected)) << "code " << code;
        }
        EXPECT_EQ(text().cells[24][columns - 1], U' ');
    }
}

TEST(RenderText, CellsThatAreNoCharacterShowAsBraille) {
    struct Case {
        const char* what;
        int mode;
        // Lambdas without captures convert to a plain function pointer, which lets each case carry
        // its own drawing steps. They run after the mode set, as that would clear them.
        void (*draw)();
        char32_t expected;  // 0: any Braille pattern but the empty one
    };
    const Case cases[] = {
        {"top left dot", 6, [] { writeDot(0, 0, 1); }, 0x2801},
        {"bottom right dot", 6, [] { writeDot(7, 7, 1); }, 0x2880},
        {"dot in the right half of the second block row", 6, [] { writeDot(3, 4, 1); }, 0x2810},
        {"left column of dots", 4,
         [] {
             for (int y = 0; y < 8; ++y) writeDot(y, 0, 2);
         },
         0x2847},
        {"character with a dot added", 6,
         [] {
             put(0, 0, 'A', 1);
             writeDot(0, 7, 1);
         },
         0},
        {"character XORed over another", 6,
         [] {
             put(0, 0, 'A', 1);
             // 0x81 is colour 1 with the XOR bit. Dots that A and B share go out and the others
             // stay lit, which leaves a shape that is neither letter.
             put(0, 0, 'B', 0x81);
         },
         0},
        {"character XORed over another, four colours", 4,
         [] {
             put(0, 0, 'M', 3);
             put(0, 0, 'N', 0x83);
         },
         0},
        // The dots of an A, but one of them in another colour.
        {"character in two colours", 4,
         [] {
             put(0, 0, 'A', 1);
             for (int x = 0; x < 8; ++x) {
                 // Recolours only dots already lit, so the shape is still exactly an A. Shape
                 // alone must not be enough: the lit dots of a character have to share one colour.
                 if (readDot(3, x)) writeDot(3, x, 2);
             }
         },
         0},
    };
    for (const Case& c : cases) {
        kvtest::freshRunTime();
        setVideoMode(c.mode);
        c.draw();
        renderText(text());
        const char32_t got = text().cells[0][0];
        if (c.expected != 0) {
            EXPECT_EQ(hexOf(got), hexOf(c.expected)) << c.what;
        } else {
            // Strictly above the blank pattern: U+2800 would mean that the dots in the cell had
            // been lost.
            EXPECT_GT(got, kBrailleBlank) << c.what << " " << hexOf(got);
            EXPECT_LE(got, kBrailleBlank + 0xFF) << c.what << " " << hexOf(got);
        }
        // The drawing stays within the first cell, so the next one has to remain a space.
        EXPECT_EQ(text().cells[0][1], U' ') << c.what;
    }
}

TEST(RenderText, SolidAndEmptiedCells) {
    kvtest::freshRunTime();
    setVideoMode(4);
    // Covers row 2, columns 3 to 4, with colour 3. The expected full block also shows that a solid
    // cell is not given as the Braille pattern with all eight dots.
    blankRectangle(2, 3, 2, 4, 3);  // dots all in one colour: a full block
    put(5, 5, 'Q', 2);
    put(5, 5, 'Q', 0x82);  // the same character XORed away: blank again
    renderText(text());
    EXPECT_EQ(text().cells[2][3], U'\u2588');
    EXPECT_EQ(text().cells[2][4], U'\u2588');
    EXPECT_EQ(text().cells[5][5], U' ');
}

TEST(RenderText, Utf8LinesOfExactlyTheColumns) {
    kvtest::freshRunTime();
    setVideoMode(1);
    putText(0, 0, "Hi", 0x07);
    put(0, 39, 0xC9, 0x07);  // 3 bytes in UTF-8
    put(1, 0, 0x01, 0x07);   // the smiling face, never a control byte
    renderText(text());
    char out[kScreenTextUtf8Size];
    const std::size_t length = screenTextUtf8(text(), out, sizeof out);
    // Each row is 40 characters and a newline whatever its byte count: 2 + 37 + 1 in the first
    // row, 1 + 39 in the second. Trailing blanks are kept here, unlike on the printed page.
    std::string expected = "Hi" + std::string(37, ' ') + "\u2554\n" + "\u263A" + std::string(39, ' ') + "\n";
    for (int row = 2; row < kTextRows; ++row) expected += std::string(40, ' ') + "\n";
    EXPECT_EQ(std::string(out), expected);
    // The length is in bytes without the terminator: 25 rows of 41, and two more for each of the
    // two 3-byte characters, make 1029.
    EXPECT_EQ(length, expected.size());
}

TEST(RenderText, Utf8CutShortKeepsWholeCharactersAndTellsTheFullLength) {
    kvtest::freshRunTime();
    put(0, 0, 'a', 0x07);
    put(0, 1, 0xCD, 0x07);  // the double horizontal line, 3 bytes
    renderText(text());
    // 25 rows of 80 characters and a newline, plus the two extra bytes of the 3-byte line: 2027.
    const std::size_t full = 25 * 81 + 2;
    char out[8];
    // With no zero byte in the buffer beforehand, the terminator seen in the first case can only
    // have come from the call.
    std::memset(out, 'x', sizeof out);
    // The terminator counts towards the size. With 4 bytes, 'a' and the 3-byte line would fill the
    // buffer and leave no room for it, so the line is dropped whole; with 5 both fit.
    const struct {
        std::size_t size;
        const char* shown;
    } cases[] = {{1, ""}, {2, "a"}, {4, "a"}, {5, "a\u2550"}, {6, "a\u2550 "}};
    for (const auto& c : cases) {
        EXPECT_EQ(screenTextUtf8(text(), out, c.size), full) << c.size;
        EXPECT_STREQ(out, c.shown) << c.size;
    }
    // With no buffer at all the call still measures, so a caller can ask for the length first.
    EXPECT_EQ(screenTextUtf8(text(), nullptr, 0), full);
}

// --- PNG ---------------------------------------------------------------------

#if KV_HAVE_PNG
// The picture in a PNG file as RGB bytes, decoded by libpng; empty when it is
// not a 640 x 200 PNG.
std::vector<std::uint8_t> decodePng(const std::string& path) {
    png_image picture{};
    picture.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&picture, path.c_str())) return {};
    // The format has to be chosen before PNG_IMAGE_SIZE is used, because the macro works out the
    // buffer size from it. A row stride of 0 in the read below means rows packed without gaps, the
    // layout of RgbImage.
    picture.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(picture));
    const bool ok = png_image_finish_read(&picture, nullptr, pixels.data(), 0, nullptr);
    if (!ok || picture.width != RgbImage::kWidth || picture.height != RgbImage::kHeight) return {};
    return pixels;
}

std::vector<std::uint8_t> pixelsOf(const RgbImage& picture) {
    // pixels is an array member, so sizeof gives the bytes of the whole picture, not the size of a
    // pointer.
    return {picture.pixels, picture.pixels + sizeof picture.pixels};
}
#endif

TEST(RenderPng, RoundTripThroughLibpng) {
    kvtest::freshRunTime();
    const std::string path = kvtest::makeTempDirectory() + "/screen.png";
    // A build without libpng must still link and report failure from the writer; only the decoding
    // half of the test depends on the macro.
    if (!pngSupported()) {
        EXPECT_FALSE(writePngFile(image(), path.c_str()));
        GTEST_SKIP() << "built without libpng";
    }
#if KV_HAVE_PNG
    setVideoMode(4);
    selectPalette(0);
    putText(0, 0, "Round trip", 2);
    // Short diagonals over rows 100-199 with colours cycling through 0-3 (x 250 is on row 150 in
    // colour 2), so swapped rows, columns or channels would show in the comparison.
    for (int x = 0; x < 320; ++x) writeDot(100 + x % 100, x, x % 4);
    renderRgb(image());
    for (int pass = 0; pass < 2; ++pass) {  // the second replaces the first
        ASSERT_TRUE(writePngFile(image(), path.c_str()));
        EXPECT_EQ(decodePng(path), pixelsOf(image()));
    }
    // The parent directory does not exist, so the file cannot be created.
    EXPECT_FALSE(writePngFile(image(), (path + ".missing/screen.png").c_str()));
    EXPECT_FALSE(writePngFile(image(), "/dev/full"));  // no room: fails, and the device stays
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
#endif
}

// --- print screen --------------------------------------------------------------

// Standard error (file descriptor 2) into a file for the life of the object.
class CapturedStandardError {
  public:
    // Works on the descriptor, so output that bypasses stdio is caught as well. The flush comes
    // first, to send text already buffered to the real standard error. After dup2, descriptor 2
    // refers to the file by itself, and closing the stream gives up only the spare descriptor.
    CapturedStandardError() : path_(kvtest::makeTempDirectory() + "/stderr") {
        std::fflush(stderr);
        saved_ = ::dup(2);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        ::dup2(::fileno(file), 2);
        std::fclose(file);
    }
    ~CapturedStandardError() { restore(); }
    std::string text() {
        // Reading ends the capture: the restore flushes what is pending into the file first, and
        // later output goes to the real standard error again.
        restore();
        return kvtest::readFileText(path_);
    }

  private:
    void restore() {
        // -1 marks a capture already ended, so the destructor does nothing after text().
        if (saved_ < 0) return;
        // Has to run while descriptor 2 is still the file, or buffered warnings would come out on
        // the real standard error and be missing from the capture.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// Counts newlines, so a last line without one is not counted.
int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Rows without text print as bare newlines, since trailing blanks are dropped.
std::string blankLines(int count) { return std::string(static_cast<std::size_t>(count), '\n'); }

class PrintScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        kvtest::freshRunTime();
        // Each test gets a directory of its own, so the list of files in it is exactly what that
        // test's prints have left. The printer file is only named here, not created.
        directory = kvtest::makeTempDirectory();
        printer = directory + "/printer.txt";
        setPrinterPath(printer.c_str());
    }
    void TearDown() override { setPrinterPath(nullptr); }
    std::vector<std::string> filesInDirectory() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().filename());
        }
        // A directory iterator gives entries in no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string directory, printer;
};

TEST_F(PrintScreen, AppendsTheTextWithoutTrailingBlanksAndAFormFeed) {
    kvtest::writeFile(printer, "earlier\n");
    putText(0, 0, "Score  ", 0x1E);
    putText(2, 5, "\xC9\xCD\xBB", 0x07);
    put(24, 79, 0x03, 0x07);  // the heart, in the last cell
    printScreen();
    // All 25 rows are accounted for: rows 0-2, 21 empty ones for rows 3-23, and row 24 with 79
    // blanks kept because the heart follows them. The two blanks typed after "Score" are gone.
    const std::string page =
        "Score\n\n     \u2554\u2550\u2557\n" + blankLines(21) + std::string(79, ' ') + "\u2665\n\f";
    EXPECT_EQ(kvtest::readFileText(printer), "earlier\n" + page);
    printScreen();
    EXPECT_EQ(kvtest::readFileText(printer), "earlier\n" + page + page);
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"printer.txt"});  // no picture of a text screen
}

TEST_F(PrintScreen, GraphicsModesAlsoLeaveNumberedPictures) {
    setVideoMode(6);
    putText(1, 2, "Hi", 1);
    for (int x = 0; x < 8; ++x) writeDot(16, 80 + x, 1);  // a rule two dots high atop cell (2, 10)
    for (int x = 0; x < 8; ++x) writeDot(17, 80 + x, 1);
    printScreen();
    // The rule fills the top block row on both sides, 0x01 + 0x08, hence U+2809. It ends on row 2,
    // which leaves 22 empty rows.
    const std::string page = "\n  Hi\n          \u2809\n" + blankLines(22) + "\f";
    EXPECT_EQ(kvtest::readFileText(printer), page);
    if (!pngSupported()) GTEST_SKIP() << "built without libpng";
#if KV_HAVE_PNG
    // The screen has not changed since the print, so rendering it again gives the picture the file
    // should hold.
    renderRgb(image());
    const std::vector<std::uint8_t> first = pixelsOf(image());
    EXPECT_EQ(decodePng(directory + "/printer-001.png"), first);
    writeDot(199, 0, 1);
    printScreen();
    renderRgb(image());
    EXPECT_EQ(decodePng(directory + "/printer-001.png"), first);  // the earlier print is kept
    EXPECT_EQ(decodePng(directory + "/printer-002.png"), pixelsOf(image()));
    // Dot (199, 0) is in the bottom left block of row 24, which adds 0x40: U+2840. That row is no
    // longer empty, so 21 blank lines remain instead of 22.
    const std::string second = "\n  Hi\n          \u2809\n" + blankLines(21) + "\u2840\n\f";  // the new dot
    EXPECT_EQ(kvtest::readFileText(printer), page + second);
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"printer-001.png", "printer-002.png", "printer.txt"}));
#endif
}

TEST_F(PrintScreen, PictureNamesKeepTheDirectoryAndDropOnlyTheExtension) {
    if (!pngSupported()) GTEST_SKIP() << "built without libpng";
    // Only a dot inside the last path component, and not at its start, begins an extension: the
    // one in "out.d" belongs to the directory, and ".printer" is a whole name.
    const struct {
        const char* printer;
        const char* picture;
    } cases[] = {
        {"/PRN", "/PRN-001.png"}, {"/out.d/lpt.prn", "/out.d/lpt-001.png"}, {"/.printer", "/.printer-001.png"}};
    for (const auto& c : cases) {
        // A new directory for each case, so no earlier picture takes number 001.
        const std::string base = kvtest::makeTempDirectory();
        std::filesystem::create_directory(base + "/out.d");
        setPrinterPath((base + c.printer).c_str());
        setVideoMode(4);
        printScreen();
        EXPECT_TRUE(std::filesystem::exists(base + c.picture)) << c.printer;
        EXPECT_TRUE(std::filesystem::exists(base + c.printer)) << c.printer;
    }
}

TEST_F(PrintScreen, NothingHappensWithoutAPrinter) {
    setPrinterPath("");
    // A graphics mode would normally leave both a text page and a picture, so the empty directory
    // below rules out both.
    setVideoMode(6);
    CapturedStandardError captured;
    printScreen();
    EXPECT_EQ(captured.text(), "");
    EXPECT_TRUE(filesInDirectory().empty());
}

// An unusable printer costs one line of warning per print, naming what failed,
// and the run goes on (a later print to a good printer works).
TEST_F(PrintScreen, AnUnwritablePrinterWarnsOnceAndTheRunGoesOn) {
    const std::string missing = directory + "/no such directory/printer.txt";
    // A missing directory, or a directory in place of a file, fails on opening. /dev/full opens
    // normally and refuses the data with "no space left", so the failure appears only once the
    // text is written. The graphics cases must still give a single line, with no second warning
    // about a picture.
    const struct {
        std::string printer;
        int mode;
        const char* why;
    } cases[] = {
        {missing, 3, "cannot open"},
        {missing, 6, "cannot open"},  // no picture attempt after the text failed
        {directory, 3, "cannot open"},
        {"/dev/full", 4, "cannot write"},  // a full disk
    };
    for (const auto& c : cases) {
        setVideoMode(c.mode);
        putText(0, 0, "lost", 1);
        setPrinterPath(c.printer.c_str());
        // Made anew in each pass, so every case is judged by its own output alone.
        CapturedStandardError captured;
        printScreen();
        const std::string warning = captured.text();
        EXPECT_EQ(lineCount(warning), 1) << warning;
        EXPECT_NE(warning.find(c.why), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.printer), std::string::npos) << warning;
    }
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    setPrinterPath(printer.c_str());
    setVideoMode(3);
    putText(0, 0, "fine", 0x07);
    printScreen();
    EXPECT_EQ(kvtest::readFileText(printer), "fine\n" + blankLines(24) + "\f");
}

// The printer is never a file the run reads: a printer path that names the
// frame file, by any of its names, gets one warning and the file is untouched.
TEST_F(PrintScreen, NeverPrintsOntoAFileTheRunHasRead) {
    const std::string frames = directory + "/COURSE.FRM";
    kvtest::writeFile(frames, "frame text\x1a");
    // Opening it through openFile is what makes it a file of the run; the handle stays open during
    // the loop below.
    const int handle = openFile(frames.c_str());
    ASSERT_GE(handle, 0);
    ::symlink(frames.c_str(), (directory + "/link.txt").c_str());
    // Three different strings for one file: its own path, a symbolic link and a path with "/./" in
    // it. Comparing path strings would let the last two through, so the check has to go by the
    // file's identity.
    for (const std::string& name : {frames, directory + "/link.txt", directory + "/./COURSE.FRM"}) {
        SCOPED_TRACE(name);
        setPrinterPath(name.c_str());
        putText(0, 0, "page", 7);
        CapturedStandardError captured;
        printScreen();
        const std::string warning = captured.text();
        EXPECT_EQ(warning, "kvplay: print screen: will not write " + name + ": a file the course reads\n");
        EXPECT_EQ(kvtest::readFileText(frames), "frame text\x1a");
    }
    // Once the file is gone, a new file (which the system may give the same
    // identity) is a printer like any other.
    closeFile(handle);
    ::unlink(frames.c_str());
    ::unlink((directory + "/link.txt").c_str());
    // The screen still shows "page" from the loop, which is the text expected in this file.
    const std::string other = directory + "/other.txt";
    setPrinterPath(other.c_str());
    printScreen();
    EXPECT_EQ(kvtest::readFileText(other), "page\n" + blankLines(24) + "\f");
}

// Names from outside reach standard error with their control bytes (C0, DEL,
// C1 and bytes that are not UTF-8) written as \xNN, the rest as it stands.
TEST(FileWarnings, ControlBytesOfANameAreShownEscaped) {
    // Some literals are split because a hex escape takes in every hex digit that follows:
    // "\x9b31m" in one piece would read the 3 and the 1 as part of the escape.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/tmp/KV12.TXT", "/tmp/KV12.TXT"},
        {"/tmp/K\x1b[2J.\n\r\x7f", "/tmp/K\\x1B[2J.\\x0A\\x0D\\x7F"},
        {"/tmp/caf\xc3\xa9/x", "/tmp/caf\xc3\xa9/x"},  // UTF-8 stays
        {"/tmp/\xc2\x9b"
         "31m",
         "/tmp/\\xC2\\x9B31m"},  // C1 CSI, encoded
        {"/tmp/\x9b"
         "31m\xe9",
         "/tmp/\\x9B31m\\xE9"},                // lone bytes
        {"/tmp/\xe2\x82", "/tmp/\\xE2\\x82"},  // a sequence cut off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CapturedStandardError captured;
        warnAboutFile("doing", c.path.c_str(), "why");
        EXPECT_EQ(captured.text(), "kvplay: doing " + c.shown + ": why\n");
    }
}

// A picture that cannot be made (here its name would be too long for the file
// system) still leaves the text printed, with one warning.
TEST_F(PrintScreen, APictureThatCannotBeWrittenWarnsAndKeepsTheText) {
    if (!pngSupported()) GTEST_SKIP() << "built without libpng";
    // The picture's name replaces ".t" with "-001.png", 250 + 8 = 258 characters, past the usual
    // limit of 255 for one name, while the printer's own 252 stay below it.
    const std::string longPrinter = directory + "/" + std::string(250, 'p') + ".t";  // 252 characters fit
    setPrinterPath(longPrinter.c_str());
    setVideoMode(6);
    putText(0, 0, "kept", 1);
    CapturedStandardError captured;
    printScreen();
    const std::string warning = captured.text();
    EXPECT_EQ(lineCount(warning), 1) << warning;
    EXPECT_NE(warning.find(".png"), std::string::npos) << warning;
    EXPECT_EQ(kvtest::readFileText(longPrinter), "kept\n" + blankLines(24) + "\f");
    // Only the printed text is there: the failed picture must not leave a partial or temporary
    // file behind.
    EXPECT_EQ(filesInDirectory().size(), 1u);
}

}  // namespace
}  // namespace pc
