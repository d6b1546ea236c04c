#include "hosts/window/host.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <SDL.h>

#include "hosts/window/geometry.h"
#include "hosts/window/quiet.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/status.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kMillisecondsPerHundredth = 10;
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// After a close the course gets F10 at each of its next waits for a key; one
// is enough for the course, the rest guard against an input that ignored it.
constexpr int kCloseKeys = 4;

constexpr std::uint8_t kNoBreakBlank = 0xFF;         // drawn blank, like the space
constexpr std::uint64_t kStatusMilliseconds = 1000;  // the live clock moves by the second
constexpr int kBytesPerPixel = 4;

std::string titleFor(const std::string& base) {
    const std::size_t slash = base.find_last_of('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    return name.empty() ? "kvplay" : "kvplay - " + name;
}

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::uint64_t now() { return SDL_GetTicks64(); }

// A pixel format whose red, green and blue are whole bytes of a 32-bit pixel
// can be written directly.
bool layoutOf(const SDL_PixelFormat& format, pc::PixelLayout& layout) {
    if (format.BytesPerPixel != kBytesPerPixel || format.Rloss != 0 || format.Gloss != 0 || format.Bloss != 0)
        return false;
    layout.redShift = format.Rshift;
    layout.greenShift = format.Gshift;
    layout.blueShift = format.Bshift;
    layout.fixedBits = ~(format.Rmask | format.Gmask | format.Bmask);
    return true;
}

SDL_Rect rectOf(const pc::Span& span) { return {span.x0, span.y0, span.x1 - span.x0, span.y1 - span.y0}; }

}  // namespace

WindowHost::WindowHost(const Options& options)
    : title_(titleFor(options.base)), verbose_(options.verbose), sound_(options.verbose) {}

WindowHost::~WindowHost() { close(); }

bool WindowHost::displayAvailable() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
#endif
}

bool WindowHost::open(std::string& why) {
    if (window_ != nullptr) return true;
    routeLibraryLog(verbose_);
    {
        // Video alone: no joysticks or sensors to poll, and the sound only
        // when a tone plays.
        const QuietStandardError quiet(!verbose_);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = std::string("cannot open a window: ") + SDL_GetError();
            SDL_Quit();
            return false;
        }
    }
    // With no display to reach, SDL settles for a driver that draws nowhere:
    // the course would run where no one can see it and wait for keys no one
    // can type. Such a driver is only taken when it is asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!environmentSet("SDL_VIDEODRIVER") && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        why = "cannot open a window: no display to show it on";
        close();
        return false;
    }
    // On X11 the window's pixels go to the server through shared memory, a
    // rectangle at a time. Left to itself SDL would put an OpenGL texture in
    // between, which on a display without a GPU is a software rasteriser with
    // a thread for every core, redrawing the whole window for every blink.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // the course has no pointer

    Area size = defaultWindowSize(kDefaultWindowWidth, kDefaultWindowHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = defaultWindowSize(usable.w, usable.h);
    // Hidden until its first picture is in place: nothing flashes up blank,
    // and a start-up that fails shows nothing at all.
    shownTitle_ = title_;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr || !placePicture(surface)) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kSmallestWindowWidth, kSmallestWindowHeight);
    // Messages show on the PC's screen when the student sits at a terminal;
    // redirected, they belong to the file.
    teletype_ = ::isatty(STDOUT_FILENO) != 0;
    // A PC's screen before the course clears it: blank text in light grey, so
    // a message written that early can be read.
    pc::setVideoMode(3);
    closeKeysLeft_ = kCloseKeys;
    redraw(true);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    return true;
}

void WindowHost::close() {
    sound_.close();
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
    staging_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (SDL_WasInit(0) != 0) {
        const QuietStandardError quiet(!verbose_);
        SDL_Quit();
    }
}

// --- the Host interface --------------------------------------------------------

void WindowHost::writeOutput(const char* bytes, std::size_t count) {
    if (teletype_)
        pc::writeTeletype(bytes, count);
    else
        pc::nullHost().writeOutput(bytes, count);
}

void WindowHost::present() {
    pumpEvents();
    showStatus();
    redraw(true);
}

void WindowHost::sleep(int hundredths) {
    if (hundredths > 0) waitMilliseconds(static_cast<std::uint32_t>(hundredths) * kMillisecondsPerHundredth);
}

bool WindowHost::waitForKey() {
    if (window_ == nullptr) return false;
    if (closing_) return queueCloseKey();
    showStatus();
    redraw(true);
    const unsigned before = keysQueued_;
    waitingForKey_ = true;
    while (keysQueued_ == before && !closing_) waitForEvents(kNever);
    waitingForKey_ = false;
    return keysQueued_ != before || queueCloseKey();
}

void WindowHost::pollInput() { pumpEvents(); }

// The run-time waits for the tone as it waited for the speaker loop; keys
// typed meanwhile are queued.
void WindowHost::tone(int halfPeriod, int cycles) {
    if (closing_) return;
    const pc::ToneShape shape = pc::toneShape(halfPeriod, cycles);
    sound_.play(shape, now());
    waitMilliseconds(static_cast<std::uint32_t>(shape.milliseconds));
}

// The run-time has shut down. A screen still holding text (a message from
// before the course started, shown because output is the console) stays up
// until the student has seen it: a key or a close dismisses it.
void WindowHost::endProgram(int) {
    if (window_ != nullptr && !closing_ && screenHoldsText()) lingerOverMessage();
    close();
}

// --- events --------------------------------------------------------------------

void WindowHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: requestClose(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: requestClose(); break;
                // The picture's place follows the window's real size, read
                // again at the next drawing, whatever changed it (a resize,
                // full screen, another display).
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: windowStale_ = true; break;
                default: break;  // focus and the pointer change nothing shown
            }
            break;
        case SDL_KEYDOWN: handleKey(event); break;
        case SDL_TEXTINPUT: handleText(event.text.text); break;
        default: break;
    }
}

void WindowHost::handleKey(const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    if (togglesFullScreen(key.sym, key.mod)) {
        toggleFullScreen();
        return;
    }
    takeKey(pcKeyOfKeysym(key.sym, key.mod));
}

void WindowHost::handleText(const char* utf8) {
    pc::Key keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const int count = pcKeysOfText(utf8, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (int i = 0; i < count; ++i) takeKey(keys[i]);
}

// Every key passes the Esc-and-digit rule before it is queued.
void WindowHost::takeKey(const pc::Key& key) {
    pc::Key out[2];
    const int count = escape_.take(key, static_cast<std::int64_t>(now()), out);
    for (int i = 0; i < count; ++i) queueKey(out[i]);
}

void WindowHost::expireEscape() { queueKey(escape_.expire(static_cast<std::int64_t>(now()))); }

// After a close nothing typed counts any more: the course is on its way out.
void WindowHost::queueKey(const pc::Key& key) {
    if (closing_) return;
    std::uint8_t bytes[2];
    if (pc::pushKey(key)) keysQueued_ += static_cast<unsigned>(key.bytes(bytes));
}

void WindowHost::pumpEvents() {
    if (window_ == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    expireEscape();
}

// The first moment something has to happen without an event: the next blink
// phase, the end of the wait for a digit after Esc, the close of the sound.
// kNever when nothing on the screen blinks and nothing is pending: the wait
// then sleeps until an event comes.
std::uint64_t WindowHost::nextWake() const {
    const std::uint64_t t = now();
    std::uint64_t wake = kNever;
    if (cursorBlinks_ || textBlinks_) wake = t + pc::millisecondsToNextBlink(t);
    if (escape_.holding()) wake = std::min(wake, static_cast<std::uint64_t>(escape_.deadline()));
    if (sound_.isOpen()) wake = std::min(wake, sound_.closeDue());
    if (statusTicking_) wake = std::min(wake, statusDue_);
    return wake;
}

// Sleeps until an event comes, `deadline` passes or something is due
// (nextWake), whichever is first; then brings the window up to date.
void WindowHost::waitForEvents(std::uint64_t deadline) {
    if (window_ == nullptr) return;
    const std::uint64_t wake = std::min(deadline, nextWake());
    SDL_Event event;
    int got = 0;
    if (wake == kNever) {
        got = SDL_WaitEvent(&event);
        if (got == 0) SDL_Delay(kMillisecondsPerHundredth);  // an error, not an event: no spinning on it
    } else {
        const std::uint64_t t = now();
        const int timeout = wake > t ? static_cast<int>(std::min<std::uint64_t>(wake - t, INT32_MAX)) : 0;
        got = SDL_WaitEventTimeout(&event, timeout);
    }
    if (got != 0) {
        handleEvent(event);
        pumpEvents();
    }
    expireEscape();
    sound_.settle(now());
    tickStatus();
    redraw(false);
}

void WindowHost::waitMilliseconds(std::uint32_t milliseconds) {
    if (window_ == nullptr) return;
    const std::uint64_t deadline = now() + milliseconds;
    redraw(true);
    while (now() < deadline && !closing_) waitForEvents(deadline);
}

// What stands beside the screen goes in the window's title: the time left of
// a timed section and what the student must know about the journal.
void WindowHost::showStatus() {
    if (window_ == nullptr) return;
    const pc::StatusView status = pc::statusNow();
    statusTicking_ = status.ticking;
    statusDue_ = now() + kStatusMilliseconds;
    const std::string title = status.line.empty() ? title_ : title_ + " - " + status.line;
    if (title == shownTitle_) return;
    shownTitle_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

// About once a second while the course waits for a key: the journal keeps the
// time that passes, and the clock in the title moves on.
void WindowHost::tickStatus() {
    if (!statusTicking_ || now() < statusDue_) return;
    if (waitingForKey_) pc::whileWaiting();
    showStatus();
}

// The window goes at once; the course ends as F10 ends it, through its QUIT
// and the shutdown, at its next wait for a key.
void WindowHost::requestClose() {
    if (closing_) return;
    closing_ = true;
    // The F10 that ends the course now is ours, not the student's: the journal
    // stops before it and stays unfinished, so that the session can be resumed.
    pc::closeJournal();
    if (window_ != nullptr) SDL_HideWindow(window_);
}

bool WindowHost::queueCloseKey() {
    if (closeKeysLeft_ <= 0) return false;  // the run ends as when input ends
    --closeKeysLeft_;
    return pc::pushExtendedKey(pc::kScanF10);
}

void WindowHost::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    windowStale_ = true;
}

// --- drawing -------------------------------------------------------------------

// The picture's place from the window's real size in pixels (the surface is
// the window's own), and how its pixels are packed.
bool WindowHost::placePicture(SDL_Surface* surface) {
    if (!layoutOf(*surface->format, layout_)) {
        layout_ = pc::PixelLayout{};
        if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
            if (staging_ != nullptr) SDL_FreeSurface(staging_);
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (staging_ == nullptr) return false;
        }
    } else if (staging_ != nullptr) {
        SDL_FreeSurface(staging_);
        staging_ = nullptr;
    }
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    const Area area = pictureArea(surface->w, surface->h);
    scaler_.place(area.x, area.y, area.width, area.height, surface->w, surface->h);
    return true;
}

void WindowHost::drawPixels(SDL_Surface* surface, const pc::Span& pixels) {
    SDL_Surface* target = staging_ != nullptr ? staging_ : surface;
    scaler_.draw(shown_, pixels, static_cast<std::uint8_t*>(target->pixels), target->pitch, layout_);
    if (staging_ != nullptr) {
        SDL_Rect rect = rectOf(pixels);
        SDL_BlitSurface(staging_, &rect, surface, &rect);
    }
}

void WindowHost::redraw(bool rerender) {
    if (window_ == nullptr || closing_) return;
    const pc::VideoState& state = pc::videoState();
    const pc::BlinkPhase phase = pc::blinkPhaseAt(now());
    pc::Span changed;
    if (rerender || windowStale_ || (textBlinks_ && phase.textVisible != plainTextVisible_)) {
        pc::renderRgb(plain_, phase.textVisible);
        plainTextVisible_ = phase.textVisible;
        cursorBlinks_ = pc::cursorShown(state);
        textBlinks_ = pc::textBlinks(state, pc::cgaMemory());
        std::memcpy(next_.pixels, plain_.pixels, sizeof next_.pixels);
        if (phase.cursorVisible) pc::drawCursor(next_, state, pc::cgaMemory());
        changed = pc::changedDots(shown_, next_);
        // Outside the rows that changed the two are the same already.
        const std::size_t rowBytes = pc::RgbImage::kWidth * pc::RgbImage::kChannels;
        if (!changed.empty())
            std::memcpy(shown_.pixels + changed.y0 * rowBytes, next_.pixels + changed.y0 * rowBytes,
                        static_cast<std::size_t>(changed.y1 - changed.y0) * rowBytes);
    } else if (cursorBlinks_ && phase.cursorVisible != shownPhase_.cursorVisible) {
        // A blink of the cursor: its cell alone, from the picture without it.
        changed = pc::cursorDots(state);
        const int channels = pc::RgbImage::kChannels, rowBytes = pc::RgbImage::kWidth * channels;
        for (int y = changed.y0; y < changed.y1; ++y)
            std::memcpy(shown_.pixels + y * rowBytes + changed.x0 * channels,
                        plain_.pixels + y * rowBytes + changed.x0 * channels,
                        static_cast<std::size_t>(changed.x1 - changed.x0) * channels);
        if (phase.cursorVisible) pc::drawCursor(shown_, state, pc::cgaMemory());
    }
    shownPhase_ = phase;
    if (!windowStale_ && changed.empty()) return;

    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (windowStale_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        if (!placePicture(surface)) return;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
        drawPixels(surface, scaler_.pixelsOf({0, 0, pc::RgbImage::kWidth, pc::RgbImage::kHeight}));
        windowStale_ = false;
        SDL_UpdateWindowSurface(window_);
        return;
    }
    const pc::Span pixels = scaler_.pixelsOf(changed);
    if (pixels.empty()) return;
    drawPixels(surface, pixels);
    const SDL_Rect rect = rectOf(pixels);
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

bool WindowHost::screenHoldsText() const {
    const pc::VideoState& state = pc::videoState();
    if (state.kind != pc::VideoKind::Text) return false;
    const std::uint8_t* memory = pc::cgaMemory();
    const int cells = pc::kTextRows * std::min(state.columns, pc::kMaxTextColumns);
    for (int cell = 0; cell < cells; ++cell) {
        const std::uint8_t c = memory[cell * pc::kBytesPerCell];
        if (c != 0 && c != pc::kBlank && c != kNoBreakBlank) return true;
    }
    return false;
}

void WindowHost::lingerOverMessage() {
    redraw(true);
    const unsigned before = keysQueued_;
    while (keysQueued_ == before && !closing_) waitForEvents(kNever);
}

}  // namespace kvplay
