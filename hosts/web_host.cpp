#include "hosts/web_host.h"

#include <cstring>

#include <emscripten.h>

#include "hosts/web_keys.h"
#include "hosts/window_screen.h"
#include "hosts/window_tone.h"
#include "platform/keyboard.h"
#include "platform/video.h"

// --- calls to the page -----------------------------------------------------------

EM_JS(void, kvw_output, (const char* bytes, int count), {
    Module.page.output(HEAPU8.slice(bytes, bytes + count));
});
EM_JS(void, kvw_frame_ready, (), { Module.page.frameReady(); });
EM_JS(void, kvw_booklet, (int turnTo, int keyHidden), { Module.page.booklet(turnTo, keyHidden != 0); });
EM_JS(void, kvw_tone, (int hertz, int milliseconds), { Module.page.tone(hertz, milliseconds); });
EM_JS(void, kvw_live, (), { Module.page.live(); });
EM_JS(void, kvw_ended, (int status), { Module.page.ended(status); });
// Resolves when the page has queued a key: until then the course is off the
// browser's thread altogether.
EM_ASYNC_JS(void, kvw_wait_for_key, (), { await Module.page.nextKey(); });
// The program has ended: the page says so; the course's stack stays unwound for good.
EM_ASYNC_JS(void, kvw_wait_forever, (), { await new Promise(function() {}); });

namespace kvplay {
namespace {

constexpr int kMillisecondsPerHundredth = 10;
constexpr int kRgbaChannels = 4;
constexpr std::size_t kRgbaBytes =
    static_cast<std::size_t>(pc::RgbImage::kWidth) * pc::RgbImage::kHeight * kRgbaChannels;

std::uint8_t theRgba[kRgbaBytes];
char theUtf8[pc::kScreenTextUtf8Size];

}  // namespace

WebHost::WebHost() = default;

WebHost& webHost() {
    static WebHost host;
    return host;
}

// Messages show on the PC's screen as a PC console would show them, replayed
// or not (they are part of what the screen holds); the page also gets them.
void WebHost::writeOutput(const char* bytes, std::size_t count) {
    pc::writeTeletype(bytes, count);
    kvw_output(bytes, static_cast<int>(count));
}

// The page repaints at its next animation frame, and only when the picture
// has changed. A replayed journal never gets here (the journal keeps the host
// out of it), so the first call is where the run stands live.
void WebHost::present() {
    if (ended_) return;
    if (!live_) {
        live_ = true;
        kvw_live();
    }
    kvw_frame_ready();
}

void WebHost::sleep(int hundredths) {
    if (hundredths <= 0) return;
    emscripten_sleep(static_cast<unsigned>(hundredths * kMillisecondsPerHundredth));
}

bool WebHost::waitForKey() {
    present();
    kvw_wait_for_key();
    return true;
}

// The run-time waits for the tone as it waited for the speaker loop.
void WebHost::tone(int halfPeriod, int cycles) {
    const ToneShape shape = toneShape(halfPeriod, cycles);
    present();
    kvw_tone(shape.hertz, shape.milliseconds);
    emscripten_sleep(static_cast<unsigned>(shape.milliseconds));
}

void WebHost::endProgram(int status) {
    ended_ = true;
    kvw_ended(status);
    kvw_wait_forever();
}

int WebHost::key(const char* domKey, int modifiers) {
    const WebKey pcKey = pcKeyOfDomKey(domKey, modifiers);
    if (pcKey.length == 0 || ended_) return 0;
    if (pcKey.length == 2 && pcKey.bytes[0] == 0)
        pc::pushExtendedKey(pcKey.bytes[1]);
    else
        pc::pushKey(pcKey.bytes[0]);
    return 1;
}

const std::uint8_t* WebHost::frame(double milliseconds, bool force) {
    const BlinkPhase phase = blinkPhaseAt(static_cast<std::uint64_t>(milliseconds));
    pc::renderRgb(image_, phase.textVisible);
    if (phase.cursorVisible) drawCursor(image_, pc::videoState(), pc::cgaMemory());
    blinks_ = screenBlinks(pc::videoState(), pc::cgaMemory());
    const bool changed = !shownOnce_ || std::memcmp(image_.pixels, shown_.pixels, sizeof image_.pixels) != 0;
    if (!changed && !force) return nullptr;
    if (changed) cueBooklet();
    shown_ = image_;
    shownOnce_ = true;
    toRgba(theRgba);
    return theRgba;
}

int WebHost::millisecondsToNextBlink(double milliseconds) const {
    if (!blinks_) return -1;
    return static_cast<int>(kvplay::millisecondsToNextBlink(static_cast<std::uint64_t>(milliseconds)));
}

const char* WebHost::screenText() {
    pc::renderText(text_);
    pc::screenTextUtf8(text_, theUtf8, sizeof theUtf8);
    return theUtf8;
}

const std::uint8_t* WebHost::screenPicture() {
    pc::renderRgb(image_);
    toRgba(theRgba);
    return theRgba;
}

void WebHost::toRgba(std::uint8_t* out) const {
    const std::uint8_t* in = image_.pixels;
    for (int i = 0; i < pc::RgbImage::kWidth * pc::RgbImage::kHeight; ++i) {
        *out++ = *in++;
        *out++ = *in++;
        *out++ = *in++;
        *out++ = 0xFF;
    }
}

// A blink does not change which sheet is up: this runs only when the picture
// itself changed.
void WebHost::cueBooklet() {
    pc::renderText(text_);
    const pc::VideoKind kind = pc::videoState().kind;
    const BookletCue cue = cues_.screenShown(sheetOnScreen(text_, kind), kind);
    if (cue.turnTo != 0 || cue.keyHidden != lastCue_.keyHidden) kvw_booklet(cue.turnTo, cue.keyHidden ? 1 : 0);
    lastCue_ = cue;
}

}  // namespace kvplay

// --- the page's calls --------------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE int kv_web_key(const char* domKey, int modifiers) {
    return kvplay::webHost().key(domKey, modifiers);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_web_frame(double milliseconds, int force) {
    return kvplay::webHost().frame(milliseconds, force != 0);
}

EMSCRIPTEN_KEEPALIVE int kv_web_next_blink(double milliseconds) {
    return kvplay::webHost().millisecondsToNextBlink(milliseconds);
}

EMSCRIPTEN_KEEPALIVE const char* kv_web_screen_text() { return kvplay::webHost().screenText(); }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_web_screen_picture() { return kvplay::webHost().screenPicture(); }

}  // extern "C"
