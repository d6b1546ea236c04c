#include "hosts/headless_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/png.h"

namespace kvplay {

HeadlessHost::HeadlessHost(std::string screens, int keyHundredths)
    : screens_(std::move(screens)), keyHundredths_(keyHundredths) {
    if (!screens_.empty()) rendered_ = std::make_unique<Screens>();
}

void HeadlessHost::writeOutput(const char* bytes, std::size_t count) { pc::nullHost().writeOutput(bytes, count); }

void HeadlessHost::sleep(int hundredths) { pc::nullHost().sleep(hundredths); }

bool HeadlessHost::waitForKey() {
    if (!screens_.empty()) dumpScreen();
    if (keysAt_ == keysEnd_ && !readInput()) {
        std::fputs("kvplay: end of input\n", stderr);
        return false;
    }
    pc::advanceVirtualClock(keyHundredths_);
    pc::pushKey(keys_[keysAt_++]);
    return true;
}

// Fills the keys read ahead; false at the end of the input (or on an error).
bool HeadlessHost::readInput() {
    if (input_ == Input::Unknown) {
        struct stat info;
        input_ = ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) ? Input::File : Input::Stream;
    }
    const std::size_t wanted = input_ == Input::File ? sizeof keys_ : 1;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, keys_, wanted);
        if (got > 0) {
            keysAt_ = 0;
            keysEnd_ = static_cast<int>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

void HeadlessHost::endProgram(int) {
    // The keys read ahead and not taken go back to the file.
    if (keysEnd_ > keysAt_ && input_ == Input::File) {
        const off_t ignored = ::lseek(STDIN_FILENO, -static_cast<off_t>(keysEnd_ - keysAt_), SEEK_CUR);
        (void)ignored;  // a file that cannot seek back has nobody after us to read it
    }
    keysAt_ = keysEnd_ = 0;
}

// Writes the screen when it differs from the last one written, as NNNNN.txt
// (the renderer's text) and NNNNN.png.
void HeadlessHost::dumpScreen() {
    Screens& r = *rendered_;
    pc::renderText(r.text);
    pc::renderRgb(r.image);
    if (haveLast_ && std::memcmp(&r.text, &r.lastText, sizeof r.text) == 0 &&
        std::memcmp(r.image.pixels, r.lastImage.pixels, sizeof r.image.pixels) == 0)
        return;
    r.lastText = r.text;
    r.lastImage = r.image;
    haveLast_ = true;
    ++dumps_;
    char name[32];
    std::snprintf(name, sizeof name, "/%05d", dumps_);
    const std::string stem = screens_ + name;

    static char utf8[pc::kScreenTextUtf8Size];
    const std::size_t length = pc::screenTextUtf8(r.text, utf8, sizeof utf8);
    if (FILE* file = std::fopen((stem + ".txt").c_str(), "wb")) {
        const bool ok = std::fwrite(utf8, 1, length, file) == length;
        if (std::fclose(file) != 0 || !ok) std::fprintf(stderr, "kvplay: cannot write %s.txt\n", stem.c_str());
    } else {
        std::fprintf(stderr, "kvplay: cannot write %s.txt: %s\n", stem.c_str(), std::strerror(errno));
    }
    if (pc::pngSupported() && !pc::writePngFile(r.image, (stem + ".png").c_str()))
        std::fprintf(stderr, "kvplay: cannot write %s.png\n", stem.c_str());
}

}  // namespace kvplay
