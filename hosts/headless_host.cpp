/*
 * Feeds the program from standard input: each wait for a key first dumps the screen, then blocks
 * for one byte, moves the clock and queues the byte. Output and sleeping go to the platform's null
 * host. Dumps are numbered in order, and a failed one is reported without stopping the run.
 */
#include "hosts/headless_host.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/png.h"

namespace kvplay {

HeadlessHost::HeadlessHost(std::string screens, int keyHundredths)
    : screens_(std::move(screens)), keyHundredths_(keyHundredths) {}

void HeadlessHost::writeOutput(const char* bytes, std::size_t count) { pc::nullHost().writeOutput(bytes, count); }

void HeadlessHost::sleep(int hundredths) { pc::nullHost().sleep(hundredths); }

bool HeadlessHost::waitForKey() {
    if (!screens_.empty()) dumpScreen();
    unsigned char byte;
    for (;;) {
        // A signal only restarts the read; end of input (0) or another error ends the wait with
        // false.
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1) break;
        if (got < 0 && errno == EINTR) continue;
        std::fputs("kvplay: end of input\n", stderr);
        return false;
    }
    pc::advanceVirtualClock(keyHundredths_);
    pc::pushKey(byte);
    return true;
}

// Writes the screen when it differs from the last one written, as NNNNN.txt
// (the renderer's text) and NNNNN.png.
void HeadlessHost::dumpScreen() {
    pc::renderText(text_);
    pc::renderRgb(image_);
    if (haveLast_ && std::memcmp(&text_, &lastText_, sizeof text_) == 0 &&
        std::memcmp(image_.pixels, lastImage_.pixels, sizeof image_.pixels) == 0)
        return;
    // Remembered before the files are written, so a screen that fails to write is not retried
    // while it stays unchanged.
    lastText_ = text_;
    lastImage_ = image_;
    haveLast_ = true;
    ++dumps_;
    char name[32];
    // The first dump is /00001; beyond 99999 the name grows, still within 32 bytes.
    std::snprintf(name, sizeof name, "/%05d", dumps_);
    const std::string stem = screens_ + name;

    static char utf8[pc::kScreenTextUtf8Size];
    const std::size_t length = pc::screenTextUtf8(text_, utf8, sizeof utf8);
    if (FILE* file = std::fopen((stem + ".txt").c_str(), "wb")) {
        const bool ok = std::fwrite(utf8, 1, length, file) == length;
        // fclose comes first in the test, so the file is closed even after a short write.
        if (std::fclose(file) != 0 || !ok) std::fprintf(stderr, "kvplay: cannot write %s.txt\n", stem.c_str());
    } else {
        std::fprintf(stderr, "kvplay: cannot write %s.txt: %s\n", stem.c_str(), std::strerror(errno));
    }
    if (pc::pngSupported() && !pc::writePngFile(image_, (stem + ".png").c_str()))
        std::fprintf(stderr, "kvplay: cannot write %s.png\n", stem.c_str());
}

}  // namespace kvplay
