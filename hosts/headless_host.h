// The host with no screen: keys are the raw bytes of standard input, one byte
// each time the program waits for a key, and the screens it waits on can be
// written to a directory as text and PNG dumps. A regular file on standard
// input is read in blocks, and what the run did not take is given back to it
// at the end (its position set back), so that whatever reads the file next
// starts at the first key the run left; anything else (a pipe, a terminal) is
// read a byte at a time, as a byte read there cannot be given back.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/render.h"

namespace kvplay {

class HeadlessHost final : public pc::Host {
  public:
    // `screens`: the dump directory ("" for none); `keyHundredths`: how far a
    // virtual clock moves with every key read.
    HeadlessHost(std::string screens, int keyHundredths);

    void writeOutput(const char* bytes, std::size_t count) override;
    void present() override {}
    void sleep(int hundredths) override;
    bool waitForKey() override;
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int) override;

  private:
    void dumpScreen();
    bool readInput();

    std::string screens_;
    int keyHundredths_;
    int dumps_ = 0;
    bool haveLast_ = false;
    // The screens as rendered, now and at the last dump: only a run that
    // dumps screens has them.
    struct Screens {
        pc::ScreenText text{};
        pc::ScreenText lastText{};
        pc::RgbImage image{};
        pc::RgbImage lastImage{};
    };
    std::unique_ptr<Screens> rendered_;
    // Keys read ahead from standard input and not yet taken.
    enum class Input { Unknown, File, Stream };
    Input input_ = Input::Unknown;
    unsigned char keys_[4096];
    int keysAt_ = 0, keysEnd_ = 0;
};

}  // namespace kvplay
