#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/journal_file.h"
#include "platform/png.h"
#include "platform/render.h"

namespace pc {
namespace {

constexpr char kFormFeed = '\f';
constexpr int kFirstPicture = 1;
constexpr int kLastPicture = 999;
constexpr std::size_t kPathSize = 4096 + 16;  // a printer path and "-NNN.png"

// Fixed working areas: print screen allocates nothing.
ScreenText theText;
RgbImage theImage;
char thePage[kScreenTextUtf8Size];  // every line at its longest, plus the form feed
int screensPrinted = 0;
int picturesPrinted = 0;

bool isBlank(char32_t ch) { return ch == U' ' || ch == 0x00A0; }

// The page of the screen's text; returns its length.
std::size_t pageOf(const ScreenText& text, char* out) {
    std::size_t length = 0;
    for (int row = 0; row < kTextRows; ++row) {
        int end = text.columns;
        while (end > 0 && isBlank(text.cells[row][end - 1])) --end;
        for (int column = 0; column < end; ++column) length += encodeUtf8(text.cells[row][column], out + length);
        out[length++] = '\n';
    }
    out[length++] = kFormFeed;
    return length;
}

// One line on standard error naming what failed.
void warn(const char* what, const char* path, int error) {
    char doing[64];
    std::snprintf(doing, sizeof doing, "print screen: %s", what);
    warnAboutFile(doing, path, std::strerror(error));
}

// Whether the printer, open as `handle`, is a journal: the run's own, or any
// file that starts as a journal does. A page appended to one would make it
// unreadable, and with it the session it keeps.
bool isAJournal(int handle, const char* printer) {
    struct stat info;
    if (::fstat(handle, &info) != 0) return false;
    if (isJournalFile(info)) return true;
    if (!S_ISREG(info.st_mode) || info.st_size < static_cast<off_t>(sizeof kJournalMagic)) return false;
    const int reader = ::open(printer, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) return false;
    struct stat same;
    char start[sizeof kJournalMagic] = {};
    const bool journal = ::fstat(reader, &same) == 0 && same.st_ino == info.st_ino && same.st_dev == info.st_dev &&
                         ::pread(reader, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) &&
                         std::memcmp(start, kJournalMagic, sizeof start) == 0;
    ::close(reader);
    return journal;
}

bool appendText(const char* printer) {
    const std::size_t length = pageOf(theText, thePage);
    OutputRefusal refusal = OutputRefusal::None;
    const int handle = openOutputStream("PRN", &refusal);
    if (handle < 0) {
        if (refusal == OutputRefusal::CannotOpen)
            warn("cannot open", printer, errno);
        else
            warnAboutFile("print screen: will not write", printer, refusalText(refusal));
        return false;
    }
    if (isAJournal(handle, printer)) {
        closeOutputStream(handle);
        warnAboutFile("print screen: will not write", printer, "a kvplay journal");
        return false;
    }
    const bool written = writeOutputStream(handle, thePage, length);
    const int error = errno;
    closeOutputStream(handle);
    if (!written) warn("cannot write", printer, error);
    return written;
}

// The printer path less its extension (a dot in its last component, not
// leading it), then "-NNN.png".
bool picturePath(const char* printer, int number, char* path, std::size_t size) {
    const char* slash = std::strrchr(printer, '/');
    const char* name = slash != nullptr ? slash + 1 : printer;
    const char* dot = std::strrchr(name, '.');
    const int stem = static_cast<int>(dot != nullptr && dot != name ? dot - printer : std::strlen(printer));
    const int written = std::snprintf(path, size, "%.*s-%03d.png", stem, printer, number);
    return written >= 0 && static_cast<std::size_t>(written) < size;
}

// Creates the first free picture file; returns its descriptor or -1.
int createPicture(const char* printer, char* path, std::size_t size) {
    for (int number = kFirstPicture; number <= kLastPicture; ++number) {
        if (!picturePath(printer, number, path, size)) break;
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            warn("cannot create", path, errno);
            return -1;
        }
    }
    warn("no free picture name beside", printer, EEXIST);
    return -1;
}

void writePicture(const char* printer) {
    char path[kPathSize];
    const int fd = createPicture(printer, path, sizeof path);
    if (fd < 0) return;
    renderRgb(theImage);
    errno = 0;
    const bool written = writePng(theImage, fd);
    const int error = errno != 0 ? errno : EIO;  // libpng's own failures leave no errno
    if (::close(fd) == 0 && written) {
        ++picturesPrinted;
        return;
    }
    ::unlink(path);
    warn("cannot write", path, error);
}

}  // namespace

void printScreen() {
    const char* printer = printerPath();
    if (printer[0] == '\0') return;
    renderText(theText);
    if (!appendText(printer)) return;  // one warning is enough when the printer is unusable
    ++screensPrinted;
    if (videoState().kind != VideoKind::Text && pngSupported()) writePicture(printer);
}

int printedScreens() { return screensPrinted; }
int printedPictures() { return picturesPrinted; }

}  // namespace pc
