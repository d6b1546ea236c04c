// Pictures in the terminal: the choice from the terminal's answers, the sixel
// the picture is sent as, and the real kvplay on a terminal of our own (a
// pseudo-terminal whose answers the test gives), which shows the answer sheet
// as a picture only where the answers say it can.
#include <gtest/gtest.h>

#if KV_HAVE_TERMINAL_HOST

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/pictures.h"
#include "platform/png.h"
#include "platform/video.h"
#include "support/test_support.h"

namespace kvplay {
namespace {

TEST(TerminalPictures, ChosenFromWhatTheTerminalSaid) {
    const struct {
        bool sixel, protocolOk;
        int cellWidth, cellHeight;
        bool png;
        PictureProtocol expected;
    } cases[] = {
        {false, false, 10, 20, true, PictureProtocol::None}, {true, false, 10, 20, true, PictureProtocol::Sixel},
        {true, false, 0, 0, true, PictureProtocol::None},  // a size is needed to cover the cells
        {false, true, 0, 0, true, PictureProtocol::Kitty},   {true, true, 10, 20, true, PictureProtocol::Kitty},
        {true, true, 10, 20, false, PictureProtocol::Sixel},  // no PNG, no protocol
        {false, true, 0, 0, false, PictureProtocol::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choosePictures(c.sixel, c.protocolOk, c.cellWidth, c.cellHeight, c.png).protocol, c.expected)
            << c.sixel << c.protocolOk << c.cellWidth << c.png;
}

// Decodes the sixel data of `sixel` (one picture) into colour numbers.
struct Decoded {
    int width = 0, height = 0;
    std::vector<int> pixels;  // -1 where nothing was painted
    int at(int y, int x) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Decoded decodeSixel(const std::string& sixel) {
    Decoded d;
    std::size_t i = sixel.find('q');
    EXPECT_NE(i, std::string::npos);
    ++i;
    EXPECT_EQ(sixel[i], '"');
    int pan, pad;
    EXPECT_EQ(std::sscanf(sixel.c_str() + i + 1, "%d;%d;%d;%d", &pan, &pad, &d.width, &d.height), 4);
    d.pixels.assign(static_cast<std::size_t>(d.width) * d.height, -1);
    int colour = 0, x = 0, band = 0;
    while (i < sixel.size() && sixel[i] != '#') ++i;
    while (i < sixel.size()) {
        const char c = sixel[i];
        if (c == '\x1b') break;
        if (c == '#') {
            int n = 0, used = 0;
            std::sscanf(sixel.c_str() + i + 1, "%d%n", &n, &used);
            i += 1 + used;
            colour = n;
            if (i < sixel.size() && sixel[i] == ';') {  // a definition: skip it
                while (i < sixel.size() && (sixel[i] == ';' || std::isdigit(static_cast<unsigned char>(sixel[i])))) ++i;
            }
            continue;
        }
        int repeat = 1;
        if (c == '!') {
            int used = 0;
            std::sscanf(sixel.c_str() + i + 1, "%d%n", &repeat, &used);
            i += 1 + used;
        }
        const char s = sixel[i++];
        if (s == '$') {
            x = 0;
        } else if (s == '-') {
            x = 0;
            band += 6;
        } else if (s >= '?' && s <= '~') {
            for (int r = 0; r < repeat; ++r, ++x)
                for (int bit = 0; bit < 6; ++bit)
                    if (((s - '?') >> bit) & 1) {
                        const int y = band + bit;
                        if (y < d.height && x < d.width) d.pixels[static_cast<std::size_t>(y) * d.width + x] = colour;
                    }
        }
    }
    return d;
}

TEST(TerminalPictures, SixelPaintsEveryPixelOfTheScaledRows) {
    kvtest::freshRunTime();
    pc::setVideoMode(6);
    pc::setBackgroundColour(14);
    for (int x = 0; x < 640; ++x) pc::writeDot(17, x, 1);  // a line in row 2, its second dot row
    pc::writeDot(8, 639, 1);                               // the top right dot of row 1
    static pc::RgbImage image;
    pc::renderRgb(image);
    // 10 x 24 cells make 800 x 600 for 80 x 25: 4:3 exactly, a dot 1.25 x 3 pixels.
    const SixelLayout layout = sixelLayout(10, 24);
    EXPECT_EQ(layout.x, 0);
    EXPECT_EQ(layout.pictureWidth, 800);
    std::string out;
    appendSixel(out, image, layout, 1, 2);  // cell rows 1 and 2
    ASSERT_EQ(out.rfind("\x1bP", 0), 0u);
    ASSERT_EQ(out.substr(out.size() - 2), "\x1b\\");
    const Decoded d = decodeSixel(out);
    ASSERT_EQ(d.width, 800);
    ASSERT_EQ(d.height, 48);
    int unpainted = 0;
    for (int p : d.pixels) unpainted += p < 0;
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(d.at(0, 799), 14);  // the dot: yellow, 3 pixels high
    EXPECT_EQ(d.at(2, 799), 14);
    EXPECT_EQ(d.at(3, 799), 0);
    EXPECT_EQ(d.at(0, 798), 0);
    for (int x : {0, 400, 799}) {
        // The line: dot row 1 of row 2, pixels 3 to 5 of the second cell row.
        EXPECT_EQ(d.at(24 + 2, x), 0) << x;
        EXPECT_EQ(d.at(24 + 3, x), 14) << x;
        EXPECT_EQ(d.at(24 + 5, x), 14) << x;
        EXPECT_EQ(d.at(24 + 6, x), 0) << x;
    }
    EXPECT_LT(out.size(), 4000u);  // runs are counted, not spelled out
}

// Whatever the cells' shape, the picture is the PC screen's 4:3, centred in
// the 80 x 25 cells with black bars: a circle stays a circle.
TEST(TerminalPictures, SixelPicturesKeepTheScreensShapeWhateverTheCells) {
    struct Case {
        int cellWidth, cellHeight;
        int x, y, width, height;
    };
    const Case cases[] = {
        {10, 20, 67, 0, 666, 500},  // the usual cells: bars at the sides
        {8, 16, 53, 0, 533, 400},  {9, 18, 60, 0, 600, 450}, {10, 24, 0, 0, 800, 600},  // 4:3 exactly
        {10, 30, 0, 75, 800, 600},  // tall cells: bars above and below
    };
    kvtest::freshRunTime();
    pc::setVideoMode(6);
    pc::setBackgroundColour(15);  // every dot lit, in white: the picture, as against the bars
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) pc::writeDot(y, x, 1);
    static pc::RgbImage image;
    pc::renderRgb(image);
    for (const Case& c : cases) {
        const SixelLayout layout = sixelLayout(c.cellWidth, c.cellHeight);
        EXPECT_EQ(layout.x, c.x) << c.cellWidth << "x" << c.cellHeight;
        EXPECT_EQ(layout.y, c.y) << c.cellWidth << "x" << c.cellHeight;
        EXPECT_EQ(layout.pictureWidth, c.width) << c.cellWidth << "x" << c.cellHeight;
        EXPECT_EQ(layout.pictureHeight, c.height) << c.cellWidth << "x" << c.cellHeight;
        EXPECT_NEAR(static_cast<double>(layout.pictureWidth) / layout.pictureHeight, 4.0 / 3.0, 0.01);
        std::string out;
        appendSixel(out, image, layout, 0, 25);
        const Decoded d = decodeSixel(out);
        ASSERT_EQ(d.width, 80 * c.cellWidth);
        ASSERT_EQ(d.height, 25 * c.cellHeight);
        // White exactly over the picture's place, black in the bars.
        int white = 0, minX = d.width, maxX = -1, minY = d.height, maxY = -1;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                ASSERT_GE(d.at(y, x), 0);
                if (d.at(y, x) != 15) continue;
                ++white;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        EXPECT_EQ(white, c.width * c.height) << c.cellWidth << "x" << c.cellHeight;
        EXPECT_EQ(minX, c.x);
        EXPECT_EQ(maxX, c.x + c.width - 1);
        EXPECT_EQ(minY, c.y);
        EXPECT_EQ(maxY, c.y + c.height - 1);
    }
}

// A change to some rows of the screen is sent as the cell rows that show them.
TEST(TerminalPictures, AChangedRowIsSentAsTheCellRowsThatShowIt) {
    struct Case {
        int cellWidth, cellHeight, firstRow, lastRow;
        int firstCell, cells;
    };
    const Case cases[] = {
        {10, 20, 0, 0, 0, 1},    {10, 20, 24, 24, 24, 1},
        {10, 20, 3, 5, 3, 3},    {10, 30, 0, 0, 2, 2},  // below the bar of 75 pixels: from the middle of cell row 2
        {10, 30, 24, 24, 21, 2},                        // the picture ends in the middle of cell row 22
        {8, 16, 12, 12, 12, 1},
    };
    for (const Case& c : cases) {
        int firstCell = -1, cells = -1;
        cellRowsShowing(sixelLayout(c.cellWidth, c.cellHeight), c.firstRow, c.lastRow, firstCell, cells);
        EXPECT_EQ(firstCell, c.firstCell) << c.cellWidth << "x" << c.cellHeight << " rows " << c.firstRow;
        EXPECT_EQ(cells, c.cells) << c.cellWidth << "x" << c.cellHeight << " rows " << c.firstRow;
    }
}

// --- kvplay on a terminal of our own --------------------------------------------------

std::string builtCourse() {
    std::string player = KV_PLAYER;
    const std::string course = player.substr(0, player.rfind('/') + 1) + "KV12/KV12";
    return ::access((course + ".FRM").c_str(), R_OK) == 0 ? course : "";
}

// A pseudo-terminal of 80 x 26 with kvplay on it. The test reads all kvplay
// sends and answers the questions it asks as the case says.
class FakeTerminal {
  public:
    struct Answers {
        std::string attributes;  // to "ESC [ c"; "" for none
        std::string cellSize;    // to "ESC [ 16 t"
        std::string protocol;    // to the picture protocol's query
    };

    FakeTerminal(const std::string& course, const Answers& answers) : answers_(answers) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        ::grantpt(master_);
        ::unlockpt(master_);
        const std::string slave = ::ptsname(master_);
        winsize size{26, 80, 0, 0};
        ::ioctl(master_, TIOCSWINSZ, &size);
        const std::string folder = kvtest::makeTempDirectory();
        stderrPath_ = folder + "/stderr";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            const int fd = ::open(slave.c_str(), O_RDWR);
            ::ioctl(fd, TIOCSCTTY, 0);
            ::dup2(fd, 0);
            ::dup2(fd, 1);
            const int err = ::open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            ::unsetenv("LC_ALL");
            // A journal of its own: a session an earlier case left is not offered back here.
            ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
            ::execl(KV_PLAYER, KV_PLAYER, "--host=terminal", "--clock=virtual", "--printer=/dev/null", course.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~FakeTerminal() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }

    // Reads (and answers) until `text` has come after `from`, or a while has passed.
    bool waitFor(const std::string& text, std::size_t from = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output_.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            pump(50);
        }
        return true;
    }
    void type(const std::string& bytes) {
        EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int waitForEnd() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (status_ < 0 && std::chrono::steady_clock::now() < end) {
            pump(50);
            int status;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        return status_;
    }
    // Reads until nothing has come for a while.
    void settle() {
        for (std::size_t size = output_.size();; size = output_.size()) {
            pump(300);
            if (output_.size() == size) return;
        }
    }
    const std::string& output() const { return output_; }
    std::string errors() const { return kvtest::readFileText(stderrPath_); }

  private:
    void pump(int milliseconds) {
        pollfd wait{master_, POLLIN, 0};
        if (::poll(&wait, 1, milliseconds) <= 0) return;
        char bytes[65536];
        const ssize_t got = ::read(master_, bytes, sizeof bytes);
        if (got <= 0) return;
        output_.append(bytes, static_cast<std::size_t>(got));
        answer("\x1b_Gi=31", answers_.protocol);
        answer("\x1b[16t", answers_.cellSize);
        answer("\x1b[c", answers_.attributes);
    }
    void answer(const std::string& question, const std::string& reply) {
        const std::size_t at = output_.find(question, searched_[question]);
        if (at == std::string::npos) return;
        searched_[question] = at + question.size();
        if (!reply.empty()) type(reply);
    }

    Answers answers_;
    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string output_;
    std::map<std::string, std::size_t> searched_;  // where each question was last found
    std::string stderrPath_;
};

constexpr const char* kSixelStart = "\x1bP0;1;0q";
constexpr const char* kProtocolStart = "\x1b_Ga=T,f=100";

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(TerminalPictures, AnswerSheetIsAPictureWhereTheTerminalSaysItDrawsThem) {
    const std::string course = builtCourse();
    if (course.empty()) GTEST_SKIP() << "the course is not built";
    const struct {
        const char* name;
        FakeTerminal::Answers answers;
        const char* expected;  // the picture's start, or nullptr for Braille
    } cases[] = {
        {"sixel in the attributes", {"\x1b[?62;4;22c", "\x1b[6;20;10t", ""}, kSixelStart},
        // Ten parameters: the answer is understood, and nothing of it reaches
        // the main menu, where "2 ENTER" must still start the test.
        {"xterm as a VT340", {"\x1b[?63;1;2;4;6;9;15;16;22;28c", "\x1b[6;20;10t", ""}, kSixelStart},
        {"no sixel in the attributes", {"\x1b[?62;22c", "\x1b[6;20;10t", ""}, nullptr},
        {"sixel, but no cell size", {"\x1b[?62;4;22c", "", ""}, nullptr},
        {"the picture protocol",
         {"\x1b[?62;22c", "", "\x1b_Gi=31;OK\x1b\\"},
         pc::pngSupported() ? kProtocolStart : nullptr},
        {"a terminal that answers nothing", {"", "", ""}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTerminal terminal(course, c.answers);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(terminal.waitFor("MAIN MENU")) << terminal.output();
        // A terminal that never answers costs the bounded wait, no more.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        const std::size_t menu = terminal.output().size();
        terminal.type("2\r");
        if (c.expected != nullptr) {
            ASSERT_TRUE(terminal.waitFor(c.expected, menu)) << terminal.output().substr(menu);
            ASSERT_TRUE(terminal.waitFor("\x1b\\", terminal.output().find(c.expected, menu)));
            EXPECT_EQ(terminal.output().find("\u28FF", menu), std::string::npos);  // no Braille drawn under it
            // The pointer moves: only what changed is sent again.
            terminal.settle();
            const std::size_t sheet = terminal.output().size();
            terminal.type(" ");
            if (c.expected == kSixelStart) {
                ASSERT_TRUE(terminal.waitFor(kSixelStart, sheet));
                ASSERT_TRUE(terminal.waitFor("\x1b\\", sheet));
                const std::string again = terminal.output().substr(terminal.output().find(kSixelStart, sheet));
                int pan, pad, width, height;
                ASSERT_EQ(
                    std::sscanf(again.c_str() + std::strlen(kSixelStart), "\"%d;%d;%d;%d", &pan, &pad, &width, &height),
                    4);
                EXPECT_EQ(width, 800);
                EXPECT_LE(height, 3 * 20);  // a few rows, not the sheet
            }
        } else {
            ASSERT_TRUE(terminal.waitFor("WHEN YOU ARE DONE", menu)) << terminal.output().substr(menu);
            EXPECT_EQ(terminal.output().find(kSixelStart), std::string::npos);
            EXPECT_EQ(terminal.output().find(kProtocolStart), std::string::npos);
        }
        terminal.type("\x1b[21~");  // F10
        EXPECT_EQ(terminal.waitForEnd(), 0) << terminal.errors();
        EXPECT_EQ(countOf(terminal.output(), "\x1b[c"), 1u);  // asked once
    }
}

}  // namespace
}  // namespace kvplay

#endif
