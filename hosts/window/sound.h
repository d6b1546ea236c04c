// The speaker's tones through SDL's sound output. The output is opened only
// when a tone first plays and only where there is a sound device, and closed
// again once no tone has played for a while: an open output keeps a thread
// feeding silence to the device dozens of times a second, and the sound
// library, while started, looks for devices coming and going several times a
// second. A course waiting at a menu needs neither.
#pragma once

#include <cstdint>

#include "platform/tone.h"

namespace kvplay {

// Whether there is anything to play on: a sound server's socket, a sound
// card's playback device, or a driver that SDL_AUDIODRIVER names.
bool soundDeviceExists();

class WindowSound {
  public:
    // How long the output stays open after the last tone has played.
    static constexpr std::uint32_t kLingerMilliseconds = 3000;

    explicit WindowSound(bool verbose) : verbose_(verbose) {}
    ~WindowSound() { close(); }
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    // Queues the tone, opening the output first when it is closed; silent
    // where there is no device or it cannot be opened. `now` in milliseconds.
    void play(const pc::ToneShape& tone, std::uint64_t now);

    // Closes the output once the last tone has been over for the linger time.
    // Gives the milliseconds until that is due, or 0 when nothing is open.
    std::uint32_t settle(std::uint64_t now);

    void close();
    bool isOpen() const { return device_ != 0; }
    // When settle() will close the open output, in milliseconds like `now`.
    std::uint64_t closeDue() const { return quietFrom_ + kLingerMilliseconds; }

  private:
    bool openOutput();

    bool verbose_;
    bool unavailable_ = false;  // no device, or it would not open: not tried again
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    std::uint64_t quietFrom_ = 0;  // when the tones queued so far have played
};

}  // namespace kvplay
