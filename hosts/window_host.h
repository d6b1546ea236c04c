// The host that shows the emulated PC in a window (SDL2): the screen through
// the shared renderer at the 4:3 shape of a PC monitor, keys from SDL's key
// and text events, the speaker as square-wave tones.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/host_options.h"
#include "hosts/window_screen.h"
#include "platform/host.h"
#include "platform/render.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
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

    // Opens the window (and the sound, when there is any). False with `why`
    // set when there is no window to be had.
    bool open(std::string& why);

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override;
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override;
    void tone(int halfPeriod, int cycles) override;
    void endProgram(int status) override;

private:
    void openSound();
    void close();

    // Events: each one handled as it comes; nothing here waits longer than told.
    void handleEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleText(const char* utf8);
    void queueKey(const std::uint8_t* bytes, int length);
    void pumpEvents();
    void waitForEvents(std::uint32_t longestMilliseconds);
    void waitMilliseconds(std::uint32_t milliseconds);
    std::uint32_t idleWait() const;
    void requestClose();
    bool queueCloseKey();
    void toggleFullScreen();

    void redraw();
    void redrawIfStale();
    bool screenHoldsText() const;
    void lingerOverMessage();

    std::string title_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t audio_ = 0;  // 0: no sound
    int sampleRate_ = 0;
    bool teletype_ = false;  // standard output shown on the emulated screen
    bool closing_ = false;   // the student closed the window
    int closeKeysLeft_ = 0;
    unsigned keysQueued_ = 0;  // bytes queued since the window opened
    bool stale_ = true;        // exposed, resized: draw again
    bool blinks_ = false;      // the screen drawn last changes with the blink phases
    BlinkPhase shownPhase_{true, true};
    pc::RgbImage image_{};
};

}  // namespace kvplay
