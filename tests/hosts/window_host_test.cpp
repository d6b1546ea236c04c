// The window host: how it fits the screen into a window, and, where the build
// has SDL2, its keys, cursor, blink and tones, and the real player in a window
// on a virtual X display, photographed and compared with the shared renderer.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/window/geometry.h"

namespace {

using kvplay::Area;

TEST(WindowGeometry, TheScreenFillsTheLargest43AreaCentred) {
    struct Case {
        int width, height;
        Area expected;
    };
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1000, 1000, {0, 125, 1000, 750}},
        {2560, 960, {640, 0, 1280, 960}},
        {641, 481, {0, 0, 641, 480}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvplay::letterbox(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST(WindowGeometry, TheFirstWindowIs1280x960WhereTheDesktopHasRoom) {
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    const Case cases[] = {
        {1920, 1080, 1280, 960}, {1280, 960, 1280, 960}, {1366, 740, 984, 738},
        {1280, 800, 1064, 798},  {800, 600, 800, 600},   {200, 100, 640, 480},
    };
    for (const Case& c : cases) {
        const Area size = kvplay::defaultWindowSize(c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.usableWidth << " x " << c.usableHeight;
        EXPECT_EQ(size.height, c.height) << c.usableWidth << " x " << c.usableHeight;
    }
}

// Below 640 x 480 a dot column would be less than a pixel: the picture keeps
// that size, centred, and the window's edges cut it.
TEST(WindowGeometry, ThePictureIsNeverSmallerThan640x480) {
    struct Case {
        int width, height;
        Area expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}}, {1400, 1000, {33, 0, 1333, 1000}},
        {400, 300, {-120, -90, 640, 480}}, {639, 480, {0, 0, 640, 480}},   {2000, 400, {680, -40, 640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvplay::pictureArea(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

}  // namespace

#ifndef KV_HAVE_WINDOW_HOST

TEST(WindowHost, NotBuilt) { GTEST_SKIP() << "the window host is not part of this build (SDL2 was not found)"; }

#else

#include <SDL_keycode.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define KV_TEST_HAVE_XLIB 1
#endif

#include "app/live_clock.h"
#include "course/course.h"
#include "engine/settings.h"
#include "hosts/window/host.h"
#include "hosts/window/keys.h"
#include "platform/render.h"
#include "platform/scale.h"
#include "platform/status.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "runtime/startup.h"
#include "support/test_support.h"

extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- keys -------------------------------------------------------------------

Bytes bytesOf(const pc::Key& key) {
    std::uint8_t bytes[2];
    return Bytes(bytes, bytes + key.bytes(bytes));
}

TEST(WindowKeys, KeysThatTypeNoTextGiveThePcBytes) {
    struct Case {
        SDL_Keycode sym;
        std::uint16_t mod;
        Bytes expected;
    };
    const Case cases[] = {
        {SDLK_F1, 0, {0, 59}},
        {SDLK_F4, 0, {0, 62}},
        {SDLK_F10, 0, {0, 68}},
        {SDLK_F1, KMOD_LSHIFT, {0, 84}},
        {SDLK_F10, KMOD_LCTRL, {0, 103}},
        {SDLK_F2, KMOD_LALT, {0, 105}},
        {SDLK_UP, 0, {0, 72}},
        {SDLK_DOWN, 0, {0, 80}},
        {SDLK_LEFT, 0, {0, 75}},
        {SDLK_RIGHT, 0, {0, 77}},
        {SDLK_HOME, 0, {0, 71}},
        {SDLK_END, 0, {0, 79}},
        {SDLK_PAGEUP, 0, {0, 73}},
        {SDLK_PAGEDOWN, 0, {0, 81}},
        {SDLK_INSERT, 0, {0, 82}},
        {SDLK_DELETE, 0, {0, 83}},
        {SDLK_KP_8, 0, {0, 72}},
        {SDLK_KP_PERIOD, 0, {0, 83}},
        {SDLK_KP_8, KMOD_NUM, {}},
        {SDLK_RETURN, 0, {13}},
        {SDLK_KP_ENTER, KMOD_NUM, {13}},
        {SDLK_BACKSPACE, 0, {8}},
        {SDLK_ESCAPE, 0, {27}},
        {SDLK_TAB, 0, {9}},
        {SDLK_a, KMOD_LCTRL, {1}},
        {SDLK_z, KMOD_RCTRL, {26}},
        {SDLK_q, KMOD_LCTRL | KMOD_RALT, {}},
        {SDLK_a, 0, {}},
        {SDLK_SPACE, 0, {}},
        {SDLK_F11, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(kvplay::pcKeyOfKeysym(c.sym, c.mod)), c.expected) << "key " << c.sym << " mod " << c.mod;
}

TEST(WindowKeys, AltEnterSwitchesFullScreenAndIsNoKey) {
    EXPECT_TRUE(kvplay::togglesFullScreen(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(kvplay::togglesFullScreen(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(kvplay::togglesFullScreen(SDLK_RETURN, 0));
    EXPECT_FALSE(kvplay::togglesFullScreen(SDLK_a, KMOD_LALT));
}

// A code of 128 or more reads as a function key in the run-time (÷ = 246 is
// F10, ⁿ = 252 is F4): only ASCII passes.
TEST(WindowKeys, TypedTextPassesOnlyAscii) {
    struct Case {
        const char* utf8;
        Bytes expected;
    };
    const Case cases[] = {
        {"a", {97}},
        {"2", {50}},
        {" ", {32}},
        {"~", {126}},
        {"Z\xC3\xA9", {90}},       // Zé
        {"\xC3\xB7", {}},          // ÷
        {"\xE2\x81\xBF", {}},      // ⁿ
        {"\xC3\xBC\xC2\xA3", {}},  // ü, £: in the PC's character set, but no PC key types them
        {"\xE2\x82\xAC", {}},      // €
        {"\x7F", {}},              // no text event carries a control
        {"\xFF"
         "b",
         {98}},
        {"a\xC3", {97}},
        {"\xE9t\xC3\xA9", {116}},  // broken sequences
    };
    for (const Case& c : cases) {
        pc::Key keys[32];
        const int count = kvplay::pcKeysOfText(c.utf8, keys, 32);
        Bytes out;
        for (int i = 0; i < count; ++i) {
            const Bytes bytes = bytesOf(keys[i]);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(out, c.expected) << c.utf8;
    }
    pc::Key two[2];
    EXPECT_EQ(kvplay::pcKeysOfText("abc", two, 2), 2);
}

// ---- scaling ------------------------------------------------------------------

// How many output pixels each dot covers, summed over the pixels' shares.
std::vector<double> coverage(int dots, int pixels) {
    std::vector<double> covered(static_cast<std::size_t>(dots), 0.0);
    for (const auto& step : pc::scaleSteps(dots, pixels)) {
        covered[step.dot] += step.share / 256.0;
        if (step.share < 256) covered[step.dot + 1u] += (256 - step.share) / 256.0;
    }
    return covered;
}

// Every dot row and column covers the same share of the window, and only the
// pixel an edge crosses is mixed: at 960 rows each of the 200 rows is 4.8
// pixels, where a nearest-dot scale makes some 4 and others 5.
TEST(WindowScale, EveryDotCoversTheSameShareAndOnlyEdgePixelsMix) {
    struct Case {
        int dots, pixels;
    };
    const Case cases[] = {{200, 480}, {200, 960},  {200, 1050}, {200, 1000}, {200, 600},  {200, 200},
                          {640, 640}, {640, 1280}, {640, 1400}, {640, 1333}, {640, 1919}, {640, 2560}};
    for (const Case& c : cases) {
        const double scale = static_cast<double>(c.pixels) / c.dots;
        const std::vector<double> covered = coverage(c.dots, c.pixels);
        for (int dot = 0; dot < c.dots; ++dot)
            ASSERT_NEAR(covered[static_cast<std::size_t>(dot)], scale, 1.0 / 256)
                << c.dots << " to " << c.pixels << ", dot " << dot;
        int mixed = 0;
        for (const auto& step : pc::scaleSteps(c.dots, c.pixels)) mixed += step.share < 256;
        EXPECT_LE(mixed, c.dots - 1) << c.dots << " to " << c.pixels;  // at most one pixel an edge
        if (c.pixels % c.dots == 0) {
            EXPECT_EQ(mixed, 0) << "a whole-number scale is the plain integer scale";
        }
    }
}

TEST(WindowScale, AChangeRedrawsThePixelsOfItsDotsOnly) {
    pc::PictureScaler scaler;
    scaler.place(0, 0, 1280, 960, 1280, 960);
    EXPECT_EQ(scaler.pixelsOf({40, 184, 48, 192}), (pc::Span{80, 883, 96, 922}));  // a cursor cell
    EXPECT_EQ(scaler.pixelsOf({0, 0, 640, 200}), (pc::Span{0, 0, 1280, 960}));
    scaler.place(-120, -90, 640, 480, 400, 300);  // cut by a small window
    EXPECT_EQ(scaler.pixelsOf({0, 0, 640, 200}), (pc::Span{0, 0, 400, 300}));
    EXPECT_TRUE(scaler.pixelsOf({0, 0, 100, 30}).empty());  // wholly outside
    EXPECT_TRUE(scaler.pixelsOf({}).empty());
}

TEST(WindowScale, ChangedDotsIsTheBoxAroundEveryDifference) {
    static pc::RgbImage before, after;
    std::memset(before.pixels, 0, sizeof before.pixels);
    std::memcpy(after.pixels, before.pixels, sizeof after.pixels);
    EXPECT_TRUE(pc::changedDots(before, after).empty());
    auto set = [](pc::RgbImage& image, int x, int y) { image.pixels[(y * pc::RgbImage::kWidth + x) * 3 + 1] = 9; };
    set(after, 5, 7);
    EXPECT_EQ(pc::changedDots(before, after), (pc::Span{5, 7, 6, 8}));
    set(after, 639, 199);
    set(after, 100, 3);
    EXPECT_EQ(pc::changedDots(before, after), (pc::Span{5, 3, 640, 200}));
}

// The scaled picture, drawn whole: a one-dot line stays one colour where it
// covers whole pixels, and the pixel its edge crosses is the mix of the two.
TEST(WindowScale, ThePictureIsDrawnWithTheMixAtTheEdges) {
    static pc::RgbImage image;
    std::memset(image.pixels, 0, sizeof image.pixels);
    for (int x = 0; x < pc::RgbImage::kWidth; ++x)
        std::memset(image.pixels + (10 * pc::RgbImage::kWidth + x) * 3, 200, 3);
    pc::PictureScaler scaler;
    scaler.place(0, 0, 640, 480, 640, 480);
    std::vector<std::uint32_t> target(640 * 480, 0);
    scaler.draw(image, {0, 0, 640, 480}, reinterpret_cast<std::uint8_t*>(target.data()), 640 * 4, {});
    // Dot row 10 covers pixels 24.0 to 26.4: 24 and 25 whole, 26 two fifths.
    std::vector<int> column;
    for (int y = 22; y < 28; ++y)
        column.push_back(static_cast<int>(target[static_cast<std::size_t>(y) * 640 + 300] & 0xFF));
    EXPECT_EQ(column, (std::vector<int>{0, 0, 200, 200, 80, 0}));
    EXPECT_EQ(target[24 * 640 + 300], 0xFFC8C8C8u);  // red, green, blue and the fixed byte
}

// ---- the player in a window ---------------------------------------------------

constexpr int kStatusF10 = 0, kStatusOpenFailed = 2, kStatusEndOfInput = 3;
constexpr auto kPatience = std::chrono::seconds(30);  // a bound on waiting, not a speed check

std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Runs `command` through the shell and gives its standard output. A tool that
// hangs on a busy display (xdotool's --sync waits, import) is stopped after a
// while, and killed outright if it does not heed that, so that the test fails
// instead of hanging.
std::string capture(const std::string& command) {
    std::string out;
    const std::string bounded = "timeout -k 5 30 sh -c '" + [&] {
        std::string quoted;
        for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }() + "'";
    if (FILE* pipe = ::popen(bounded.c_str(), "r")) {
        char buffer[256];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

// Starts `argv` with the given standard streams (-1: /dev/null) and extra
// environment entries.
pid_t spawn(const std::vector<std::string>& argv, int in, int out, int err, const std::vector<std::string>& env = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int streams[3] = {in, out, err};
    for (int fd = 0; fd < 3; ++fd) {
        if (streams[fd] >= 0)
            posix_spawn_file_actions_adddup2(&actions, streams[fd], fd);
        else
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::vector<std::string> environment(env);
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when the process outlived its bound (it is killed).
// A pid of -1 would wait for any child and kill every process we may signal.
int waitForExit(pid_t pid) {
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// A virtual X display of its own for the whole suite.
class VirtualDisplay {
  public:
    bool start() {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) return false;
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid_ = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1400x1050x24", "-nolisten", "tcp"},
                     -1, -1, -1);
        ::close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && ::poll(&wait, 1, 10'000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return false;
        name_ = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        for (pid_t pid : {manager_, pid_}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                waitForExit(pid);
            }
        }
    }
    const std::string& name() const { return name_; }

    // Starts `program` as the display's window manager; true once it manages
    // the display (it has put up the window that says so on the root).
    bool startManager(const std::string& program, bool (*managed)(const std::string& display)) {
        manager_ = spawn({program}, -1, -1, -1, {"DISPLAY=" + name_});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (manager_ > 0 && std::chrono::steady_clock::now() < deadline) {
            if (managed(name_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    pid_t pid_ = -1, manager_ = -1;
    std::string name_;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

// A binary PPM as ImageMagick writes it.
Image readPpm(const std::string& path) {
    Image image;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> image.width >> image.height >> maximum) || magic != "P6" || maximum != 255) return {};
    in.get();
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return in ? image : Image{};
}

// The window's picture taken back to the 640 x 200 dots: the middle of the
// area each dot covers in the letterboxed screen.
Image scaledBack(const Image& window) {
    const Area area = kvplay::letterbox(window.width, window.height);
    Image dots{pc::RgbImage::kWidth, pc::RgbImage::kHeight, {}};
    dots.rgb.resize(static_cast<std::size_t>(dots.width) * dots.height * 3);
    for (int y = 0; y < dots.height; ++y) {
        const int wy = area.y + static_cast<int>((2 * y + 1) * static_cast<long>(area.height) / (2 * dots.height));
        for (int x = 0; x < dots.width; ++x) {
            const int wx = area.x + static_cast<int>((2 * x + 1) * static_cast<long>(area.width) / (2 * dots.width));
            std::memcpy(dots.rgb.data() + (static_cast<std::size_t>(y) * dots.width + x) * 3, window.at(wx, wy), 3);
        }
    }
    return dots;
}

// The window shows the renderer's screen when every dot agrees, but for the
// cursor: dots that differ must all lie in one 8 x 8 cell.
struct Comparison {
    int differing = 0;
    bool withinOneCell = true;
    int cellX = -1, cellY = -1;  // the cell of the differences, in cells of 8 x 8 dots
    bool matches() const { return withinOneCell; }
};

Comparison compare(const Image& shown, const Image& expected) {
    Comparison result;
    if (shown.width != expected.width || shown.height != expected.height) return {1, false};
    int cellX = -1, cellY = -1;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (std::memcmp(shown.at(x, y), expected.at(x, y), 3) == 0) continue;
            ++result.differing;
            if (cellX < 0) cellX = x / 8, cellY = y / 8;
            if (x / 8 != cellX || y / 8 != cellY) result.withinOneCell = false;
        }
    }
    result.cellX = cellX, result.cellY = cellY;
    return result;
}

// Our own small course: the settings, the main menu (799), Section I's key
// (240) and a first answer-sheet page with the circles where the course fills
// them.
constexpr const char* kCourseName = "KVWIN";
constexpr int kLastFrame = 800;
constexpr int kPictureHeaderBytes = 7;
const char* const kSettings = "C      LPT000013032\x1eN 000   000201205187186200188Y\x1a";

std::string sheetPicture() {
    kvtest::freshRunTime();
    kv::takeSettings(reinterpret_cast<const unsigned char*>(kSettings), kv::kSettingsRecordSize);
    kv::SCREEN("6");
    char statement[64];
    for (int place = 1; place <= 21; ++place) {
        const int block = (place - 1) / 7, row = 3 + 2 * (place - 7 * block);
        const int column = 3 + 27 * block, circleColumn = 59 + 216 * block;
        std::snprintf(statement, sizeof statement, "%d,%d,7,0,H,1,\"%2d\"", row, column, place);
        kv::DISPLY(statement);
        for (int letter = 0; letter < 5; ++letter) {
            std::snprintf(statement, sizeof statement, "%d,%d,7,0,H,1,\"%c\"", row, column + 4 * (letter + 1),
                          "ABCDE"[letter]);
            kv::DISPLY(statement);
            std::snprintf(statement, sizeof statement, "%d,%d,14,7", (row + 1) * 8 - 5, circleColumn + 32 * letter);
            kv::CIRCLE(statement);
        }
    }
    const std::string picture = std::string(kPictureHeaderBytes, '\0') +
                                std::string(reinterpret_cast<const char*>(pc::cgaMemory()), pc::kCgaMemoryBytes);
    pc::setVideoMode(3);
    return picture;
}

std::string writeCourse(const std::string& dir) {
    std::string text, index;
    for (int frame = 0; frame <= kLastFrame; ++frame) {
        const char* body = frame == 799   ? "FRAME 799 MAIN MENU\r\n1 PRACTICE  2 TIMED TEST  0 END"
                           : frame == 240 ? "ABCDEABCDEABCDEABCDEABCDEABCDEABCDEABC"
                                          : nullptr;
        char entry[16];
        if (body == nullptr) {
            std::snprintf(entry, sizeof entry, "     -1\r\n");
        } else {
            std::snprintf(entry, sizeof entry, "%7zu\r\n", text.size());
            text += std::string(body) + '\x1a';
        }
        index += entry;
    }
    const std::string base = dir + "/" + kCourseName;
    kvtest::writeFile(base + ".CFG", std::string(kSettings, kv::kSettingsRecordSize));
    kvtest::writeFile(base + ".FRM", text);
    kvtest::writeFile(base + ".IND", index);
    kvtest::writeFile(dir + "/PAGE1.PIC", sheetPicture());
    return base;
}

int openForWriting(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }

#ifdef KV_TEST_HAVE_XLIB
// The few calls of libX11 the tests make themselves, loaded at run time: the
// test program is not linked with it.
class XLib {
  public:
    XLib() : library_(::dlopen("libX11.so.6", RTLD_NOW)) {
        if (library_ == nullptr) return;
        load(openDisplay, "XOpenDisplay");
        load(closeDisplay, "XCloseDisplay");
        load(defaultRootWindow, "XDefaultRootWindow");
        load(internAtom, "XInternAtom");
        load(sendEvent, "XSendEvent");
        load(selectInput, "XSelectInput");
        load(flush, "XFlush");
        load(sync, "XSync");
        load(pending, "XPending");
        load(nextEvent, "XNextEvent");
        load(getNormalHints, "XGetWMNormalHints");
        load(getWindowProperty, "XGetWindowProperty");
        load(free, "XFree");
    }
    ~XLib() {
        if (library_ != nullptr) ::dlclose(library_);
    }
    XLib(const XLib&) = delete;
    XLib& operator=(const XLib&) = delete;

    bool loaded() const {
        return openDisplay && closeDisplay && defaultRootWindow && internAtom && sendEvent && selectInput && flush &&
               sync && pending && nextEvent && getNormalHints && getWindowProperty && free;
    }

    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*selectInput)(Display*, Window, long) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*pending)(Display*) = nullptr;
    int (*nextEvent)(Display*, XEvent*) = nullptr;
    Status (*getNormalHints)(Display*, Window, XSizeHints*, long*) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;

  private:
    template <typename Function>
    void load(Function& function, const char* name) {
        function = reinterpret_cast<Function>(::dlsym(library_, name));
    }

    void* library_;
};
#endif

class WindowRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        display_ = new VirtualDisplay;
        const bool tools =
            !findProgram("xdotool").empty() && !findProgram("import").empty() && !findProgram("convert").empty();
        if (!tools)
            why_ = "xdotool and ImageMagick (import, convert) are needed to drive and photograph the window";
        else if (!display_->start())
            why_ = "no virtual X display (Xvfb) could be started";
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
        delete managed_;
        managed_ = nullptr;
    }
    void SetUp() override {
        if (!why_.empty()) GTEST_SKIP() << why_;
        displayName_ = display_->name();
        dir_ = kvtest::makeTempDirectory();
        base_ = writeCourse(dir_);
    }

    // A display of its own with a window manager on it (title bars, full
    // screen), for the tests of what a window manager does to the window;
    // empty when there is none to be had.
    static std::string managedDisplay() {
#ifdef KV_TEST_HAVE_XLIB
        if (managed_ == nullptr) {
            managed_ = new VirtualDisplay;
            const std::string manager = findProgram("openbox");
            if (manager.empty() || !managed_->start() || !managed_->startManager(manager, hasWindowManager)) {
                managedWhy_ =
                    manager.empty() ? "openbox is needed as the window manager" : "the window manager did not start";
                return {};
            }
        }
        return managedWhy_.empty() ? managed_->name() : std::string();
#else
        managedWhy_ = "the X11 headers are needed to see the window manager start";
        return {};
#endif
    }

#ifdef KV_TEST_HAVE_XLIB
    // A window manager that follows the desktop conventions says so with a
    // property on the root window.
    static bool hasWindowManager(const std::string& display) {
        const XLib x11;
        if (!x11.loaded()) return false;
        Display* d = x11.openDisplay(display.c_str());
        if (d == nullptr) return false;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        const Atom check = x11.internAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        const bool found = x11.getWindowProperty(d, x11.defaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                                 &type, &format, &items, &left, &data) == Success &&
                           items > 0;
        if (data != nullptr) x11.free(data);
        x11.closeDisplay(d);
        return found;
    }
#endif
    void TearDown() override {
        if (player_ > 0) {
            ::kill(player_, SIGKILL);
            ::waitpid(player_, nullptr, 0);
        }
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::string x(const std::string& command) const { return "DISPLAY=" + displayName_ + " " + command; }

    // The screen the headless player waits on last, after `keys`.
    Image headlessScreen(const std::string& keys) {
        const std::string screens = dir_ + "/screens", script = dir_ + "/keys";
        kvtest::writeFile(script, keys);
        const int in = ::open(script.c_str(), O_RDONLY);
        const pid_t pid = spawn({KV_PLAYER, "--host=headless", "--clock=virtual", "--screens=" + screens,
                                 "--printer=" + dir_ + "/print.txt", base_},
                                in, -1, -1);
        ::close(in);
        if (pid <= 0) {
            ADD_FAILURE() << "the headless player did not start";
            return {};
        }
        EXPECT_EQ(waitForExit(pid), kStatusEndOfInput);
        std::vector<std::string> pngs;
        for (const auto& entry : std::filesystem::directory_iterator(screens))
            if (entry.path().extension() == ".png") pngs.push_back(entry.path().string());
        std::sort(pngs.begin(), pngs.end());
        if (pngs.empty()) return {};
        capture("convert '" + pngs.back() + "' -depth 8 '" + dir_ + "/expected.ppm'");
        return readPpm(dir_ + "/expected.ppm");
    }

    // Starts the player in a window with standard output on `out` (closed here).
    // Under the leak checker the system's libraries behind SDL (D-Bus, the GL
    // driver) leave blocks at exit that are none of ours: it is off for these
    // runs, the headless runs keep it.
    // `options` go before the course's name; `environment` before the test's
    // own (a first entry wins), by default a sound driver that plays nowhere.
    void startPlayer(const std::string& base, int out, const std::vector<std::string>& options = {},
                     const std::vector<std::string>& environment = {"SDL_AUDIODRIVER=dummy"}) {
        const int err = openForWriting(dir_ + "/stderr");
        std::vector<std::string> argv{KV_PLAYER, "--host=window", "--printer=" + dir_ + "/print.txt"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(base);
        std::vector<std::string> env{"DISPLAY=" + displayName_, "LSAN_OPTIONS=detect_leaks=0"};
        env.insert(env.end(), environment.begin(), environment.end());
        env.push_back("XDG_DATA_HOME=" + dir_);  // a journal of its own, never an earlier run's
        player_ = spawn(argv, -1, out, err, env);
        ::close(err);
        ::close(out);
        ASSERT_GT(player_, 0);
    }

    // Waits for the player's window to be on the screen: one that carries the
    // title but is not shown may still be replaced by another.
    void startWindow(const std::string& base, int out, const std::vector<std::string>& options = {},
                     const std::vector<std::string>& environment = {"SDL_AUDIODRIVER=dummy"}) {
        startPlayer(base, out, options, environment);
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        const std::string title = "^kvplay - " + std::filesystem::path(base).filename().string() + "$";
        while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
            const std::string found = capture(x("xdotool search --onlyvisible --name '" + title + "' 2>/dev/null"));
            window_ = found.substr(0, found.find('\n'));
            if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(window_.empty()) << "no window appeared; standard error: "
                                      << kvtest::readFileText(dir_ + "/stderr");
    }

    void keys(const std::string& names) {
        capture(x("xdotool windowfocus --sync " + window_ + " key --delay 40 " + names));
    }

    Image screenshot() {
        const std::string path = dir_ + "/shot.ppm";
        std::filesystem::remove(path);
        capture(x("import -window " + window_ + " -depth 8 '" + path + "' 2>/dev/null"));
        return readPpm(path);
    }

    // Takes pictures of the window until it shows `expected` (the course may
    // still be on its way there); gives the last comparison.
    // With `width` and `height`, only a picture of the window at that size counts.
    Comparison waitForScreen(const Image& expected, Image* shown = nullptr, int width = 0, int height = 0) {
        Comparison last{-1, false};
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            const Image shot = screenshot();
            if (shot.width > 0 && (width == 0 || (shot.width == width && shot.height == height))) {
                last = compare(scaledBack(shot), expected);
                if (shown != nullptr) *shown = shot;
                if (last.matches()) return last;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return last;
    }

    // Whether the player still runs; one that has ended keeps its status for exitStatus().
    bool running() {
        if (player_ <= 0) return false;
        int status = 0;
        if (::waitpid(player_, &status, WNOHANG) != player_) return true;
        endedWith_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        player_ = -1;
        return false;
    }

    // What a window manager's close button sends.
    void closeWindow() {
#ifdef KV_TEST_HAVE_XLIB
        const XLib x11;
        if (x11.loaded()) {
            if (Display* d = x11.openDisplay(displayName_.c_str())) {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = std::stoul(window_);
                event.xclient.message_type = x11.internAtom(d, "WM_PROTOCOLS", False);
                event.xclient.format = 32;
                event.xclient.data.l[0] = static_cast<long>(x11.internAtom(d, "WM_DELETE_WINDOW", False));
                event.xclient.data.l[1] = CurrentTime;
                x11.sendEvent(d, event.xclient.window, False, NoEventMask, &event);
                x11.flush(d);
                x11.closeDisplay(d);
                return;
            }
        }
#endif
        ::kill(player_, SIGTERM);  // SDL turns it into the same quit request
    }

    int exitStatus() {
        if (player_ <= 0) return endedWith_;
        const int status = waitForExit(player_);
        player_ = -1;
        return status;
    }

    static inline VirtualDisplay* display_ = nullptr;
    static inline VirtualDisplay* managed_ = nullptr;
    static inline std::string why_, managedWhy_;
    std::string displayName_, dir_, base_, window_;
    pid_t player_ = -1;
    int endedWith_ = -1;
};

TEST_F(WindowRun, ShowsTheMainMenuAsTheRendererDrawsIt) {
    const Image expected = headlessScreen("");
    ASSERT_GT(expected.width, 0);
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    const Comparison shown = waitForScreen(expected);
    EXPECT_TRUE(shown.matches()) << shown.differing << " dots differ beyond the cursor's cell";
}

// The keys go in at once, while the course still waits out its one-second
// pauses: none may be lost.
TEST_F(WindowRun, KeysTypedInTheWindowMarkTheAnswerSheet) {
    const Image expected = headlessScreen("2\rA\rC\r");
    ASSERT_GT(expected.width, 0);
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    keys("2 Return A Return C Return");
    const Comparison shown = waitForScreen(expected);
    EXPECT_TRUE(shown.matches()) << shown.differing << " dots differ";
    EXPECT_EQ(shown.differing, 0);  // no cursor in the graphics modes
}

// A window shown before it is ready and then replaced flashes up and
// vanishes on the desktop, and whoever found it by its title holds a window
// that is gone: the player's window is shown once, as the window it stays.
TEST_F(WindowRun, TheWindowIsShownOnceAndStays) {
#ifndef KV_TEST_HAVE_XLIB
    GTEST_SKIP() << "the X11 headers are needed to watch the windows come and go";
#else
    const XLib x11;
    if (!x11.loaded()) GTEST_SKIP() << "libX11 is needed to watch the windows come and go";
    Display* d = x11.openDisplay(displayName_.c_str());
    ASSERT_NE(d, nullptr);
    const Window root = x11.defaultRootWindow(d);
    x11.selectInput(d, root, SubstructureNotifyMask);
    x11.sync(d, False);
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    x11.sync(d, False);  // the maps that made the window visible are in by now
    std::vector<unsigned long> shown;
    while (x11.pending(d) > 0) {
        XEvent event;
        x11.nextEvent(d, &event);
        if (event.type == MapNotify && event.xmap.event == root) shown.push_back(event.xmap.window);
    }
    x11.closeDisplay(d);
    ASSERT_FALSE(window_.empty());
    EXPECT_EQ(shown, std::vector<unsigned long>{std::stoul(window_)});
#endif
}

TEST_F(WindowRun, ClosingTheWindowEndsTheRunAsF10Does) {
    const Image expected = headlessScreen("");
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    ASSERT_TRUE(waitForScreen(expected).matches());
    closeWindow();
    EXPECT_EQ(exitStatus(), kStatusF10);
    EXPECT_EQ(kvtest::readFileText(dir_ + "/stdout"), "");
}

TEST_F(WindowRun, RedirectedMessagesGoToTheFile) {
    const std::string missing = dir_ + "/MISSING";
    startPlayer(missing, openForWriting(dir_ + "/stdout"));
    EXPECT_EQ(exitStatus(), kStatusOpenFailed);  // no key needed: the screen holds nothing to read
    EXPECT_EQ(kvtest::readFileText(dir_ + "/stdout"), "\nUnable to open " + missing + ".CFG");
}

// ---- the window's size and the picture's place --------------------------------

// The size the window asks the window manager for at least.
TEST_F(WindowRun, TheWindowAsksForAtLeast640x480) {
#ifndef KV_TEST_HAVE_XLIB
    GTEST_SKIP() << "the X11 headers are needed to read the window's size hints";
#else
    const XLib x11;
    if (!x11.loaded()) GTEST_SKIP() << "libX11 is needed to read the window's size hints";
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    Display* d = x11.openDisplay(displayName_.c_str());
    ASSERT_NE(d, nullptr);
    XSizeHints hints{};
    long supplied = 0;
    const Status got = x11.getNormalHints(d, std::stoul(window_), &hints, &supplied);
    x11.closeDisplay(d);
    ASSERT_NE(got, 0);
    ASSERT_TRUE(hints.flags & PMinSize);
    EXPECT_EQ(hints.min_width, 640);
    EXPECT_EQ(hints.min_height, 480);
#endif
}

TEST_F(WindowRun, AWindowManagerKeepsTheWindowAtLeast640x480) {
    displayName_ = managedDisplay();
    if (displayName_.empty()) GTEST_SKIP() << managedWhy_;
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    capture(x("xdotool windowsize --sync " + window_ + " 400 300"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Image shot = screenshot();
    EXPECT_GE(shot.width, 640);
    EXPECT_GE(shot.height, 480);
}

using Rgb = std::array<std::uint8_t, 3>;

// How much of a pixel of colour `shown`, a mix of `other` and `own`, is `own`.
double shareOf(const Rgb& shown, const Rgb& other, const Rgb& own) {
    int channel = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(own[c] - other[c]) > std::abs(own[channel] - other[channel])) channel = c;
    return std::clamp(static_cast<double>(shown[channel] - other[channel]) / (own[channel] - other[channel]), 0.0, 1.0);
}

// Along one line of the picture: `dots` the colours of its dots, `pixels`
// the window's along the same line through the middle of the dots, from the
// picture's first pixel on, `scale` pixels a dot. Every run of one colour
// between two others must be as thick as its dots, to a twentieth of a pixel,
// and only its two end pixels may be mixes. Gives how many runs were measured;
// `worst` the largest error, `where` its place.
int measureRuns(const std::vector<Rgb>& dots, const std::vector<Rgb>& pixels, double scale, double& worst, int& where) {
    constexpr int kDistinct = 40;  // colours closer than this cannot tell a mix
    int measured = 0;
    const int n = static_cast<int>(dots.size());
    for (int first = 0; first < n;) {
        int last = first;
        while (last + 1 < n && dots[last + 1] == dots[first]) ++last;
        const bool inside = first > 0 && last + 1 < n;
        auto distinct = [&](const Rgb& other) {
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(dots[first][c] - other[c]));
            return most >= kDistinct;
        };
        if (inside && distinct(dots[first - 1]) && distinct(dots[last + 1])) {
            const int top = static_cast<int>(std::floor(first * scale + 1e-9));
            const int bottom = static_cast<int>(std::ceil((last + 1) * scale - 1e-9)) - 1;
            double thickness = 0;
            for (int p = top; p <= bottom && p < static_cast<int>(pixels.size()); ++p) {
                if (pixels[p] == dots[first])
                    thickness += 1;
                else if (p == top)
                    thickness += shareOf(pixels[p], dots[first - 1], dots[first]);
                else if (p == bottom)
                    thickness += shareOf(pixels[p], dots[last + 1], dots[first]);
                else
                    thickness = -100;  // a mix inside the run: not sharp
            }
            const double error = std::abs(thickness - (last - first + 1) * scale);
            if (error > worst) worst = error, where = first;
            ++measured;
        }
        first = last + 1;
    }
    return measured;
}

Rgb rgbAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

// Rows of 4.8 pixels at 960 came out 4 or 5 pixels thick: every dot row and
// dot column has one thickness at every size, measured on the window's picture
// against the screen the renderer draws.
TEST_F(WindowRun, EveryDotRowAndColumnHasOneThicknessAtEverySize) {
    const Image expected = headlessScreen("");
    ASSERT_GT(expected.width, 0);
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    struct Case {
        int width, height;
    };
    // Dots 1, 2, 2.08 and 2.19 pixels wide; rows 2.4, 4.8, 5 and 5.25 high.
    const Case cases[] = {{640, 480}, {1280, 960}, {1400, 1000}, {1400, 1050}};
    capture(x("xdotool windowmove --sync " + window_ + " 0 0"));  // a picture of the window is cut at the screen's edge
    for (const Case& c : cases) {
        capture(
            x("xdotool windowsize --sync " + window_ + " " + std::to_string(c.width) + " " + std::to_string(c.height)));
        Image shot;
        const Comparison shown = waitForScreen(expected, &shot, c.width, c.height);
        ASSERT_TRUE(shown.matches()) << c.width << " x " << c.height << ": " << shown.differing << " dots differ";
        const Area area = kvplay::letterbox(shot.width, shot.height);
        const double across = area.width / 640.0, down = area.height / 200.0;
        double worst = 0;
        int where = -1, measured = 0;
        for (int column = 0; column < 640; ++column) {                    // the runs down each dot column
            if (shown.cellX >= 0 && column / 8 == shown.cellX) continue;  // the cursor's cell blinks
            const int x = area.x + static_cast<int>((column + 0.5) * across);
            std::vector<Rgb> dots, pixels;
            for (int row = 0; row < 200; ++row) dots.push_back(rgbAt(expected, column, row));
            for (int y = area.y; y < area.y + area.height; ++y) pixels.push_back(rgbAt(shot, x, y));
            measured += measureRuns(dots, pixels, down, worst, where);
        }
        EXPECT_GT(measured, 500) << c.width << " x " << c.height;
        EXPECT_LE(worst, 0.05) << c.width << " x " << c.height << ": a run of dot rows from row " << where
                               << " is off by " << worst << " pixels";
        worst = 0, measured = 0;
        for (int row = 0; row < 200; ++row) {  // the runs along each dot row
            if (shown.cellY >= 0 && row / 8 == shown.cellY) continue;
            const int y = area.y + static_cast<int>((row + 0.5) * down);
            std::vector<Rgb> dots, pixels;
            for (int column = 0; column < 640; ++column) dots.push_back(rgbAt(expected, column, row));
            for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(rgbAt(shot, x, y));
            measured += measureRuns(dots, pixels, across, worst, where);
        }
        EXPECT_GT(measured, 500) << c.width << " x " << c.height;
        EXPECT_LE(worst, 0.05) << c.width << " x " << c.height << ": a run of dot columns from column " << where
                               << " is off by " << worst << " pixels";
    }
}

// Alt+Enter to full screen and back left the picture where the window's
// title bar had pushed it: it is placed from the window's real size each time.
TEST_F(WindowRun, AltEnterKeepsThePicturePlaced) {
    displayName_ = managedDisplay();
    if (displayName_.empty()) GTEST_SKIP() << managedWhy_;
    const Image expected = headlessScreen("");
    ASSERT_GT(expected.width, 0);
    startWindow(base_, openForWriting(dir_ + "/stdout"));
    Image first;
    ASSERT_TRUE(waitForScreen(expected, &first).matches());
    // Each way, the window manager moves and resizes the window in steps:
    // the picture is judged once they are over.
    keys("alt+Return");
    Image full;
    ASSERT_TRUE(waitForScreen(expected, &full, 1400, 1050).matches()) << "full screen never showed the screen";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Comparison fullScreen = waitForScreen(expected, &full, 1400, 1050);
    EXPECT_TRUE(fullScreen.matches()) << "full screen: " << fullScreen.differing << " dots differ";
    keys("alt+Return");
    Image back;
    waitForScreen(expected, &back, first.width, first.height);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Comparison windowed = waitForScreen(expected, &back, first.width, first.height);
    EXPECT_TRUE(windowed.matches()) << "back in the window " << back.width << " x " << back.height << ": "
                                    << windowed.differing << " dots differ";
}

// ---- keys -----------------------------------------------------------------------

// Esc and a digit, as in the terminal: Esc 0 is F10, which ends the run with
// status 0; Esc Esc is one Esc, and an Esc left alone for a second is an Esc,
// so the 0 after either is the main menu's own choice (status 1).
TEST_F(WindowRun, EscapeAndADigitAreTheFunctionKeys) {
    struct Case {
        const char* name;
        const char* before;  // xdotool key names
        int pauseMilliseconds;
        const char* after;
        int status;
    };
    const Case cases[] = {
        {"Esc 0 is F10", "Escape", 0, "0", kStatusF10},
        {"Esc Esc is one Esc", "Escape Escape", 0, "0 Return", 1},
        {"an Esc alone for a second is an Esc", "Escape", 1500, "0 Return", 1},
    };
    const Image expected = headlessScreen("");
    for (const Case& c : cases) {
        startWindow(base_, openForWriting(dir_ + "/stdout"));
        ASSERT_TRUE(waitForScreen(expected).matches()) << c.name;
        keys(c.before);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMilliseconds));
        keys(c.after);
        EXPECT_EQ(exitStatus(), c.status) << c.name;
        window_.clear();
    }
}

// The player as kvplay is with the live clock installed, started by the test
// below: this test program plays the course in its window host. Not run by
// itself.
TEST(WindowStatusPlayer, DISABLED_PlaysTheCourseWithTheLiveClock) {
    const char* base = std::getenv("KV_TEST_COURSE");
    ASSERT_NE(base, nullptr);
    kvtest::freshRunTime();
    pc::useHostClock();
    kvplay::Options options;
    options.base = base;
    kvplay::WindowHost host(options);
    std::string why;
    ASSERT_TRUE(host.open(why)) << why;
    pc::setHost(host);
    kvplay::installLiveClock();
    pc::setJournalWarning("The journal stopped writing");
    kv::startUp(base, course::courseMain);
}

// The window's title carries what stands beside the screen: the journal's
// warning at once, and the time left of a timed section, moving by itself
// while the course waits.
TEST_F(WindowRun, TheTitleShowsTheLiveClockAndTheJournalsWarning) {
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const int err = openForWriting(dir_ + "/stderr");
    player_ = spawn(
        {self, "--gtest_also_run_disabled_tests",
         "--gtest_filter=WindowStatusPlayer.DISABLED_PlaysTheCourseWithTheLiveClock"},
        -1, openForWriting(dir_ + "/stdout"), err,
        {"DISPLAY=" + displayName_, "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0", "KV_TEST_COURSE=" + base_});
    ::close(err);
    ASSERT_GT(player_, 0);
    const std::string name = std::filesystem::path(base_).filename().string();
    const auto title = [&] {
        const std::string text = capture(x("xdotool getwindowname " + window_ + " 2>/dev/null"));
        return text.substr(0, text.find('\n'));
    };
    const auto waitForTitle = [&](const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(title())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
        const std::string found =
            capture(x("xdotool search --onlyvisible --name '^kvplay - " + name + "' 2>/dev/null"));
        window_ = found.substr(0, found.find('\n'));
        if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(window_.empty()) << kvtest::readFileText(dir_ + "/stderr");
    EXPECT_TRUE(waitForTitle([&](const std::string& t) {
        return t == "kvplay - " + name + " - The journal stopped writing";
    })) << title();
    keys("2 Return");
    const std::string prefix = "kvplay - " + name + " - Section I \u00b7 29:5";
    std::string first;
    ASSERT_TRUE(waitForTitle([&](const std::string& t) { return t.rfind(prefix, 0) == 0; })) << title();
    first = title();
    EXPECT_NE(first.find(" left  \u00b7  The journal stopped writing"), std::string::npos) << first;
    // No key: the clock moves on by itself.
    EXPECT_TRUE(waitForTitle([&](const std::string& t) { return t != first && t.rfind(prefix, 0) == 0; })) << first;
    keys("F10");
    EXPECT_EQ(exitStatus(), kStatusF10);
}

// Characters beyond ASCII reached the run-time as bytes of 128 and more, which
// it reads as function keys: ÷ was F10 and ended the run, é at the main menu
// its end. They are dropped: the run goes on, at the same screen.
TEST_F(WindowRun, CharactersBeyondAsciiAreDropped) {
    const char* const typed[] = {"division", "eacute", "U207F"};  // ÷, é, ⁿ (F4)
    const Image expected = headlessScreen("");
    for (const char* key : typed) {
        startWindow(base_, openForWriting(dir_ + "/stdout"));
        ASSERT_TRUE(waitForScreen(expected).matches()) << key;
        keys(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(running()) << key << " ended the run with status " << exitStatus();
        EXPECT_TRUE(waitForScreen(expected).matches()) << key;
        keys("0 Return");
        EXPECT_EQ(exitStatus(), 1) << key;
        EXPECT_EQ(kvtest::readFileText(dir_ + "/stdout"), "") << key;
        window_.clear();
    }
}

int threadsOf(pid_t pid) {
    std::error_code error;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

// An open sound output keeps a thread feeding the device silence dozens of
// times a second: it is there only from the first tone until a few seconds
// after the last.
TEST_F(WindowRun, TheSoundIsOpenOnlyAroundItsTones) {
    const Image expected = headlessScreen("");
    startWindow(base_, openForWriting(dir_ + "/stdout"));  // a sound driver that plays nowhere
    ASSERT_TRUE(waitForScreen(expected).matches());
    const int waiting = threadsOf(player_);
    keys("9 Return");  // refused with a beep
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(threadsOf(player_), waiting) << "no sound thread while the beep plays";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (threadsOf(player_) > waiting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(threadsOf(player_), waiting) << "the sound thread outlived the beep by ten seconds";
    keys("F10");
    EXPECT_EQ(exitStatus(), kStatusF10);
}

// ---- what else reaches the terminal ----------------------------------------------

// Without a sound card the sound library printed eight lines of its
// configuration errors as the window opened. The sound opens only at the
// first tone (a refused key's beep here), where there is a device; the
// library's complaints, when it is asked for by name and finds none, stay off
// standard error unless --verbose.
TEST_F(WindowRun, NoLibraryNoiseOnStandardError) {
    if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
    struct Case {
        const char* name;
        std::vector<std::string> options, environment;
        bool quiet;
    };
    const Case cases[] = {
        // No journal: F10 would rightly say that the test is kept.
        {"no sound device", {"--no-journal"}, {"SDL_AUDIODRIVER=", "XDG_RUNTIME_DIR=" + dir_}, true},
        {"ALSA asked for, no card", {"--no-journal"}, {"SDL_AUDIODRIVER=alsa"}, true},
        {"ALSA asked for, --verbose", {"--no-journal", "--verbose"}, {"SDL_AUDIODRIVER=alsa"}, false},
    };
    const Image expected = headlessScreen("");
    for (const Case& c : cases) {
        startWindow(base_, openForWriting(dir_ + "/stdout"), c.options, c.environment);
        ASSERT_TRUE(waitForScreen(expected).matches()) << c.name;
        keys("9 Return");  // refused with a beep
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        keys("F10");
        EXPECT_EQ(exitStatus(), kStatusF10) << c.name;
        const std::string err = kvtest::readFileText(dir_ + "/stderr");
        if (c.quiet)
            EXPECT_EQ(err, "") << c.name;
        else
            EXPECT_NE(err.find("ALSA"), std::string::npos) << c.name << ": " << err;
        window_.clear();
    }
}

}  // namespace

#endif  // KV_HAVE_WINDOW_HOST
