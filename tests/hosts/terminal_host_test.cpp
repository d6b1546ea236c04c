// The terminal host: its key decoding, colours and screen composition as pure
// functions, and the real kvplay in a terminal (tmux) on a small course.
#include <gtest/gtest.h>

#if KV_HAVE_TERMINAL_HOST

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/live_clock.h"
#include "course/course.h"
#include "hosts/terminal/colours.h"
#include "hosts/terminal/host.h"
#include "hosts/terminal/keys.h"
#include "hosts/terminal/screen.h"
#include "platform/cp437.h"
#include "platform/status.h"
#include "platform/video.h"
#include "runtime/startup.h"
#include "support/test_support.h"

namespace kvplay {
namespace {

// --- keys ----------------------------------------------------------------------

pc::Key ext(int scanCode) { return pc::Key::extended(static_cast<std::uint8_t>(scanCode)); }

std::string describe(pc::Key key) {
    if (key.none()) return "none";
    return (key.kind == pc::Key::Kind::Extended ? "0," : "") + std::to_string(key.code);
}

// Every event the decoder makes of `bytes`, the wait for more over at the end.
std::string decodeAll(const std::string& bytes, KeyDecoder& decoder) {
    decoder.feed(bytes.data(), bytes.size());
    std::string text;
    for (bool waitOver : {false, true}) {
        for (TerminalEvent event; (event = decoder.next(waitOver)).kind != TerminalEvent::Kind::None;) {
            switch (event.kind) {
                case TerminalEvent::Kind::Key: text += "[" + describe(event.key) + "]"; break;
                case TerminalEvent::Kind::DeviceAttributes: text += event.sixel ? "[DA sixel]" : "[DA]"; break;
                case TerminalEvent::Kind::CellSize:
                    text += "[cell " + std::to_string(event.cellWidth) + "x" + std::to_string(event.cellHeight) + "]";
                    break;
                case TerminalEvent::Kind::GraphicsAnswer:
                    text += event.graphicsOk ? "[pictures ok]" : "[pictures no]";
                    break;
                case TerminalEvent::Kind::None: break;
            }
        }
        if (!waitOver) text += "|";  // what came before the wait was over
    }
    return text;
}

std::string decodeAll(const std::string& bytes) {
    KeyDecoder decoder;
    return decodeAll(bytes, decoder);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string events;  // before "|": at once; after: once the wait for more is over
};

TEST(TerminalKeys, TerminalBytesBecomePcKeys) {
    const DecodeCase cases[] = {
        {"a letter", "a", "[97]|"},
        {"tilde", "~", "[126]|"},
        {"CR is Enter", "\r", "[13]|"},
        {"LF is Enter", "\n", "[13]|"},
        {"DEL from Backspace", "\x7f", "[8]|"},
        {"Ctrl-H", "\b", "[8]|"},
        {"Tab", "\t", "[9]|"},
        {"Ctrl-S is a key", "\x13", "[19]|"},
        {"Ctrl-@", std::string(1, '\0'), "[0,3]|"},
        {"Esc alone waits, then is Esc", "\x1b", "|[27]"},
        {"Esc Esc", "\x1b\x1b", "[27]|[27]"},
        {"Alt-x is Esc then x", "\x1bx", "[27][120]|"},
        {"Esc then 0 typed together",
         "\x1b"
         "0",
         "[27][48]|"},
        // xterm
        {"xterm F1", "\x1bOP", "[0,59]|"},
        {"xterm F4", "\x1bOS", "[0,62]|"},
        {"xterm F5", "\x1b[15~", "[0,63]|"},
        {"xterm F10", "\x1b[21~", "[0,68]|"},
        {"xterm Shift-F1", "\x1b[1;2P", "[0,84]|"},
        {"xterm Ctrl-F10", "\x1b[21;5~", "[0,103]|"},
        {"xterm Alt-F4", "\x1b[1;3S", "[0,107]|"},
        {"F11 is no key DOS reads", "\x1b[23~", "|"},
        {"F12 neither", "\x1b[24~", "|"},
        {"cursor up, normal mode", "\x1b[A", "[0,72]|"},
        {"cursor down, application mode", "\x1bOB", "[0,80]|"},
        {"cursor left with Ctrl", "\x1b[1;5D", "[0,75]|"},
        {"Right", "\x1b[C", "[0,77]|"},
        {"Home", "\x1b[H", "[0,71]|"},
        {"End", "\x1bOF", "[0,79]|"},
        {"Insert", "\x1b[2~", "[0,82]|"},
        {"Delete", "\x1b[3~", "[0,83]|"},
        {"PgUp", "\x1b[5~", "[0,73]|"},
        {"PgDn", "\x1b[6~", "[0,81]|"},
        {"Shift-Tab", "\x1b[Z", "[0,15]|"},
        {"keypad Enter", "\x1bOM", "[13]|"},
        {"keypad 7 in application mode", "\x1bOw", "[55]|"},
        {"keypad minus", "\x1bOm", "[45]|"},
        // the VT220, rxvt and the Linux console
        {"vt220 F1", "\x1b[11~", "[0,59]|"},
        {"vt220 Home", "\x1b[1~", "[0,71]|"},
        {"vt220 End", "\x1b[4~", "[0,79]|"},
        {"rxvt Home", "\x1b[7~", "[0,71]|"},
        {"rxvt End", "\x1b[8~", "[0,79]|"},
        {"rxvt Shift-F3", "\x1b[13$", "[0,86]|"},
        {"rxvt Ctrl-F10", "\x1b[21^", "[0,103]|"},
        {"Linux console F1", "\x1b[[A", "[0,59]|"},
        {"Linux console F5", "\x1b[[E", "[0,63]|"},
        // sequences that are cut, unknown or no keys
        {"a cut sequence waits, then is Esc and its bytes", "\x1b[2", "|[27][91][50]"},
        {"an unknown sequence is dropped whole", "\x1b[200~x", "[120]|"},
        {"a focus report is no key", "\x1b[I", "|"},
        {"a mouse report is no key", "\x1b[<0;10;5M", "|"},
        {"a sequence, then a key", "\x1b[21~q", "[0,68][113]|"},
        // characters beyond ASCII are no PC keys; bytes that are no UTF-8 are dropped
        {"division sign (CP437 246)", "\xc3\xb7", "|"},
        {"superscript n (CP437 252)", "\xe2\x81\xbf", "|"},
        {"e acute", "\xc3\xa9", "|"},
        {"box line", "\xe2\x94\x80", "|"},
        {"emoji", "\xf0\x9f\x98\x80", "|"},
        {"Latin-1 bytes", "\xe9\xf7", "|"},
        {"8-bit Alt",
         "\xe1"
         "a",
         "[97]|"},
        {"a stray continuation byte", "\x80z", "[122]|"},
        {"an overlong form",
         "\xc0\xaf"
         "b",
         "[98]|"},
        {"a cut character waits, then goes", "\xc3", "|"},
        {"a cut character and a key",
         "\xe2\x94"
         "c",
         "[99]|"},
        {"C1 control (UTF-8)", "\xc2\x85", "|"},
        // the terminal's answers
        {"device attributes with sixel", "\x1b[?62;4;6;22c", "[DA sixel]|"},
        {"device attributes without", "\x1b[?1;2c", "[DA]|"},
        {"device attributes 64 is not 4", "\x1b[?64;22c", "[DA]|"},
        {"the cells' size", "\x1b[6;20;10t", "[cell 10x20]|"},
        {"the picture protocol took the picture", "\x1b_Gi=31;OK\x1b\\", "[pictures ok]|"},
        {"the picture protocol refused it", "\x1b_Gi=31;EINVAL:bad\x1b\\", "[pictures no]|"},
        {"an answer among keys", "a\x1b[?1;2cb", "[97][DA][98]|"},
        {"a string answer cut short, then keys", "\x1bP1$r", "|[27][80][49][36][114]"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.events) << c.name;
}

// Real terminals' answers, with as many parameters as they give: each is
// understood or dropped whole, and nothing of it is ever typed into the course
// (a tail of "2;28c" at the main menu would be a choice).
TEST(TerminalKeys, AnswersOfRealTerminalsAreTakenOrDroppedWhole) {
    const DecodeCase cases[] = {
        {"xterm as a VT340: sixel among ten", "\x1b[?63;1;2;4;6;9;15;16;22;28c", "[DA sixel]|"},
        {"xterm as itself: twelve, no sixel", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "[DA]|"},
        {"a terminal with sixel last", "\x1b[?62;1;2;6;9;15;16;17;18;21;22;28;4c", "[DA sixel]|"},
        {"mlterm", "\x1b[?63;1;2;3;4;7;29c", "[DA sixel]|"},
        {"foot", "\x1b[?62;4;22c", "[DA sixel]|"},
        {"VTE: class 65, no sixel", "\x1b[?65;1;9c", "[DA]|"},
        {"an empty feature", "\x1b[?62;c", "[DA]|"},
        {"the class alone is 4: no feature", "\x1b[?4c", "[DA]|"},
        {"forty parameters", "\x1b[?1" + std::string(80, ';') + "4c", "[DA sixel]|"},
        {"secondary attributes: dropped", "\x1b[>41;380;0c", "|"},
        {"tertiary attributes: dropped", "\x1bP!|00000000\x1b\\", "|"},
        {"a mode report: dropped", "\x1b[?2026;2$y", "|"},
        {"the window's size in pixels: dropped", "\x1b[4;600;800t", "|"},
        {"the cells' size from a VT340", "\x1b[6;20;10t", "[cell 10x20]|"},
        {"a colour answer (OSC): dropped", "\x1b]11;rgb:0000/0000/0000\x1b\\", "|"},
        {"a capability answer (DCS): dropped", "\x1bP1+r544e=787465726d\x1b\\", "|"},
        {"a keyboard protocol key: dropped", "\x1b[97;5:1u", "|"},
        {"the VT340 answer among keys", "2\x1b[?63;1;2;4;6;9;15;16;22;28c\r", "[50][DA sixel][13]|"},
        {"a cut answer waits for its end", "\x1b[?63;1;2;4;6", "|[27][91][63][54][51][59][49][59][50][59][52][59][54]"},
        {"a function key with many parameters", "\x1b[21;1;1;1;1;1;1;1;1;1~", "[0,68]|"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.events) << c.name;
}

// An answer longer than the decoder holds, read as a terminal sends it, a
// piece at a time: none of it is typed.
TEST(TerminalKeys, AnswersLongerThanTheBufferAreDroppedWhole) {
    for (const std::string& answer :
         {"\x1b[?1" + std::string(1500, ';') + "4c", "\x1b]11;" + std::string(1500, 'x') + "\x1b\\"}) {
        const std::string bytes = "a" + answer + "z";
        KeyDecoder decoder;
        std::string events;
        for (std::size_t at = 0; at <= bytes.size(); at += 256) {
            const std::string piece = bytes.substr(at, 256);
            decoder.feed(piece.data(), piece.size());
            const bool last = at + 256 > bytes.size();
            for (TerminalEvent event; (event = decoder.next(last)).kind != TerminalEvent::Kind::None;)
                events += "[" + describe(event.key) + "]";
        }
        EXPECT_EQ(events, "[97][122]") << answer.substr(0, 3);
    }
}

TEST(TerminalKeys, BytesArrivingApartStillMakeOneKey) {
    KeyDecoder decoder;
    EXPECT_EQ(decodeAll("", decoder), "|");
    decoder.feed("\x1b[2", 3);
    EXPECT_EQ(decoder.next(false).kind, TerminalEvent::Kind::None);
    EXPECT_TRUE(decoder.holding());
    EXPECT_EQ(decodeAll("1~", decoder), "[0,68]|");
    decoder.feed("\xc3", 1);
    EXPECT_EQ(decoder.next(false).kind, TerminalEvent::Kind::None);
    EXPECT_EQ(decodeAll("\xa9"
                        "d",
                        decoder),
              "[100]|");
}

// Where terminfo gives a key another sequence, terminfo's wins.
TEST(TerminalKeys, TerminfoSequencesComeFirst) {
    KeyDecoder decoder;
    decoder.addSequence("\x1bOx", ext(68));    // the VT100's F10
    decoder.addSequence("\x1b[25~", ext(62));  // some terminal's F4
    decoder.addSequence("q", ext(60));         // not a sequence: ignored
    EXPECT_EQ(decodeAll("\x1bOx", decoder), "[0,68]|");
    EXPECT_EQ(decodeAll("\x1b[25~", decoder), "[0,62]|");
    EXPECT_EQ(decodeAll("\x1b[21~", decoder), "[0,68]|");
    EXPECT_EQ(decodeAll("q", decoder), "[113]|");
}

// --- colours -------------------------------------------------------------------

TEST(TerminalColours, DepthFollowsWhatTerminfoSays) {
    EXPECT_EQ(colourDepthOf(true, 1 << 24, false), ColourDepth::Direct);
    EXPECT_EQ(colourDepthOf(true, 256, true), ColourDepth::Direct);  // the RGB flag
    EXPECT_EQ(colourDepthOf(true, 256, false), ColourDepth::Palette256);
    EXPECT_EQ(colourDepthOf(true, 88, false), ColourDepth::Ansi16);
    EXPECT_EQ(colourDepthOf(true, 16, false), ColourDepth::Ansi16);
    EXPECT_EQ(colourDepthOf(true, 8, false), ColourDepth::Ansi8);
    EXPECT_EQ(colourDepthOf(false, 0, false), ColourDepth::Monochrome);
}

struct ColourCase {
    int cga;
    ColourDepth depth;
    int number;
    bool bold;
};

TEST(TerminalColours, AdapterColoursOnEachKindOfTerminal) {
    const ColourCase cases[] = {
        {12, ColourDepth::Direct, 0xFF5555, false}, {6, ColourDepth::Direct, 0xAA5500, false},
        {0, ColourDepth::Direct, 0x010101, false},  // values below 8 would be ANSI colours
        {0, ColourDepth::Palette256, 16, false},    {1, ColourDepth::Palette256, 19, false},
        {6, ColourDepth::Palette256, 130, false},   {7, ColourDepth::Palette256, 248, false},
        {8, ColourDepth::Palette256, 240, false},   {12, ColourDepth::Palette256, 203, false},
        {15, ColourDepth::Palette256, 231, false},  {1, ColourDepth::Ansi16, 4, false},  // blue
        {4, ColourDepth::Ansi16, 1, false},                                              // red
        {6, ColourDepth::Ansi16, 3, false},                                              // brown
        {14, ColourDepth::Ansi16, 11, false},                                            // yellow
        {14, ColourDepth::Ansi8, 3, true},          {6, ColourDepth::Ansi8, 3, false},
    };
    for (const ColourCase& c : cases) {
        const TerminalColour colour = terminalColour(c.cga, c.depth);
        EXPECT_EQ(colour.number, c.number) << "colour " << c.cga << " depth " << static_cast<int>(c.depth);
        EXPECT_EQ(colour.bold, c.bold) << "colour " << c.cga << " depth " << static_cast<int>(c.depth);
    }
}

// --- the screen as terminal cells ------------------------------------------------

ComposeScratch& scratch() {
    static ComposeScratch theScratch;
    return theScratch;
}
TerminalScreen& composed() {
    static TerminalScreen theScreen;
    composeScreen(theScreen, scratch());
    return theScreen;
}

void put(int row, int column, std::uint8_t character, int attribute) {
    pc::setCursorPosition(row, column);
    pc::writeCharacter(character, static_cast<std::uint8_t>(attribute), 1);
}

constexpr int kBlinkingBrownOnGrey = 0x86 | 0x70;

TEST(TerminalScreen, TextCellsGoThroughThePcSetInTheirColours) {
    kvtest::freshRunTime();
    for (int code = 0; code < 256; ++code) put(code / 80, code % 80, static_cast<std::uint8_t>(code), 0x1E);
    put(10, 3, 'B', kBlinkingBrownOnGrey);
    const TerminalScreen& screen = composed();
    for (int code = 0; code < 256; ++code) {
        const TerminalCell& cell = screen.cells[code / 80][code % 80];
        EXPECT_EQ(cell.ch, pc::cp437ToUnicode(static_cast<std::uint8_t>(code))) << code;
        EXPECT_TRUE(cell.ch >= 0x20 && cell.ch != 0x7F && !(cell.ch >= 0x80 && cell.ch < 0xA0)) << code;
        EXPECT_EQ(cell.foreground, 14);
        EXPECT_EQ(cell.background, 1);
        EXPECT_FALSE(cell.blinks);
    }
    const TerminalCell& blinking = screen.cells[10][3];
    EXPECT_EQ(blinking, (TerminalCell{U'B', 6, 7, true}));  // blinking takes the background's bright bit
    EXPECT_TRUE(screen.anyBlinking);
}

TEST(TerminalScreen, BlinkingBlanksDoNotNeedToBlink) {
    kvtest::freshRunTime();
    put(5, 5, ' ', kBlinkingBrownOnGrey);
    EXPECT_FALSE(composed().anyBlinking);
}

// A 40-column screen takes 40 terminal cells, so that its words read as words.
TEST(TerminalScreen, FortyColumnTextTakesOneTerminalCellACell) {
    kvtest::freshRunTime();
    pc::setVideoMode(1);
    put(3, 38, 'Z', 0x2F);
    put(3, 39, 'q', 0x2F);
    pc::setCursorShape(6, 7);
    pc::setCursorPosition(4, 10);
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.columns, 40);
    EXPECT_EQ(screen.cells[3][38], (TerminalCell{U'Z', 15, 2, false}));
    EXPECT_EQ(screen.cells[3][39], (TerminalCell{U'q', 15, 2, false}));
    EXPECT_TRUE(screen.cursorShown);
    EXPECT_EQ(screen.cursorRow, 4);
    EXPECT_EQ(screen.cursorColumn, 10);
}

TEST(TerminalScreen, HiddenCursorShapeHidesTheCursor) {
    kvtest::freshRunTime();  // start-up hides the cursor
    EXPECT_FALSE(composed().cursorShown);
    pc::setCursorShape(6, 7);
    EXPECT_TRUE(composed().cursorShown);
}

TEST(TerminalScreen, TwoColourModeShowsCharactersAndBrailleInTheDotColour) {
    kvtest::freshRunTime();
    pc::setVideoMode(6);
    pc::setBackgroundColour(14);
    put(1, 30, 'S', 1);
    pc::writeDot(8 * 5, 8 * 7, 1);          // top left block of cell (5, 7)
    pc::writeDot(8 * 5 + 7, 8 * 7 + 7, 1);  // bottom right block
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[1][30], (TerminalCell{U'S', 14, 0, false}));
    EXPECT_EQ(screen.cells[5][7], (TerminalCell{U'\u2881', 14, 0, false}));
    EXPECT_EQ(screen.cells[0][0], (TerminalCell{U' ', 14, 0, false}));
}

// The 320-dot mode: palette 1 without intensity on blue, so dot colours 1-3
// are cyan, magenta and light grey.
void fourColourMode() {
    kvtest::freshRunTime();
    pc::setVideoMode(4);
    pc::setBackgroundColour(1);
    pc::selectPalette(1);
}

void fillDots(int top, int left, int height, int width, int colour) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) pc::writeDot(y, x, colour);
}

// The 320-dot mode takes one terminal cell a cell, as its 40-column text does:
// its words read as words, its figures are Braille at that scale.
TEST(TerminalScreen, FourColourCharacterTakesOneCell) {
    fourColourMode();
    put(3, 5, 'A', 2);
    put(3, 6, 'b', 2);
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.columns, 40);
    EXPECT_EQ(screen.cells[3][5], (TerminalCell{U'A', 5, 1, false}));
    EXPECT_EQ(screen.cells[3][6], (TerminalCell{U'b', 5, 1, false}));
    EXPECT_EQ(screen.cells[3][7], (TerminalCell{U' ', 1, 1, false}));
    EXPECT_EQ(screen.cells[0][0].background, 1);
}

TEST(TerminalScreen, FourColourDotsAreBrailleOfFourByTwoDots) {
    fourColourMode();
    const int top = 8 * 2, left = 8 * 6;  // cell (2, 6)
    pc::writeDot(top, left, 1);           // block (0, 0): dot 1
    pc::writeDot(top + 7, left + 7, 3);   // block (3, 1): dot 8
    pc::writeDot(top + 4, left + 5, 3);   // block (2, 1): dot 6
    EXPECT_EQ(composed().cells[2][6], (TerminalCell{U'\u28A1', 7, 1, false}));
}

TEST(TerminalScreen, FourColourCellTakesTheColourOfMostOfItsDots) {
    fourColourMode();
    fillDots(0, 0, 2, 4, 2);  // eight magenta dots
    fillDots(7, 0, 1, 2, 3);  // two grey ones
    const TerminalCell& cell = composed().cells[0][0];
    EXPECT_EQ(cell.ch, U'\u2800' + 0x01 + 0x40);
    EXPECT_EQ(cell.foreground, 5);
}

TEST(TerminalScreen, FourColourLineCharactersJoinAsCharacters) {
    fourColourMode();
    put(2, 0, 0xC4, 1);
    put(2, 1, 0xC4, 1);
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[2][0].ch, pc::cp437ToUnicode(0xC4));
    EXPECT_EQ(screen.cells[2][1].ch, pc::cp437ToUnicode(0xC4));
}

// --- what Braille would blur -----------------------------------------------------

void twoColourMode() {
    kvtest::freshRunTime();
    pc::setVideoMode(6);
    pc::setBackgroundColour(15);
}

void drawCaret(int top, int left) {
    const char* caret[] = {"...#...", "..###..", ".##.##.", "##...##"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c)
            if (caret[r][c] == '#') pc::writeDot(top + r, left + c, 1);
}

void drawBox(int top, int left, int bottom, int right) {
    for (int x = left; x <= right; ++x) pc::writeDot(top, x, 1), pc::writeDot(bottom, x, 1);
    for (int y = top; y <= bottom; ++y) pc::writeDot(y, left, 1), pc::writeDot(y, right, 1);
}

int markedCount(const TerminalScreen& screen) {
    int count = 0;
    for (const auto& row : screen.cells)
        for (const TerminalCell& cell : row) count += cell.marked;
    return count;
}

// The answer sheet's pointer and the box around the current question's number,
// as the sheet draws them: the pointer shows as a marked triangle, the boxed
// number as marked cells. Shapes that are neither stay as they were.
TEST(TerminalScreen, BraillePointerAndLabelBoxCannotBeMissed) {
    twoColourMode();
    put(5, 3, '1', 1);
    drawBox(38, 22, 48, 41);  // around cells (5, 3) and (5, 4)
    drawCaret(49, 24);        // under the box, in cell (6, 3)
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[5][3], (TerminalCell{U'1', 15, 0, false, true}));
    EXPECT_TRUE(screen.cells[5][4].marked);
    EXPECT_EQ(screen.cells[6][3].ch, U'\u25B2');
    EXPECT_TRUE(screen.cells[6][3].marked);
    EXPECT_EQ(markedCount(screen), 3);

    twoColourMode();
    drawBox(38, 22, 48, 41);     // a box with no character inside
    drawBox(60, 100, 140, 300);  // a frame, not a label's box
    put(10, 20, 'Q', 1);
    drawCaret(100, 400);
    pc::writeDot(101, 399, 1);  // something beside the caret: not the pointer
    EXPECT_EQ(markedCount(composed()), 0);
}

// A line just under a row of characters is their underline, and no longer
// blurs into the border below it.
TEST(TerminalScreen, UnderlineUnderTextIsTheTextsNotTheRowBelows) {
    twoColourMode();
    put(3, 17, '3', 1);
    put(3, 18, '0', 1);
    for (int x = 134; x <= 168; ++x) pc::writeDot(32, x, 1);  // the underline, top dot row of row 4
    for (int x = 0; x < 640; ++x) pc::writeDot(35, x, 1);     // a border in row 4
    const TerminalScreen& screen = composed();
    for (int column = 16; column <= 21; ++column) EXPECT_TRUE(screen.cells[3][column].underlined) << column;
    EXPECT_FALSE(screen.cells[3][15].underlined);
    EXPECT_FALSE(screen.cells[3][22].underlined);
    EXPECT_EQ(screen.cells[4][18].ch, screen.cells[4][40].ch);  // the border alone, as beside the underline

    // The bottom of a circle joins its sides: no underline.
    twoColourMode();
    put(5, 7, 'A', 1);
    for (int x = 52; x <= 66; ++x) pc::writeDot(48, x, 1);
    pc::writeDot(47, 51, 1);
    pc::writeDot(47, 67, 1);
    EXPECT_FALSE(composed().cells[5][7].underlined);
    EXPECT_NE(composed().cells[6][7].ch, U' ');
}

// --- kvplay in tmux ----------------------------------------------------------------

std::string run(const std::string& command) { return kvtest::commandOutput(command); }
bool succeeds(const std::string& command) { return kvtest::commandSucceeds(command); }

bool haveTmux() { return succeeds("command -v tmux"); }

std::string terminalType() { return succeeds("infocmp tmux-256color") ? "tmux-256color" : "screen-256color"; }

// The course files the tests play: the main menu and its heading, the section
// menu, the results and review menus, and the six answer keys.
std::string writeCourse(const std::string& directory, bool withSectionMenu = true) {
    std::vector<std::optional<std::string>> frames(803);
    frames[799] = "1  Practise one section\r\n2  Take the timed test\r\n0  Leave\r\n\r\nYour choice:";
    if (withSectionMenu) frames[802] = "1  Section I\r\n2  Section II\r\n0  Back\r\n\r\nSection:";
    frames[798] = "1  Scores\r\n2  Strengths\r\n3  Review\r\n0  Back";
    frames[797] = "1  Verbal\r\n0  Back";
    const std::string keys = "ABCDEABCDEABCDEABCDEABCDEABCDEABCDEABC";
    for (int frame : {240, 530}) frames[frame] = keys;
    for (int frame : {695, 770}) frames[frame] = keys.substr(0, 25);
    for (int frame : {290, 580}) frames[frame] = keys.substr(0, 30);
    const std::string base = directory + "/FIX";
    kvtest::writeFile(base + ".CFG", std::string("C      LPT000013032\x1eN 000   000201205187186200188Y\x1a", 51));
    kvtest::writeFrameFiles(base, frames);
    return base;
}

// A tmux server of its own, with one session of the given size running kvplay
// through a script that records the pid, the exit status, standard error and
// the terminal's modes before and after.
class TmuxSession {
  public:
    struct Start {
        int width = 80;
        int height = 25;
        std::string options;        // for kvplay, before the base name
        std::string input;          // a redirection of kvplay's standard input
        bool outputToFile = false;  // kvplay's standard output into the file "stdout"
        std::string environment;    // more VAR=value words for kvplay
        bool withSectionMenu = true;
        std::string base;    // the course to play, instead of the small one
        std::string player;  // the program to start instead of kvplay, with its arguments
    };

    explicit TmuxSession(const Start& start) : directory_(kvtest::makeTempDirectory()) {
        const std::string base = start.base.empty() ? writeCourse(directory_, start.withSectionMenu) : start.base;
        const std::string d = directory_;
        kvtest::writeFile(d + "/run.sh",
                          "#!/bin/sh\n"
                          "ulimit -c 0\n"
                          "trap true INT\n"  // Ctrl-C in the pane reaches this shell too: it must live to tell

                          "stty -g > " +
                              d +
                              "/stty.before\n"
                              "sh -c 'echo $$ > " +
                              d + "/pid; exec env -u LC_ALL LANG=C.UTF-8 XDG_DATA_HOME=" + d +
                              " TERM=" + terminalType() + " " + start.environment + " " +
                              (start.player.empty() ? std::string(KV_PLAYER) : start.player) + " " + start.options +
                              " " + base + " 2> " + d + "/stderr " + start.input +
                              (start.outputToFile ? " > " + d + "/stdout" : "") +
                              "'\n"
                              "echo $? > " +
                              d + "/status.part && mv " + d + "/status.part " + d +
                              "/status\n"
                              "stty -g > " +
                              d +
                              "/stty.after\n"
                              "exec sleep 600\n");
        tmux_ = "env -u TMUX TMUX_TMPDIR=" + d + " tmux -u -f /dev/null -L kvplay-test";
        run(tmux_ + " new-session -d -x " + std::to_string(start.width) + " -y " + std::to_string(start.height) +
            " -s kv 'sh " + d + "/run.sh'");
    }
    ~TmuxSession() { run(tmux_ + " kill-server 2>/dev/null"); }

    std::string tmux(const std::string& arguments) const { return run(tmux_ + " " + arguments); }
    void keys(const std::string& keys) const { tmux("send-keys -t kv " + keys); }
    std::string screen(bool escapes = false) const {
        return tmux(std::string("capture-pane -p -t kv") + (escapes ? " -e" : ""));
    }
    std::string flag(const std::string& name) const { return trim(tmux("display -p -t kv '#{" + name + "}'")); }
    std::string row(int r) const { return rowOf(screen(), r); }
    std::string file(const std::string& name) const { return kvtest::readFileText(directory_ + "/" + name); }
    bool ended() const { return ::access((directory_ + "/status").c_str(), F_OK) == 0; }

    // Waits (a generous while, polling) until `done` holds; false if it never does.
    bool waitFor(const std::function<bool()>& done) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }
    bool waitForText(int r, int column, const std::string& text) const {
        return waitFor([&] { return from(row(r), column).compare(0, text.size(), text) == 0; });
    }
    bool waitForEnd() const {
        return waitFor([&] { return ended(); });
    }
    std::string status() const { return trim(file("status")); }

    static std::string rowOf(const std::string& screen, int r) {
        std::size_t start = 0;
        for (int i = 0; i < r && start != std::string::npos; ++i) {
            start = screen.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return "";
        return screen.substr(start, screen.find('\n', start) - start);
    }
    // A row from `column` on ("" when it is shorter).
    static std::string from(const std::string& row, int column) {
        return row.size() < static_cast<std::size_t>(column) ? "" : row.substr(column);
    }
    static std::string trim(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

  private:
    std::string directory_;
    std::string tmux_;
};

// The course the build makes, beside the player, when it is there.
std::string builtCourse() {
    std::string player = KV_PLAYER;
    const std::string course = player.substr(0, player.rfind('/') + 1) + "KV12/KV12";
    return ::access((course + ".FRM").c_str(), R_OK) == 0 ? course : "";
}

constexpr const char* kHeading = "Quorvane - No. 4";
constexpr const char* kForm = "Test Form KV12 - 2";

class TerminalRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal host is not run in a terminal";
    }

    // The terminal is as it was: the normal screen, the cursor shown, the
    // keypad back in its normal mode and the line discipline unchanged.
    static void expectGivenBack(const TmuxSession& session) {
        EXPECT_EQ(session.flag("alternate_on"), "0");
        EXPECT_EQ(session.flag("cursor_flag"), "1");
        EXPECT_EQ(session.flag("keypad_cursor_flag"), "0");
        EXPECT_EQ(session.file("stty.before"), session.file("stty.after"));
    }
};

TEST_F(TerminalRun, MainMenuStandsAtItsRowsAndColumnsInColour) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(4, 5, "1  Practise one section")) << session.screen();
    const std::string screen = session.screen();
    EXPECT_EQ(TmuxSession::from(TmuxSession::rowOf(screen, 1), 15), kHeading);
    EXPECT_EQ(TmuxSession::from(TmuxSession::rowOf(screen, 2), 30), kForm);
    EXPECT_EQ(TmuxSession::from(TmuxSession::rowOf(screen, 8), 5), "Your choice:");
    // Light red (12) in the 256-colour palette, the menu in brown (6).
    EXPECT_NE(TmuxSession::rowOf(session.screen(true), 1).find("\x1b[38;5;203m" + std::string(kHeading)),
              std::string::npos)
        << session.screen(true);
    EXPECT_NE(TmuxSession::rowOf(session.screen(true), 4).find("\x1b[38;5;130m1  Practise"), std::string::npos);
    EXPECT_EQ(session.flag("alternate_on"), "1");
    EXPECT_EQ(session.flag("cursor_flag"), "1");  // the menu waits for a number
}

TEST_F(TerminalRun, DirectColourTerminalsGetTheAdapterColoursExactly) {
    // A terminfo entry of our own that says the terminal takes 24-bit colour.
    if (!succeeds("command -v tic")) GTEST_SKIP() << "tic is not installed: no terminfo entry can be made";
    const std::string terminfo = kvtest::makeTempDirectory();
    kvtest::writeFile(terminfo + "/direct.src",
                      "kvtest-direct|tmux with direct colour,\n"
                      "\tcolors#0x1000000, pairs#0x10000, RGB,\n"
                      "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
                      "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
                      "\tuse=" +
                          terminalType() + ",\n");
    ASSERT_TRUE(succeeds("tic -x -o " + terminfo + " " + terminfo + "/direct.src"));
    TmuxSession::Start start;
    start.environment = "TERMINFO=" + terminfo + " TERM=kvtest-direct";
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForText(1, 15, kHeading)) << session.screen();
    EXPECT_NE(TmuxSession::rowOf(session.screen(true), 1).find("\x1b[38;2;255;85;85m" + std::string(kHeading)),
              std::string::npos)
        << session.screen(true);
}

TEST_F(TerminalRun, MenuChoiceShowsTheSectionMenu) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("1 Enter");
    EXPECT_TRUE(session.waitForText(6, 5, "1  Section I")) << session.screen();
    EXPECT_EQ(TmuxSession::from(session.row(1), 15), kHeading);
}

TEST_F(TerminalRun, EndKeysEndTheRunWithStatusZeroAndGiveTheTerminalBack) {
    for (const char* keys : {"F10", "Escape 0"}) {
        SCOPED_TRACE(keys);
        TmuxSession session({});
        ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
        session.keys(keys);
        ASSERT_TRUE(session.waitForEnd()) << session.screen();
        EXPECT_EQ(session.status(), "0");
        expectGivenBack(session);
    }
}

// Each signal at each kind of wait: a menu's line of input, the answer
// sheet's keys in the graphics mode, and the one-second pause before the
// section menu.
TEST_F(TerminalRun, SignalsGiveTheTerminalBackAndEndTheRunBySignal) {
    const struct {
        const char* name;
        const char* status;
    } signals[] = {{"TERM", "143"}, {"INT", "130"}, {"HUP", "129"}, {"SEGV", "139"}};
    const struct {
        const char* name;
        std::function<bool(const TmuxSession&)> reach;
    } waits[] = {
        {"menu", [](const TmuxSession& s) { return s.waitForText(8, 5, "Your choice:"); }},
        {"answer sheet",
         [](const TmuxSession& s) {
             if (!s.waitForText(8, 5, "Your choice:")) return false;
             s.keys("2 Enter");
             return s.waitForText(23, 40, "WHEN YOU ARE DONE, PRESS F4.");
         }},
        {"pause",
         [](const TmuxSession& s) {
             if (!s.waitForText(8, 5, "Your choice:")) return false;
             s.keys("1 Enter");
             std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well inside the second
             return true;
         }},
    };
    for (const auto& wait : waits) {
        for (const auto& signal : signals) {
            SCOPED_TRACE(std::string(signal.name) + " at the " + wait.name);
            TmuxSession session({});
            ASSERT_TRUE(wait.reach(session)) << session.screen();
            ASSERT_TRUE(succeeds(std::string("kill -") + signal.name + " " + session.file("pid")));
            ASSERT_TRUE(session.waitForEnd()) << session.screen();
            EXPECT_EQ(session.status(), signal.status);
            expectGivenBack(session);
        }
    }
}

// Any signal that ends the run gives the terminal back first, not only the
// usual three.
TEST_F(TerminalRun, EverySignalThatEndsTheRunGivesTheTerminalBack) {
    const struct {
        const char* name;
        const char* status;
    } signals[] = {{"USR1", "138"}, {"ALRM", "142"}, {"QUIT", "131"}};
    for (const auto& signal : signals) {
        SCOPED_TRACE(signal.name);
        TmuxSession session({});
        ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
        ASSERT_TRUE(succeeds(std::string("kill -") + signal.name + " " + session.file("pid")));
        ASSERT_TRUE(session.waitForEnd()) << session.screen();
        EXPECT_EQ(session.status(), signal.status);
        expectGivenBack(session);
    }
}

// Ctrl-\ would send the quit signal: it ends nothing, types nothing, and the
// run goes on to its own end.
TEST_F(TerminalRun, CtrlBackslashNeitherEndsTheRunNorTypes) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("'C-\\' 'C-\\' 1");
    ASSERT_TRUE(session.waitForText(23, 0, "1")) << session.screen();
    EXPECT_FALSE(session.ended()) << session.screen();
    EXPECT_EQ(session.row(23), "1");  // the answer's line holds the digit alone
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    EXPECT_EQ(session.status(), "0");
    expectGivenBack(session);
}

// The player as kvplay is with the live clock installed, started by the test
// below in a terminal of its own: this test program plays the course in its
// terminal host. Not run by itself.
TEST(TerminalStatusPlayer, DISABLED_PlaysTheCourseWithTheLiveClock) {
    const char* base = std::getenv("KV_TEST_COURSE");
    ASSERT_NE(base, nullptr);
    kvtest::freshRunTime();
    pc::useHostClock();
    Options options;
    TerminalHost host(options);
    std::string why;
    ASSERT_TRUE(host.open(why)) << why;
    pc::setHost(host);
    kvplay::installLiveClock();
    if (std::getenv("KV_TEST_WARNING") != nullptr) pc::setJournalWarning("The journal stopped writing");
    kv::startUp(base, course::courseMain);
}

// Beside the screen, never on it: in a terminal taller than 25 rows the row
// below the screen shows the time left of a timed section, moving by itself
// while the course waits, and the journal's warning; in one of 25 rows there
// is no such row and the screen is the course's alone.
TEST_F(TerminalRun, TheRowBelowTheScreenShowsTheLiveClockAndTheJournalsWarning) {
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    TmuxSession::Start start;
    start.height = 28;
    start.player =
        std::string(self) +
        " --gtest_also_run_disabled_tests --gtest_filter=TerminalStatusPlayer.DISABLED_PlaysTheCourseWithTheLiveClock";
    const std::string course = kvtest::makeTempDirectory();
    start.environment = "KV_TEST_COURSE=" + writeCourse(course) + " KV_TEST_WARNING=1";
    start.base = " ";
    TmuxSession session(start);
    // The screen stands in rows 1 to 25, the status below it.
    ASSERT_TRUE(session.waitForText(9, 5, "Your choice:")) << session.screen();
    EXPECT_EQ(TmuxSession::from(session.row(26), 0), "The journal stopped writing");
    session.keys("2 Enter");
    ASSERT_TRUE(session.waitForText(24, 40, "WHEN YOU ARE DONE, PRESS F4.")) << session.screen();
    ASSERT_TRUE(session.waitForText(26, 0, "Section I \u00b7 29:5")) << session.screen();
    const std::string first = session.row(26);
    EXPECT_NE(first.find(" left  \u00b7  The journal stopped writing"), std::string::npos) << first;
    // No key: the clock moves on by itself.
    EXPECT_TRUE(session.waitFor([&] { return session.row(26) != first; })) << first;
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    expectGivenBack(session);
}

TEST_F(TerminalRun, EndOfInputSaysSoAndEndsWithStatusThree) {
    TmuxSession::Start start;
    start.options = "--host=terminal";
    start.input = "< /dev/null";
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    EXPECT_EQ(session.status(), "3");
    EXPECT_EQ(session.file("stderr"), "kvplay: end of input\n");
    expectGivenBack(session);
}

TEST_F(TerminalRun, SmallTerminalAsksToBeEnlargedAndGoesOnWhenItIs) {
    TmuxSession::Start start;
    start.width = 60;
    start.height = 20;
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForText(0, 0, "Please enlarge the terminal to 80 x 24 (now 60 x 20).")) << session.screen();
    EXPECT_EQ(session.row(1), "To quit: F10, or Esc then 0, or Ctrl-C.");
    session.keys("1 Enter");  // unseen: dropped
    session.tmux("resize-window -t kv -x 80 -y 25");
    EXPECT_TRUE(session.waitForText(1, 15, kHeading)) << session.screen();
    EXPECT_TRUE(session.waitForText(4, 5, "1  Practise one section")) << session.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(TmuxSession::from(session.row(8), 5), "Your choice:");  // still the main menu
}

// Too small to show the screen, the terminal still takes the keys that end
// the program, as its notice says.
TEST_F(TerminalRun, SmallTerminalStillEndsByTheKeysItsNoticeNames) {
    const struct {
        const char* keys;
        const char* status;
    } cases[] = {{"F10", "0"}, {"Escape 0", "0"}, {"C-c", "130"}};  // 128 + SIGINT
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TmuxSession::Start start;
        start.width = 79;
        start.height = 23;
        TmuxSession session(start);
        ASSERT_TRUE(session.waitForText(0, 0, "Please enlarge the terminal to 80 x 24 (now 79 x 23)."))
            << session.screen();
        session.keys(c.keys);
        ASSERT_TRUE(session.waitForEnd()) << session.screen();
        EXPECT_EQ(session.status(), c.status);
        expectGivenBack(session);
    }
}

// 80 x 24 plays: the blank bottom row goes. A larger terminal has the screen
// in its middle.
TEST_F(TerminalRun, ScreenPlaysInEightyByTwentyFourAndStandsInTheMiddleOfLargerOnes) {
    const struct {
        int width, height;
        int top, left;  // where the screen's row 0, column 0 stand
    } cases[] = {{80, 24, 0, 0}, {80, 25, 0, 0}, {100, 30, 2, 10}, {81, 26, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TmuxSession::Start start;
        start.width = c.width;
        start.height = c.height;
        TmuxSession session(start);
        ASSERT_TRUE(session.waitForText(c.top + 8, c.left + 5, "Your choice:")) << session.screen();
        EXPECT_EQ(TmuxSession::from(session.row(c.top + 1), c.left + 15), kHeading);
        EXPECT_EQ(TmuxSession::from(session.row(c.top + 2), c.left + 30), kForm);
        session.keys("2 Enter");
        ASSERT_TRUE(session.waitForText(c.top + 23, c.left + 40, "WHEN YOU ARE DONE, PRESS F4.")) << session.screen();
        EXPECT_EQ(TmuxSession::from(session.row(c.top + 1), c.left + 30).substr(0, 19), "SECTION I -- VERBAL");
        session.keys("F10");
        ASSERT_TRUE(session.waitForEnd()) << session.screen();
        EXPECT_EQ(session.status(), "0");
    }
}

TEST_F(TerminalRun, GrowingTheTerminalRedrawsTheScreenWhole) {
    TmuxSession::Start start;
    start.height = 24;
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.tmux("resize-window -t kv -x 90 -y 29");
    EXPECT_TRUE(session.waitForText(2 + 8, 5 + 5, "Your choice:")) << session.screen();
    EXPECT_EQ(TmuxSession::from(session.row(2 + 1), 5 + 15), kHeading);
    EXPECT_EQ(session.row(1), "");  // nothing left where the screen stood
}

// Whatever the terminal's type says, the function keys' common sequences are
// the function keys (tmux sends its own forms, not the VT100's).
TEST_F(TerminalRun, FunctionKeysWorkWhateverTheTerminalTypeSays) {
    for (const char* type : {"vt100", "vt220", "xterm", "linux", "rxvt"}) {
        if (!succeeds(std::string("infocmp ") + type)) continue;
        SCOPED_TRACE(type);
        TmuxSession::Start start;
        start.environment = std::string("TERM=") + type;
        TmuxSession session(start);
        ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
        session.keys("2 Enter");
        ASSERT_TRUE(session.waitForText(23, 40, "WHEN YOU ARE DONE, PRESS F4.")) << session.screen();
        session.keys("F4");
        ASSERT_TRUE(session.waitForText(1, 30, "SECTION II -- ANALYTICAL")) << session.screen();
        session.keys("F10");
        ASSERT_TRUE(session.waitForEnd()) << session.screen();
        EXPECT_EQ(session.status(), "0");
    }
}

// Characters a PC keyboard does not type, and bytes that are no UTF-8, are
// dropped: the run goes on. ÷ is CP437 246 and would be F10 to the course,
// ⁿ (252) F4, which hands the section in.
TEST_F(TerminalRun, KeysBeyondAsciiAndBrokenBytesAreDroppedAndTheRunGoesOn) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("-l '÷é'");
    session.keys("-H ff fe");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.keys("-H e9");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.keys("-H f7");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(session.ended()) << session.file("stderr");
    session.keys("2 Enter");
    ASSERT_TRUE(session.waitForText(23, 40, "WHEN YOU ARE DONE, PRESS F4.")) << session.screen();
    session.keys("-l 'ⁿ÷é'");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(TmuxSession::from(session.row(1), 30).substr(0, 19), "SECTION I -- VERBAL") << session.screen();
    EXPECT_FALSE(session.ended());
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    EXPECT_EQ(session.status(), "0");
    // Nothing but the one line that says the test in progress is kept.
    const std::string err = session.file("stderr");
    EXPECT_EQ(err.rfind("kvplay: your test is kept; to go on with it: kvplay", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Ctrl-S is no stop of the terminal's output while the course runs, and the
// terminal's flow control is as it was after.
TEST_F(TerminalRun, CtrlSDoesNotFreezeTheScreen) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("C-s");
    session.keys("1 Enter");
    EXPECT_TRUE(session.waitForText(6, 5, "1  Section I")) << session.screen();
    session.keys("C-q F10");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    expectGivenBack(session);
}

// A terminal that cannot place the cursor, or a type terminfo does not know,
// is refused before anything is sent to it.
TEST_F(TerminalRun, TerminalsThatCannotShowTheCourseAreRefusedWithAReason) {
    const struct {
        const char* type;
        const char* reason;
    } cases[] = {
        {"dumb", "kvplay: the terminal type \"dumb\" cannot move the cursor (terminfo gives it no cursor addressing)"},
        {"kvtest-nonesuch", "kvplay: the terminal type \"kvtest-nonesuch\" is not known to terminfo"},
    };
    // Asked for by name, or chosen because standard input is a terminal: the
    // player never falls back to reading the student's keys with nothing shown.
    for (const auto& c : cases)
        for (const char* options : {"--host=terminal", ""}) {
            SCOPED_TRACE(std::string(c.type) + " " + options);
            TmuxSession::Start start;
            start.options = options;
            start.environment = std::string("DISPLAY= TERM=") + c.type;
            TmuxSession session(start);
            ASSERT_TRUE(session.waitForEnd()) << session.screen();
            EXPECT_EQ(session.status(), "2");
            const std::string error = session.file("stderr");
            EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
            EXPECT_NE(error.find("--host=headless"), std::string::npos) << error;
            EXPECT_NE(error.find("--host=window"), std::string::npos) << error;
            EXPECT_EQ(error.find("LeakSanitizer"), std::string::npos) << error;
            EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
            expectGivenBack(session);
            EXPECT_EQ(session.screen().find_first_not_of(" \n"), std::string::npos) << session.screen();
        }
}

// In Braille the sheet's pointer is a marked triangle and the current
// question's number stands out (reverse video).
TEST_F(TerminalRun, AnswerSheetPointerAndCurrentQuestionStandOut) {
    TmuxSession::Start start;
    start.base = builtCourse();
    if (start.base.empty()) GTEST_SKIP() << "the course is not built: no answer sheet picture";
    start.options = "--clock=virtual";
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForText(4, 36, "MAIN MENU")) << session.screen();
    session.keys("2 Enter");
    ASSERT_TRUE(session.waitForText(23, 40, "WHEN YOU ARE DONE, PRESS F4.")) << session.screen();
    const auto pointerColumn = [&] {
        const std::string row = session.row(6);
        const std::size_t at = row.find("\u25B2");
        if (at == std::string::npos) return -1;
        // Columns, not bytes: every character before it is one column.
        int column = 0;
        for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
        return column;
    };
    EXPECT_TRUE(session.waitFor([&] { return pointerColumn() == 3; })) << session.screen();  // under the number
    EXPECT_NE(TmuxSession::rowOf(session.screen(true), 5).find("\x1b[7m1"), std::string::npos) << session.screen(true);
    session.keys("Space");
    EXPECT_TRUE(session.waitFor([&] { return pointerColumn() == 7; })) << session.screen();  // under A
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd());
}

// The practice mode's explanations are 40-column screens: they stand in 40
// terminal columns in the middle and read as words, not "C o l u m n".
TEST_F(TerminalRun, FortyColumnExplanationReadsAsWords) {
    TmuxSession::Start start;
    start.base = builtCourse();
    if (start.base.empty()) GTEST_SKIP() << "the course is not built";
    start.options = "--clock=virtual";
    TmuxSession session(start);
    const auto shows = [&](const std::string& text) {
        return session.waitFor([&] { return session.screen().find(text) != std::string::npos; });
    };
    ASSERT_TRUE(session.waitForText(4, 36, "MAIN MENU")) << session.screen();
    session.keys("1 Enter");
    ASSERT_TRUE(shows("PRACTICE: choose a section")) << session.screen();
    session.keys("3 Enter");
    ASSERT_TRUE(session.waitForText(1, 30, "SECTION III -- QUANTITATIVE")) << session.screen();
    std::this_thread::sleep_for(
        std::chrono::milliseconds(500));  // keys typed ahead of the sheet's question are thrown away
    session.keys("A Enter");
    ASSERT_TRUE(shows("ENTER to see the")) << session.screen();
    session.keys("Enter");
    ASSERT_TRUE(session.waitForText(1, 20, " Column A: add the three      Question 1")) << session.screen();
    EXPECT_EQ(session.row(1).find_first_not_of(' '), 21u);
    EXPECT_EQ(TmuxSession::trim(TmuxSession::from(session.row(2), 20)), " numbers, then divide the sum by 3.");
    EXPECT_EQ(TmuxSession::trim(TmuxSession::from(session.row(5), 20)), "     (3x + 15) \u00F7 3 = x + 5");
    EXPECT_EQ(TmuxSession::trim(TmuxSession::from(session.row(23), 20)), "   Press ENTER or a new question number.");
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.status(), "0");
}

TEST_F(TerminalRun, MessagesOfTheRunTimeShowOnTheScreenAtTheCursor) {
    TmuxSession::Start start;
    start.withSectionMenu = false;
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("1 Enter");
    // The message starts with a line feed: it goes on at the start of the row
    // below the cursor, which the heading left on row 2.
    EXPECT_TRUE(session.waitForText(3, 0, "ERROR, FRAME 802 NOT FOUND")) << session.screen();
}

TEST_F(TerminalRun, MessagesGoToTheFileWhenStandardOutputIsRedirected) {
    TmuxSession::Start start;
    start.withSectionMenu = false;
    start.options = "--host=terminal";  // drawn on the terminal, /dev/tty
    start.outputToFile = true;
    TmuxSession session(start);
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("1 Enter");
    ASSERT_TRUE(session.waitForText(6, 5, kForm)) << session.screen();  // the section menu's place
    EXPECT_EQ(session.screen().find("ERROR"), std::string::npos) << session.screen();
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    EXPECT_EQ(session.file("stdout"), "\nERROR, FRAME 802 NOT FOUND");
}

TEST_F(TerminalRun, KeysTypedAheadThroughTheWaitsAllReachTheCourse) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    // The section menu follows a one-second wait: the keys for it and for the
    // main menu after it come while the course waits.
    session.keys("1 Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.keys("0 Enter 0 Enter");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    EXPECT_EQ(session.status(), "1");  // the main menu's own end
}

TEST_F(TerminalRun, AnswerSheetInTheGraphicsModeShowsItsText) {
    TmuxSession session({});
    ASSERT_TRUE(session.waitForText(8, 5, "Your choice:")) << session.screen();
    session.keys("2 Enter");
    ASSERT_TRUE(session.waitForText(1, 30, "SECTION I -- VERBAL        (PG. 68-73)")) << session.screen();
    EXPECT_EQ(TmuxSession::from(session.row(2), 1), "Simulated Answer Sheet:  Answer from questions in book.");
    EXPECT_EQ(TmuxSession::from(session.row(23), 40), "WHEN YOU ARE DONE, PRESS F4.");
    session.keys("Escape 4");  // F4: the next section
    EXPECT_TRUE(session.waitForText(1, 30, "SECTION II -- ANALYTICAL")) << session.screen();
    session.keys("F10");
    ASSERT_TRUE(session.waitForEnd()) << session.screen();
    EXPECT_EQ(session.status(), "0");
}

}  // namespace
}  // namespace kvplay

#else

TEST(TerminalHost, NotBuilt) { GTEST_SKIP() << "the terminal host is not part of this build (ncursesw was missing)"; }

#endif
