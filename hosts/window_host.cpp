#include "hosts/window_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <SDL.h>

#include "hosts/window_geometry.h"
#include "hosts/window_keys.h"
#include "hosts/window_tone.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr std::uint32_t kIdleWaitMilliseconds = 1000;  // longest sleep between looks at the clock
constexpr int kMillisecondsPerHundredth = 10;
// After a close the course gets F10 at each of its next waits for a key; one
// is enough for the course, the rest guard against an input that ignored it.
constexpr int kCloseKeys = 4;

constexpr int kSampleRate = 48'000;
constexpr int kAudioBufferSamples = 1024;
constexpr int kToneChunkSamples = 2048;

constexpr std::uint8_t kNoBreakBlank = 0xFF;  // drawn blank, like the space

constexpr int kTextureBytesPerRow = pc::RgbImage::kWidth * pc::RgbImage::kChannels;

std::string titleFor(const std::string& base) {
    const std::size_t slash = base.find_last_of('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    return name.empty() ? "kvplay" : "kvplay - " + name;
}

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

WindowHost::WindowHost(const Options& options) : title_(titleFor(options.base)) {}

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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    // With no display to reach, SDL settles for a driver that draws nowhere:
    // the course would run where no one can see it and wait for keys no one
    // can type. Such a driver is only taken when it is asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!environmentSet("SDL_VIDEODRIVER") && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        why = "cannot open a window: no display to show it on";
        SDL_Quit();
        return false;
    }
    Area size = defaultWindowSize(kDefaultWindowWidth, kDefaultWindowHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = defaultWindowSize(usable.w, usable.h);
    // Hidden until the renderer is in place: a renderer that draws through
    // OpenGL makes SDL destroy the window and create a new one, and a window
    // shown at once would flash up, vanish and come back as another window.
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) {
        SDL_SetWindowMinimumSize(window_, kSmallestWindowWidth, kSmallestWindowHeight);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     pc::RgbImage::kWidth, pc::RgbImage::kHeight);
    if (texture_ == nullptr) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);  // sharp dots at every size
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    openSound();
    // Messages show on the PC's screen when the student sits at a terminal;
    // redirected, they belong to the file.
    teletype_ = ::isatty(STDOUT_FILENO) != 0;
    // A PC's screen before the course clears it: blank text in light grey, so
    // a message written that early can be read.
    pc::setVideoMode(3);
    closeKeysLeft_ = kCloseKeys;
    redraw();
    return true;
}

// No sound device is no failure: the tones are silent then.
void WindowHost::openSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBufferSamples;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_ == 0) return;
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(audio_, 0);
}

void WindowHost::close() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (SDL_WasInit(0) != 0) SDL_Quit();
    audio_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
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
    redraw();
}

void WindowHost::sleep(int hundredths) {
    if (hundredths > 0) waitMilliseconds(static_cast<std::uint32_t>(hundredths) * kMillisecondsPerHundredth);
}

bool WindowHost::waitForKey() {
    if (window_ == nullptr) return false;
    if (closing_) return queueCloseKey();
    redraw();
    const unsigned before = keysQueued_;
    while (keysQueued_ == before && !closing_) waitForEvents(kIdleWaitMilliseconds);
    return keysQueued_ != before || queueCloseKey();
}

void WindowHost::pollInput() { pumpEvents(); }

// The run-time waits for the tone as it waited for the speaker loop; keys
// typed meanwhile are queued.
void WindowHost::tone(int halfPeriod, int cycles) {
    if (closing_) return;
    const ToneShape shape = toneShape(halfPeriod, cycles);
    if (audio_ != 0) {
        static std::int16_t chunk[kToneChunkSamples];
        const int total = toneSampleCount(shape, sampleRate_);
        for (int first = 0; first < total; first += kToneChunkSamples) {
            const int count = std::min(kToneChunkSamples, total - first);
            squareWave(shape, sampleRate_, first, chunk, count);
            SDL_QueueAudio(audio_, chunk, static_cast<Uint32>(count * sizeof chunk[0]));
        }
    }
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
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                requestClose();
            else
                stale_ = true;  // exposed, resized, shown: whatever it is, draw again
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: stale_ = true; break;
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
    const PcKey pcKey = pcKeyOfKeysym(key.sym, key.mod);
    queueKey(pcKey.bytes, pcKey.length);
}

void WindowHost::handleText(const char* utf8) {
    std::uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    queueKey(codes, pcCodesOfText(utf8, codes, SDL_TEXTINPUTEVENT_TEXT_SIZE));
}

// After a close nothing typed counts any more: the course is on its way out.
void WindowHost::queueKey(const std::uint8_t* bytes, int length) {
    if (closing_ || length <= 0) return;
    if (length == 2 && bytes[0] == 0) {
        if (pc::pushExtendedKey(bytes[1])) keysQueued_ += 2;
        return;
    }
    for (int i = 0; i < length; ++i)
        if (pc::pushKey(bytes[i])) ++keysQueued_;
}

void WindowHost::pumpEvents() {
    if (window_ == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

// Sleeps until an event comes or `longestMilliseconds` pass, whichever is
// first, but wakes for the next blink when the screen blinks.
void WindowHost::waitForEvents(std::uint32_t longestMilliseconds) {
    if (window_ == nullptr) return;
    SDL_Event event;
    const std::uint32_t timeout = std::min(longestMilliseconds, idleWait());
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout)) != 0) {
        handleEvent(event);
        pumpEvents();
    }
    redrawIfStale();
}

void WindowHost::waitMilliseconds(std::uint32_t milliseconds) {
    if (window_ == nullptr) return;
    const Uint64 deadline = SDL_GetTicks64() + milliseconds;
    for (Uint64 now = SDL_GetTicks64(); now < deadline && !closing_; now = SDL_GetTicks64())
        waitForEvents(static_cast<std::uint32_t>(deadline - now));
}

std::uint32_t WindowHost::idleWait() const {
    return blinks_ ? millisecondsToNextBlink(SDL_GetTicks64()) : kIdleWaitMilliseconds;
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
    stale_ = true;
}

// --- drawing -------------------------------------------------------------------

void WindowHost::redraw() {
    if (window_ == nullptr || closing_) return;
    const BlinkPhase phase = blinkPhaseAt(SDL_GetTicks64());
    pc::renderRgb(image_, phase.textVisible);
    if (phase.cursorVisible) drawCursor(image_, pc::videoState(), pc::cgaMemory());
    blinks_ = screenBlinks(pc::videoState(), pc::cgaMemory());
    SDL_UpdateTexture(texture_, nullptr, image_.pixels, kTextureBytesPerRow);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Area area = letterbox(width, height);
    const SDL_Rect target{area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    shownPhase_ = phase;
    stale_ = false;
}

void WindowHost::redrawIfStale() {
    if (stale_ || (blinks_ && blinkPhaseAt(SDL_GetTicks64()) != shownPhase_)) redraw();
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
    redraw();
    const unsigned before = keysQueued_;
    while (keysQueued_ == before && !closing_) waitForEvents(kIdleWaitMilliseconds);
}

}  // namespace kvplay
