#include "hosts/web/host.h"

#include <cstring>

#include <emscripten.h>

#include "hosts/web/keys.h"
#include "platform/blink.h"
#include "platform/font.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/status.h"
#include "platform/tone.h"
#include "platform/video.h"

// --- calls to the page -----------------------------------------------------------

EM_JS(void, kvw_output, (const char* bytes, int count), { Module.page.output(HEAPU8.slice(bytes, bytes + count)); });
EM_JS(void, kvw_frame_ready, (), { Module.page.frameReady(); });
EM_JS(void, kvw_booklet, (int turnTo, int keyHidden), { Module.page.booklet(turnTo, keyHidden != 0); });
EM_JS(void, kvw_tone, (int hertz, int milliseconds), { Module.page.tone(hertz, milliseconds); });
EM_JS(void, kvw_live, (), { Module.page.live(); });
EM_JS(void, kvw_ended, (int status, int left), { Module.page.ended(status, left != 0); });
// Resolves when the page has queued a key: until then the course is off the
// browser's thread altogether.
EM_ASYNC_JS(void, kvw_wait_for_key, (), { await Module.page.nextKey(); });
// The program has ended: the page says so; the course's stack stays unwound for good.
EM_ASYNC_JS(void, kvw_wait_forever, (), { await new Promise(function(){}); });

namespace kvplay {
namespace {

constexpr int kMillisecondsPerHundredth = 10;
constexpr int kRgbaChannels = 4;
constexpr int kCursorLineMask = 0x1F;  // a shape's line numbers, without the hide bit
constexpr int kForegroundMask = 0x0F;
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
    const pc::ToneShape shape = pc::toneShape(halfPeriod, cycles);
    present();
    kvw_tone(shape.hertz, shape.milliseconds);
    emscripten_sleep(static_cast<unsigned>(shape.milliseconds));
}

// `left`: the course ended the run, not the session (F10): the journal has
// withdrawn the key that ended it, and the page offers the test back.
void WebHost::endProgram(int status) {
    ended_ = true;
    const bool left = pc::journalEnd() == pc::JournalEnd::Left && pc::journalKeys() > 0;
    kvw_ended(status, left ? 1 : 0);
    kvw_wait_forever();
}

// Every key passes the Esc-and-digit rule before it is queued: an Esc is held
// until the next key (or its deadline, for which the page sets a timer) shows
// what it is.
int WebHost::key(const char* domKey, int modifiers) {
    const pc::Key pcKey = pcKeyOfDomKey(domKey, modifiers);
    if (pcKey.none() || ended_) return 0;
    pc::Key out[2];
    const int count = escape_.take(pcKey, now(), out);
    for (int i = 0; i < count; ++i) pc::pushKey(out[i]);
    return count > 0 ? kKeyQueued : kKeyHeld;
}

int WebHost::expireEscape() {
    if (ended_) return 0;
    const pc::Key held = escape_.expire(now());
    if (held.none()) return 0;
    pc::pushKey(held);
    return 1;
}

int WebHost::millisecondsToEscapeDeadline() const {
    if (!escape_.holding() || ended_) return -1;
    const std::int64_t left = escape_.deadline() - now();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::int64_t WebHost::now() { return static_cast<std::int64_t>(emscripten_get_now()); }

// Renders the screen without the cursor again when what it is made of has
// changed; true when it was rendered.
bool WebHost::renderBase(bool textVisible) {
    const pc::VideoState& state = pc::videoState();
    const bool same = haveBase_ && state.kind != pc::VideoKind::Ega && textVisible == baseTextVisible_ &&
                      std::memcmp(&state, &baseState_, sizeof state) == 0 &&
                      std::memcmp(pc::cgaMemory(), baseMemory_, sizeof baseMemory_) == 0;
    if (same) return false;
    pc::renderRgb(base_, textVisible);
    baseState_ = state;
    std::memcpy(baseMemory_, pc::cgaMemory(), sizeof baseMemory_);
    baseTextVisible_ = textVisible;
    haveBase_ = true;
    return true;
}

const std::uint8_t* WebHost::frame(double milliseconds, bool force) {
    const pc::BlinkPhase phase = pc::blinkPhaseAt(static_cast<std::uint64_t>(milliseconds));
    const bool rendered = renderBase(phase.textVisible);
    image_ = base_;
    // Blinking text needs the picture again at each phase; the cursor is the page's.
    pc::VideoState withoutCursor = pc::videoState();
    withoutCursor.cursorFirst |= pc::kCursorHidden;
    blinks_ = pc::screenBlinks(withoutCursor, pc::cgaMemory());
    constexpr std::size_t kRowBytes = pc::RgbImage::kWidth * pc::RgbImage::kChannels;
    int top = 0, bottom = pc::RgbImage::kHeight - 1;
    if (shownOnce_) {
        while (top <= bottom &&
               std::memcmp(image_.pixels + top * kRowBytes, shown_.pixels + top * kRowBytes, kRowBytes) == 0)
            ++top;
        while (bottom >= top &&
               std::memcmp(image_.pixels + bottom * kRowBytes, shown_.pixels + bottom * kRowBytes, kRowBytes) == 0)
            --bottom;
    }
    if (top > bottom && !force) return nullptr;
    if (force) top = 0, bottom = pc::RgbImage::kHeight - 1;
    // A blink does not change which sheet is up: only a new picture can.
    if (rendered && (!shownOnce_ || top <= bottom)) cueBooklet();
    std::memcpy(shown_.pixels + top * kRowBytes, image_.pixels + top * kRowBytes,
                static_cast<std::size_t>(bottom - top + 1) * kRowBytes);
    shownOnce_ = true;
    scale(top, bottom - top + 1);
    return pixels_.data();
}

void WebHost::resize(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    int shrink = 1;
    while (width * shrink < pc::RgbImage::kWidth || height * shrink < pc::RgbImage::kHeight) ++shrink;
    width_ = width, height_ = height, shrink_ = shrink;
    const int largeWidth = width * shrink, largeHeight = height * shrink;
    scaler_.place(0, 0, largeWidth, largeHeight, largeWidth, largeHeight);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgbaChannels, 0);
    if (shrink > 1)
        large_.assign(static_cast<std::size_t>(largeWidth) * static_cast<std::size_t>(largeHeight) * kRgbaChannels, 0);
    else
        large_.clear();
}

// Draws the dot rows firstDotRow.. (all their columns) into the canvas's
// pixels and notes which pixel rows they took.
void WebHost::scale(int firstDotRow, int dotRows) {
    if (pixels_.empty()) resize(width_, height_);
    const pc::PixelLayout rgba{0, 8, 16, 0xFF000000u};  // R, G, B, A in memory order
    const pc::Span dots{0, firstDotRow, pc::RgbImage::kWidth, firstDotRow + dotRows};
    pc::Span pixels = scaler_.pixelsOf(dots);
    if (pixels.empty()) {
        dirtyTop_ = dirtyRows_ = 0;
        return;
    }
    if (shrink_ == 1) {
        scaler_.draw(image_, pixels, pixels_.data(), width_ * kRgbaChannels, rgba);
        dirtyTop_ = pixels.y0;
        dirtyRows_ = pixels.y1 - pixels.y0;
        return;
    }
    // Whole blocks of shrink_ rows, every column.
    const int k = shrink_, largeWidth = width_ * k, largeHeight = height_ * k;
    pixels.x0 = 0, pixels.x1 = largeWidth;
    pixels.y0 -= pixels.y0 % k;
    pixels.y1 = pixels.y1 + (k - pixels.y1 % k) % k;
    if (pixels.y1 > largeHeight) pixels.y1 = largeHeight;
    scaler_.draw(image_, pixels, large_.data(), largeWidth * kRgbaChannels, rgba);
    const int area = k * k;
    const std::size_t largePitch = static_cast<std::size_t>(largeWidth) * kRgbaChannels;
    for (int y = pixels.y0 / k; y < pixels.y1 / k; ++y) {
        std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(y) * width_ * kRgbaChannels;
        for (int x = 0; x < width_; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy) {
                const std::uint8_t* in = large_.data() + static_cast<std::size_t>(y * k + dy) * largePitch +
                                         static_cast<std::size_t>(x) * k * kRgbaChannels;
                for (int dx = 0; dx < k; ++dx, in += kRgbaChannels)
                    for (int c = 0; c < 3; ++c) sum[c] += in[c];
            }
            for (int c = 0; c < 3; ++c) *out++ = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
            *out++ = 0xFF;
        }
    }
    dirtyTop_ = pixels.y0 / k;
    dirtyRows_ = pixels.y1 / k - dirtyTop_;
}

const std::uint8_t* WebHost::shownDots() {
    toRgba(shown_, theRgba, 0, pc::RgbImage::kHeight);
    return theRgba;
}

const char* WebHost::tick() {
    if (!ended_) pc::whileWaiting();
    status_ = ended_ ? std::string() : pc::clockStatus();
    const std::string& warning = pc::journalWarning();
    if (!warning.empty()) status_ += "\n" + warning;
    return status_.c_str();
}

int WebHost::millisecondsToNextBlink(double milliseconds) const {
    if (!blinks_) return -1;
    return static_cast<int>(pc::millisecondsToNextBlink(static_cast<std::uint64_t>(milliseconds)));
}

bool WebHost::cursor(int& row, int& column, int& columns, int& first, int& last, std::uint32_t& colour) const {
    const pc::VideoState& state = pc::videoState();
    if (!pc::cursorShown(state)) return false;
    row = state.cursorRow;
    column = state.cursorColumn;
    columns = state.columns;
    first = state.cursorFirst & kCursorLineMask;
    last = state.cursorLast & kCursorLineMask;
    const int attribute = pc::cgaMemory()[pc::textCellOffset(row, column, columns) + 1];
    colour = pc::cgaColour(attribute & kForegroundMask);
    return true;
}

const char* WebHost::screenText() {
    pc::renderText(text_);
    pc::screenTextUtf8(text_, theUtf8, sizeof theUtf8);
    return theUtf8;
}

// The picture of a print: the screen as it stands, in a buffer of its own
// (the frame's rows stay as the canvas has them).
const std::uint8_t* WebHost::screenPicture() {
    static pc::RgbImage picture;
    static std::uint8_t rgba[kRgbaBytes];
    pc::renderRgb(picture);
    toRgba(picture, rgba, 0, pc::RgbImage::kHeight);
    return rgba;
}

void WebHost::toRgba(const pc::RgbImage& image, std::uint8_t* out, int firstRow, int rows) const {
    const std::size_t first = static_cast<std::size_t>(firstRow) * pc::RgbImage::kWidth;
    const std::uint8_t* in = image.pixels + first * pc::RgbImage::kChannels;
    out += first * kRgbaChannels;
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows) * pc::RgbImage::kWidth; ++i) {
        *out++ = *in++;
        *out++ = *in++;
        *out++ = *in++;
        *out++ = 0xFF;
    }
}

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

// The Esc held back, queued once its deadline has passed: 1 when it was.
EMSCRIPTEN_KEEPALIVE int kv_web_expire_escape() { return kvplay::webHost().expireEscape(); }

// Milliseconds until the Esc held back is due by itself (0: now); -1 when none is held.
EMSCRIPTEN_KEEPALIVE int kv_web_escape_due() { return kvplay::webHost().millisecondsToEscapeDeadline(); }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_web_frame(double milliseconds, int force) {
    return kvplay::webHost().frame(milliseconds, force != 0);
}

EMSCRIPTEN_KEEPALIVE void kv_web_resize(int width, int height) { kvplay::webHost().resize(width, height); }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_web_shown_dots() { return kvplay::webHost().shownDots(); }

// The PC's 8 x 8 font, 256 glyphs of 8 rows (for the page's tests of sharpness).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_web_font() { return &pc::kFont8x8[0][0]; }

EMSCRIPTEN_KEEPALIVE const char* kv_web_tick() { return kvplay::webHost().tick(); }

EMSCRIPTEN_KEEPALIVE int kv_web_dirty_top() { return kvplay::webHost().dirtyTop(); }

EMSCRIPTEN_KEEPALIVE int kv_web_dirty_rows() { return kvplay::webHost().dirtyRows(); }

EMSCRIPTEN_KEEPALIVE int kv_web_next_blink(double milliseconds) {
    return kvplay::webHost().millisecondsToNextBlink(milliseconds);
}

// The cursor as 6 numbers at `out` (row, column, columns, first line, last
// line, colour as 0xRRGGBB); 0 when no cursor is shown.
EMSCRIPTEN_KEEPALIVE int kv_web_cursor(std::int32_t* out) {
    std::uint32_t colour = 0;
    if (!kvplay::webHost().cursor(out[0], out[1], out[2], out[3], out[4], colour)) return 0;
    out[5] = static_cast<std::int32_t>(colour);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* kv_web_screen_text() { return kvplay::webHost().screenText(); }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_web_screen_picture() { return kvplay::webHost().screenPicture(); }

}  // extern "C"
