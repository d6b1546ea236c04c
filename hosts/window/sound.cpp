/*
 * Queues tones on an SDL audio device that is opened on demand and given back after a quiet spell.
 * Playing a tone opens the output if need be and moves forward the time at which the queue runs
 * dry; settling compares that time with the clock and closes the device when the linger is over.
 * Both must be given times from the same clock.
 */
#include "hosts/window/sound.h"

#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "hosts/window/quiet.h"

namespace kvplay {
namespace {

constexpr int kSampleRate = 48'000;
constexpr int kAudioBufferSamples = 1024;
constexpr int kToneChunkSamples = 2048;

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// ALSA names a card's playback devices pcmC<card>D<device>p.
bool alsaPlaybackDevice() {
    DIR* dir = ::opendir("/dev/snd");
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        // The final letter picks playback: pcmC0D0p counts, while a capture device such as
        // pcmC0D0c does not.
        if (std::strncmp(entry->d_name, "pcmC", 4) == 0 && length > 4 && entry->d_name[length - 1] == 'p') {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

bool soundDeviceExists() {
    if (environmentSet("SDL_AUDIODRIVER") || environmentSet("PULSE_SERVER")) return true;
    // An empty value is skipped, as the paths built from it would start at the root directory.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const std::string dir(runtime);
        if (exists(dir + "/pulse/native") || exists(dir + "/pipewire-0")) return true;
    }
    return alsaPlaybackDevice() || exists("/dev/dsp");
}

bool WindowSound::openOutput() {
    if (device_ != 0) return true;
    if (unavailable_) return false;
    // Set first so that each early return below leaves it set and later tones give up at once;
    // only a successful open clears it.
    unavailable_ = true;  // until it has opened
    if (!soundDeviceExists()) return false;
    const QuietStandardError quiet(!verbose_);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBufferSamples;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    unavailable_ = false;
    // The device may run at another rate than the one asked for, and tones must be generated at
    // the real one to keep their pitch and length.
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void WindowSound::play(const pc::ToneShape& tone, std::uint64_t now) {
    if (tone.milliseconds <= 0 || !openOutput()) return;
    static std::int16_t chunk[kToneChunkSamples];
    const int total = pc::toneSampleCount(tone, sampleRate_);
    for (int first = 0; first < total; first += kToneChunkSamples) {
        const int count = std::min(kToneChunkSamples, total - first);
        pc::squareWave(tone, sampleRate_, first, chunk, count);
        // SDL copies the samples into its queue, so the one buffer can be refilled at once: 5000
        // samples go out as 2048, 2048 and 904.
        SDL_QueueAudio(device_, chunk, static_cast<Uint32>(count * sizeof chunk[0]));
    }
    // Tones play one after another: 200 ms queued at 1000 ends at 1200, and 300 ms more queued at
    // 1100 ends at 1500, not 1400.
    quietFrom_ = std::max(quietFrom_, now) + static_cast<std::uint64_t>(tone.milliseconds);
}

std::uint32_t WindowSound::settle(std::uint64_t now) {
    if (device_ == 0) return 0;
    const std::uint64_t due = quietFrom_ + kLingerMilliseconds;
    if (now < due) return static_cast<std::uint32_t>(due - now);
    close();
    return 0;
}

void WindowSound::close() {
    if (device_ == 0) return;
    const QuietStandardError quiet(!verbose_);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Zero marks the output closed, so a second close does nothing and the next tone opens it
    // afresh.
    device_ = 0;
}

}  // namespace kvplay
