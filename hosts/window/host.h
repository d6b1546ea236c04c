// The host that shows the emulated PC in a window (SDL2): the screen through
// the shared renderer at the 4:3 shape of a PC monitor, keys from SDL's key
// and text events, the speaker as square-wave tones.
//
// Waiting costs nothing: the window is drawn only when what it shows has
// changed (a cell, the palette, a blink phase of the cursor), and then only the
// pixels of the dots that changed, straight into the window's own pixels
// (SDL's window surface) and out with one update of that rectangle. A blink is
// one cell's worth of pixels. There is no renderer of SDL's in between: for a
// picture of 640 x 200 dots a GPU renderer brings nothing, and on a display
// without a GPU it is a software rasteriser with a thread for every core.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/host_options.h"
#include "hosts/window/keys.h"
#include "hosts/window/sound.h"
#include "platform/blink.h"
#include "platform/host.h"
#include "platform/render.h"
#include "platform/scale.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace kvplay {

class WindowHost final : public pc::Host {
  public:
    explicit WindowHost(const Options& options);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether a window can be shown at all (a desktop session is there).
    static bool displayAvailable();

    // Opens the window. False with `why` set when there is no window to be
    // had. Nothing shows on the desktop before this.
    bool open(std::string& why);

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override;
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override;
    void tone(int halfPeriod, int cycles) override;
    void endProgram(int status) override;

  private:
    void close();

    // Events: each one handled as it comes; nothing here waits longer than told.
    void handleEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleText(const char* utf8);
    void takeKey(const pc::Key& key);
    void queueKey(const pc::Key& key);
    void pumpEvents();
    void expireEscape();
    void waitForEvents(std::uint64_t deadline);
    void waitMilliseconds(std::uint32_t milliseconds);
    std::uint64_t nextWake() const;
    void showStatus();
    void tickStatus();
    void requestClose();
    bool queueCloseKey();
    void toggleFullScreen();

    // Drawing. `rerender` when video memory may have changed since the last
    // picture (the run-time ran); false during a wait, when only the blink
    // phases move on.
    void redraw(bool rerender);
    bool placePicture(SDL_Surface* surface);
    void drawPixels(SDL_Surface* surface, const pc::Span& pixels);
    bool screenHoldsText() const;
    void lingerOverMessage();

    std::string title_;       // the course's name
    std::string shownTitle_;  // with the live clock and the journal's warning
    bool statusTicking_ = false;
    std::uint64_t statusDue_ = 0;  // when to look at the status line again while waiting
    bool waitingForKey_ = false;
    bool verbose_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* staging_ = nullptr;  // for a window whose pixels are not 32-bit RGB
    bool teletype_ = false;           // standard output shown on the emulated screen
    bool closing_ = false;            // the student closed the window
    int closeKeysLeft_ = 0;
    unsigned keysQueued_ = 0;  // bytes queued since the window opened

    WindowSound sound_;
    pc::EscapeDigits escape_;

    bool windowStale_ = true;  // exposed, resized, new: every pixel again
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    pc::PixelLayout layout_{};
    pc::PictureScaler scaler_;
    bool cursorBlinks_ = false;  // the picture shown has a cursor
    bool textBlinks_ = false;    // ... or blinking characters
    bool plainTextVisible_ = true;
    pc::BlinkPhase shownPhase_{true, true};
    pc::RgbImage plain_{};  // the screen as rendered, without the cursor
    pc::RgbImage next_{};   // with the cursor at the phase to be shown
    pc::RgbImage shown_{};  // what the window shows
};

}  // namespace kvplay
