// The terminal host: its key decoding, colours and screen composition as pure
// functions, and the real kvplay in a terminal (tmux) on a small course.
#include <gtest/gtest.h>

#if KV_HAVE_TERMINAL_HOST

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <curses.h>

#include "hosts/terminal_colours.h"
#include "hosts/terminal_keys.h"
#include "hosts/terminal_screen.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "support/test_support.h"

namespace kvplay {
namespace {

// --- keys ----------------------------------------------------------------------

PcKey ch(int code) { return {PcKey::Kind::Character, static_cast<std::uint8_t>(code)}; }
PcKey ext(int scanCode) { return {PcKey::Kind::Extended, static_cast<std::uint8_t>(scanCode)}; }
const PcKey kNone{};

std::string describe(PcKey key) {
    if (key.kind == PcKey::Kind::None) return "none";
    return (key.kind == PcKey::Kind::Extended ? "0," : "") + std::to_string(key.code);
}

struct KeyCase {
    const char* name;
    bool keyCode;
    std::uint32_t value;
    PcKey expected;
};

TEST(TerminalKeys, CursesKeysAndCharactersBecomePcKeys) {
    const KeyCase cases[] = {
        {"F1", true, static_cast<std::uint32_t>(KEY_F(1)), ext(59)},
        {"F4", true, static_cast<std::uint32_t>(KEY_F(4)), ext(62)},
        {"F10", true, static_cast<std::uint32_t>(KEY_F(10)), ext(68)},
        {"F11 (not read by DOS)", true, static_cast<std::uint32_t>(KEY_F(11)), kNone},
        {"Up", true, KEY_UP, ext(72)},
        {"Down", true, KEY_DOWN, ext(80)},
        {"Left", true, KEY_LEFT, ext(75)},
        {"Right", true, KEY_RIGHT, ext(77)},
        {"Home", true, KEY_HOME, ext(71)},
        {"End", true, KEY_END, ext(79)},
        {"PgUp", true, KEY_PPAGE, ext(73)},
        {"PgDn", true, KEY_NPAGE, ext(81)},
        {"Insert", true, KEY_IC, ext(82)},
        {"Delete", true, KEY_DC, ext(83)},
        {"keypad Home", true, KEY_A1, ext(71)},
        {"keypad PgDn", true, KEY_C3, ext(81)},
        {"keypad Enter", true, KEY_ENTER, ch(13)},
        {"Backspace key", true, KEY_BACKSPACE, ch(8)},
        {"mouse", true, KEY_MOUSE, kNone},
        {"CR", false, '\r', ch(13)},
        {"LF", false, '\n', ch(13)},
        {"DEL from Backspace", false, 127, ch(8)},
        {"Ctrl-H", false, 8, ch(8)},
        {"Esc", false, 27, ch(27)},
        {"Tab", false, '\t', ch(9)},
        {"Ctrl-@", false, 0, ext(3)},
        {"a", false, 'a', ch('a')},
        {"tilde", false, '~', ch('~')},
        {"e acute", false, 0xE9, ch(130)},
        {"micro sign", false, 0xB5, ch(230)},
        {"box line", false, 0x2500, ch(196)},
        {"smiley", false, 0x263A, ch(1)},
        {"euro (not in the set)", false, 0x20AC, kNone},
        {"C1 control", false, 0x85, kNone},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(describe(pcKeyOf(c.keyCode, c.value)), describe(c.expected)) << c.name;
}

struct EscapeCase {
    const char* name;
    std::vector<PcKey> typed;
    bool thenExpire;
    std::vector<PcKey> handedOn;
};

std::vector<PcKey> runEscape(const EscapeCase& c) {
    EscapeDigits escape;
    std::vector<PcKey> out;
    for (PcKey key : c.typed) {
        PcKey keys[2];
        const int count = escape.take(key, keys);
        out.insert(out.end(), keys, keys + count);
    }
    if (c.thenExpire) {
        const PcKey held = escape.expire();
        if (held.kind != PcKey::Kind::None) out.push_back(held);
    }
    return out;
}

std::string describe(const std::vector<PcKey>& keys) {
    std::string text;
    for (PcKey key : keys) text += "[" + describe(key) + "]";
    return text;
}

TEST(TerminalKeys, EscapeThenDigitIsAFunctionKey) {
    const EscapeCase cases[] = {
        {"Esc 0 is F10", {ch(27), ch('0')}, false, {ext(68)}},
        {"Esc 1 is F1", {ch(27), ch('1')}, false, {ext(59)}},
        {"Esc 4 is F4", {ch(27), ch('4')}, false, {ext(62)}},
        {"Esc 9 is F9", {ch(27), ch('9')}, false, {ext(67)}},
        {"a digit alone is a digit", {ch('7')}, false, {ch('7')}},
        {"Esc Esc is one Esc at once", {ch(27), ch(27)}, false, {ch(27)}},
        {"Esc then a letter: both", {ch(27), ch('x')}, false, {ch(27), ch('x')}},
        {"Esc then a function key: both", {ch(27), ext(60)}, false, {ch(27), ext(60)}},
        {"an unknown key does not end the wait", {ch(27), kNone, ch('2')}, false, {ext(60)}},
        {"Esc alone is held", {ch(27)}, false, {}},
        {"Esc alone, the wait over", {ch(27)}, true, {ch(27)}},
        {"nothing held, nothing to expire", {ch('a')}, true, {ch('a')}},
        {"after Esc 0 a digit is a digit", {ch(27), ch('0'), ch('0')}, false, {ext(68), ch('0')}},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(describe(runEscape(c)), describe(c.handedOn)) << c.name;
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
        {12, ColourDepth::Direct, 0xFF5555, false},
        {6, ColourDepth::Direct, 0xAA5500, false},
        {0, ColourDepth::Direct, 0x010101, false},  // values below 8 would be ANSI colours
        {0, ColourDepth::Palette256, 16, false},
        {1, ColourDepth::Palette256, 19, false},
        {6, ColourDepth::Palette256, 130, false},
        {7, ColourDepth::Palette256, 248, false},
        {8, ColourDepth::Palette256, 240, false},
        {12, ColourDepth::Palette256, 203, false},
        {15, ColourDepth::Palette256, 231, false},
        {1, ColourDepth::Ansi16, 4, false},   // blue
        {4, ColourDepth::Ansi16, 1, false},   // red
        {6, ColourDepth::Ansi16, 3, false},   // brown
        {14, ColourDepth::Ansi16, 11, false}, // yellow
        {14, ColourDepth::Ansi8, 3, true},
        {6, ColourDepth::Ansi8, 3, false},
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

TEST(TerminalScreen, FortyColumnTextTakesTwoTerminalCellsACell) {
    kvtest::freshRunTime();
    pc::setVideoMode(1);
    put(3, 39, 'Z', 0x2F);
    pc::setCursorShape(6, 7);
    pc::setCursorPosition(4, 10);
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[3][78], (TerminalCell{U'Z', 15, 2, false}));
    EXPECT_EQ(screen.cells[3][79], (TerminalCell{U' ', 15, 2, false}));
    EXPECT_TRUE(screen.cursorShown);
    EXPECT_EQ(screen.cursorRow, 4);
    EXPECT_EQ(screen.cursorColumn, 20);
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

TEST(TerminalScreen, FourColourCharacterTakesTheLeftCellAndABlank) {
    fourColourMode();
    put(3, 5, 'A', 2);
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[3][10], (TerminalCell{U'A', 5, 1, false}));
    EXPECT_EQ(screen.cells[3][11], (TerminalCell{U' ', 1, 1, false}));
    EXPECT_EQ(screen.cells[0][0].background, 1);
}

TEST(TerminalScreen, FourColourDotsAreBrailleOfTwoByTwoDots) {
    fourColourMode();
    const int top = 8 * 2, left = 8 * 6;           // cell (2, 6): terminal cells 12 and 13
    pc::writeDot(top, left, 1);                     // block (0, 0) of the left half: dot 1
    pc::writeDot(top + 7, left + 7, 3);             // block (3, 1) of the right half: dot 8
    pc::writeDot(top + 4, left + 5, 3);             // block (2, 0) of the right half: dot 3
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[2][12], (TerminalCell{U'\u2801', 3, 1, false}));
    EXPECT_EQ(screen.cells[2][13], (TerminalCell{U'\u2884', 7, 1, false}));
}

TEST(TerminalScreen, FourColourHalfTakesTheColourOfMostOfItsDots) {
    fourColourMode();
    fillDots(0, 0, 2, 4, 2);  // eight magenta dots
    fillDots(7, 0, 1, 2, 3);  // two grey ones
    const TerminalCell& cell = composed().cells[0][0];
    EXPECT_EQ(cell.ch, U'\u2800' + 0x01 + 0x08 + 0x40);
    EXPECT_EQ(cell.foreground, 5);
}

TEST(TerminalScreen, FourColourBlocksAndLinesStayDotsSoTheyJoinUp) {
    fourColourMode();
    fillDots(8, 0, 8, 8, 1);  // a full cell: the font's block character
    put(2, 0, 0xC4, 1);       // a horizontal line character
    const TerminalScreen& screen = composed();
    EXPECT_EQ(screen.cells[1][0].ch, U'\u28FF');
    EXPECT_EQ(screen.cells[1][1].ch, U'\u28FF');
    EXPECT_NE(screen.cells[2][0].ch, pc::cp437ToUnicode(0xC4));
    EXPECT_EQ(screen.cells[2][0].ch, screen.cells[2][1].ch);  // both halves of the line drawn alike
    EXPECT_NE(screen.cells[2][1].ch, U' ');
}

// --- kvplay in tmux ----------------------------------------------------------------

std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

bool succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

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
        std::string options;       // for kvplay, before the base name
        std::string input;         // a redirection of kvplay's standard input
        bool outputToFile = false; // kvplay's standard output into the file "stdout"
        std::string environment;   // more VAR=value words for kvplay
        bool withSectionMenu = true;
    };

    explicit TmuxSession(const Start& start) : directory_(kvtest::makeTempDirectory()) {
        const std::string base = writeCourse(directory_, start.withSectionMenu);
        const std::string d = directory_;
        kvtest::writeFile(d + "/run.sh",
                          "#!/bin/sh\n"
                          "ulimit -c 0\n"
                          "stty -g > " + d + "/stty.before\n"
                          "sh -c 'echo $$ > " + d + "/pid; exec env -u LC_ALL LANG=C.UTF-8 TERM=" + terminalType() +
                              " " + start.environment + " " + KV_PLAYER + " " + start.options + " " + base + " 2> " + d +
                              "/stderr " + start.input + (start.outputToFile ? " > " + d + "/stdout" : "") +
                              "'\n"
                          "echo $? > " + d + "/status.part && mv " + d + "/status.part " + d + "/status\n"
                          "stty -g > " + d + "/stty.after\n"
                          "exec sleep 600\n");
        tmux_ = "env -u TMUX TMUX_TMPDIR=" + d + " tmux -u -f /dev/null -L kvplay-test";
        run(tmux_ + " new-session -d -x " + std::to_string(start.width) + " -y " + std::to_string(start.height) +
            " -s kv 'sh " + d + "/run.sh'");
    }
    ~TmuxSession() { run(tmux_ + " kill-server 2>/dev/null"); }

    std::string tmux(const std::string& arguments) const { return run(tmux_ + " " + arguments); }
    void keys(const std::string& keys) const { tmux("send-keys -t kv " + keys); }
    std::string screen(bool escapes = false) const { return tmux(std::string("capture-pane -p -t kv") + (escapes ? " -e" : "")); }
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
    bool waitForEnd() const { return waitFor([&] { return ended(); }); }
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
    EXPECT_NE(TmuxSession::rowOf(session.screen(true), 1).find("\x1b[38;5;203m" + std::string(kHeading)), std::string::npos)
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
                      "\tuse=" + terminalType() + ",\n");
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
    ASSERT_TRUE(session.waitForText(0, 0, "Please enlarge the terminal to 80 x 25 (now 60 x 20).")) << session.screen();
    session.tmux("resize-window -t kv -x 80 -y 25");
    EXPECT_TRUE(session.waitForText(1, 15, kHeading)) << session.screen();
    EXPECT_TRUE(session.waitForText(4, 5, "1  Practise one section")) << session.screen();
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
