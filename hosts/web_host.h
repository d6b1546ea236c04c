// The host that shows the emulated PC on a web page (WebAssembly): the shared
// renderer's picture handed to the page for its canvas, keys from the page's
// keydown events, the speaker as Web Audio tones, and the booklet beside the
// screen turned to the section on the answer sheet. Waits return to the
// browser (Asyncify) and resume when a key, a timer or a tone's end comes.
//
// The page (web/*.js) provides Module.page with the callbacks this host makes
// and calls the kv_web_* functions below.
#pragma once

#include <cstdint>

#include "hosts/web_sheet.h"
#include "platform/host.h"
#include "platform/render.h"

namespace kvplay {

// Where the page puts the printer: a device whose writes it offers as downloads.
constexpr const char* kWebPrinterPath = "/dev/printer";
// Where the page puts the journal it kept, before the program starts.
constexpr const char* kWebStoredJournalPath = "/stored.journal";

class WebHost final : public pc::Host {
public:
    WebHost();

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override;
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override {}
    void tone(int halfPeriod, int cycles) override;
    void endProgram(int status) override;

    // The page's side.
    int key(const char* domKey, int modifiers);                 // 1 when the key is the PC's
    const std::uint8_t* frame(double milliseconds, bool force);  // RGBA, or null when unchanged
    int millisecondsToNextBlink(double milliseconds) const;      // -1 when nothing blinks
    const char* screenText();                                    // UTF-8, 25 lines
    const std::uint8_t* screenPicture();                         // RGBA, without the cursor

private:
    void toRgba(std::uint8_t* out) const;
    void cueBooklet();

    bool live_ = false;  // the page has been told the run is live
    bool ended_ = false;
    bool blinks_ = false;
    bool shownOnce_ = false;
    pc::RgbImage image_{};
    pc::RgbImage shown_{};
    pc::ScreenText text_{};
    BookletCues cues_;
    BookletCue lastCue_{};
};

WebHost& webHost();

}  // namespace kvplay
