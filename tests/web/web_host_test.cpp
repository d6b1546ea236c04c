// The web host's parts that need no browser: the browser's keys as the PC's,
// and the booklet's cues from the screens the course shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hosts/web/keys.h"
#include "hosts/web/sheet.h"

namespace {

using kvplay::kWebAlt;
using kvplay::kWebCtrl;
using kvplay::kWebMeta;
using kvplay::kWebShift;

// Checks the key translation and the booklet cues with tables of inputs and expected results. Key
// cases go straight through pcKeyOfDomKey. Screens are built by hand as grids of cells, read by
// sheetOnScreen, and the resulting view is passed to BookletCues. The cues depend on the screens
// shown before, so those tests are sequences whose order matters.
struct KeyCase {
    const char* key;
    int modifiers;
    std::vector<int> bytes;  // empty: left to the browser
};

TEST(WebKeys, DomKeysGiveThePcsCodes) {
    const KeyCase cases[] = {
        {"a", 0, {'a'}},
        {"A", kWebShift, {'A'}},
        {"7", 0, {'7'}},
        {" ", 0, {' '}},
        {"Enter", 0, {13}},
        {"Backspace", 0, {8}},
        {"Escape", 0, {27}},
        {"Tab", 0, {9}},
        {"F1", 0, {0, 59}},
        {"F4", 0, {0, 62}},
        {"F10", 0, {0, 68}},
        {"F4", kWebShift, {0, 87}},
        {"F10", kWebCtrl, {0, 103}},
        {"F1", kWebAlt, {0, 104}},
        {"ArrowUp", 0, {0, 72}},
        {"ArrowDown", 0, {0, 80}},
        {"ArrowLeft", 0, {0, 75}},
        {"ArrowRight", 0, {0, 77}},
        {"PageDown", 0, {0, 81}},
        {"Delete", 0, {0, 83}},
        {"c", kWebCtrl, {3}},
        {"Z", kWebCtrl | kWebShift, {26}},
        {"@", kWebCtrl | kWebAlt, {'@'}},  // AltGr
    };
    for (const KeyCase& c : cases) {
        std::uint8_t out[2];
        const int length = kvplay::pcKeyOfDomKey(c.key, c.modifiers).bytes(out);
        std::vector<int> bytes(out, out + length);
        EXPECT_EQ(bytes, c.bytes) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

TEST(WebKeys, KeysThePcLacksStayTheBrowsers) {
    const KeyCase cases[] = {
        {"F11", 0, {}},          {"F12", 0, {}},           {"F1x", 0, {}},
        {"F0", 0, {}},           {"Shift", kWebShift, {}}, {"Control", kWebCtrl, {}},
        {"Dead", 0, {}},         {"Unidentified", 0, {}},  {"", 0, {}},
        {"a", kWebMeta, {}},      // the system's shortcuts
        {"+", kWebCtrl, {}},      // the browser's zoom
        {"r", kWebAlt, {}},       // the browser's menus
        {"\xE2\x82\xAC", 0, {}},  // € has no code of the PC's
        {"\xC3\xA9", 0, {}},      // é, ½ and ÷ have (130, 171, 246), yet no PC key types them,
        {"\xC2\xBD", 0, {}},      // and a code of 128 or more reads as a function key:
        {"\xC3\xB7", 0, {}},      // ÷ would be F10, the end of the run
        {"\xC3", 0, {}},          // broken UTF-8
        {"ab", 0, {}},
    };
    for (const KeyCase& c : cases) EXPECT_TRUE(kvplay::pcKeyOfDomKey(c.key, c.modifiers).none()) << "key " << c.key;
    EXPECT_TRUE(kvplay::pcKeyOfDomKey(nullptr, 0).none());
}

// A screen of blanks with `rows` written at column 0 onwards (row, text).
pc::ScreenText screenWith(std::initializer_list<std::pair<int, std::string>> rows) {
    pc::ScreenText text{};
    text.columns = 80;
    for (auto& row : text.cells)
        for (char32_t& cell : row) cell = U' ';
    // Later text overwrites the blanks and is cut at column 80. Each byte fills one cell, so the
    // text must be plain ASCII, and the row must exist in the grid.
    for (const auto& [row, line] : rows)
        for (std::size_t i = 0; i < line.size() && i < 80; ++i) text.cells[row][i] = static_cast<char32_t>(line[i]);
    return text;
}

// The heading rows as the course writes them on its sheets.
pc::ScreenText timedSheet(const std::string& title) {
    return screenWith({{1, std::string(30, ' ') + title},
                       {2, " Simulated Answer Sheet:  Answer from questions in book.           SHEET 1 OF 2"},
                       {3, std::string(42, ' ') + "TO DISPLAY TIME, PRESS T, THEN ENTER."},
                       {23, std::string(40, ' ') + "WHEN YOU ARE DONE, PRESS F4."}});
}

// Has the same title row and answer sheet words as the timed sheet, but no sheet count, time
// prompt or F4 line, and the tests expect timed to be false for it.
pc::ScreenText practiceSheet(const std::string& title) {
    return screenWith({{1, std::string(30, ' ') + title},
                       {2, " Simulated Answer Sheet:  Answer from questions in book."},
                       {21, "    Type your answer, A to E, and press ENTER. Or move the pointer with the"}});
}

TEST(WebSheet, TheHeadingNamesTheFirstPage) {
    using kvplay::SheetView;
    const auto graphics = pc::VideoKind::Cga2;
    struct Case {
        pc::ScreenText screen;
        pc::VideoKind kind;
        SheetView expected;
    };
    pc::ScreenText timeShown = timedSheet("SECTION III -- QUANTITATIVE        (PG. 80-85)");
    const char* remaining = " TIME REMAINING:  25  MINUTES";
    // The remaining time fills columns 0 to 28 of row 3, so the prompt starting at column 42
    // survives and the sheet must still count as timed.
    for (int i = 0; remaining[i] != '\0'; ++i) timeShown.cells[3][i] = static_cast<char32_t>(remaining[i]);
    // The first page is the number after "PG.", so 80-85 gives 80. A sheet needs a graphics
    // screen, the answer sheet words and a readable page number; a case lacking one of them
    // expects the default view.
    const Case cases[] = {
        {timedSheet("SECTION II -- ANALYTICAL        (PG. 74-78)"), graphics, {74, true}},
        {timedSheet("SECTION VI -- QUANTITATIVE      (PG. 98-104)"), graphics, {98, true}},
        {timeShown, graphics, {80, true}},
        {practiceSheet("SECTION II -- ANALYTICAL        (PG. 74-78)"), graphics, {74, false}},
        // The same words on a text screen are not the sheet.
        {timedSheet("SECTION II -- ANALYTICAL        (PG. 74-78)"), pc::VideoKind::Text, {}},
        {screenWith({{1, "SECTION II -- ANALYTICAL"}, {2, " Simulated Answer Sheet:"}}), graphics, {}},
        {screenWith({{1, "SECTION II (PG. 74-78)"}}), graphics, {}},
        {screenWith({{1, "SECTION II (PG. x)"}, {2, " Simulated Answer Sheet:"}}), graphics, {}},
        {screenWith({}), graphics, {}},
    };
    for (const Case& c : cases) {
        const SheetView view = kvplay::sheetOnScreen(c.screen, c.kind);
        EXPECT_EQ(view.firstPage, c.expected.firstPage);
        EXPECT_EQ(view.timed, c.expected.timed);
    }
}

// A screen and the cue it must produce; a turnTo of 0 means the booklet stays where it is.
struct Shown {
    pc::ScreenText screen;
    pc::VideoKind kind;
    int turnTo;
    bool keyHidden;
};

// One BookletCues object sees the whole list, so each call starts with no memory and each step
// builds on the ones before it.
void expectCues(const std::vector<Shown>& screens) {
    kvplay::BookletCues cues;
    int step = 0;
    for (const Shown& shown : screens) {
        const kvplay::BookletCue cue = cues.screenShown(kvplay::sheetOnScreen(shown.screen, shown.kind), shown.kind);
        EXPECT_EQ(cue.turnTo, shown.turnTo) << "screen " << step;
        EXPECT_EQ(cue.keyHidden, shown.keyHidden) << "screen " << step;
        ++step;
    }
}

const auto kText = pc::VideoKind::Text;
const auto kGraphics = pc::VideoKind::Cga2;

TEST(WebSheet, TheTimedTestTurnsOncePerSectionAndHidesTheKeyUntilTheResults) {
    const pc::ScreenText menu = screenWith({{4, "MAIN MENU"}});
    const pc::ScreenText blank = screenWith({});
    const pc::ScreenText one = timedSheet("SECTION I -- VERBAL        (PG. 68-73)");
    const pc::ScreenText two = timedSheet("SECTION II -- ANALYTICAL        (PG. 74-78)");
    expectCues({
        {menu, kText, 0, false},
        {blank, kGraphics, 0, false},  // the pause before the first sheet
        {one, kGraphics, 68, true},
        {one, kGraphics, 0, true},    // an entry on the sheet: the student's page stays
        {blank, kGraphics, 0, true},  // the pause before its second page
        {one, kGraphics, 0, true},
        {blank, kGraphics, 0, true},  // between sections
        {two, kGraphics, 74, true},
        {menu, kText, 0, false},  // the results menu
    });
}

// The text menu makes the cues forget the page, so the same sheet gives 74, then 0, then 74 again
// after the menu.
TEST(WebSheet, PracticeTurnsAgainAfterAMenuAndLeavesTheKey) {
    const pc::ScreenText menu = screenWith({{4, "SECTION MENU"}});
    const pc::ScreenText two = practiceSheet("SECTION II -- ANALYTICAL        (PG. 74-78)");
    expectCues({
        {menu, kText, 0, false},
        {two, kGraphics, 74, false},
        {two, kGraphics, 0, false},
        {menu, kText, 0, false},
        {two, kGraphics, 74, false},  // practised again: back to its first page
    });
}

// With nothing seen before, a blank graphics screen already hides the key, unlike a blank that
// follows a menu. A practice sheet or a text screen as the first one shows that the key may be
// seen.
TEST(WebSheet, AResumedRunStandingOnAGraphicsScreenKeepsTheKeyHidden) {
    const pc::ScreenText blank = screenWith({});
    expectCues(
        {{blank, kGraphics, 0, true}, {timedSheet("SECTION V -- ANALYTICAL      (PG. 92-97)"), kGraphics, 92, true}});
    expectCues({{practiceSheet("SECTION V -- ANALYTICAL      (PG. 92-97)"), kGraphics, 92, false}});
    expectCues({{screenWith({{4, "RESULTS MENU"}}), kText, 0, false}});
}

}  // namespace
