// The host with no screen: keys are the raw bytes of standard input, one byte
// each time the program waits for a key, and the screens it waits on can be
// written to a directory as text and PNG dumps.
#pragma once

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
    void endProgram(int) override {}

  private:
    void dumpScreen();

    std::string screens_;
    int keyHundredths_;
    int dumps_ = 0;
    bool haveLast_ = false;
    pc::ScreenText text_{};
    pc::ScreenText lastText_{};
    pc::RgbImage image_{};
    pc::RgbImage lastImage_{};
};

}  // namespace kvplay
