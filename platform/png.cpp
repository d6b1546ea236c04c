#include "platform/png.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstring>

#if KV_HAVE_PNG
#include <png.h>

#include "platform/io.h"

namespace pc {
namespace {

// libpng's and zlib's working memory: a bump area emptied before each picture.
// Deflate at the default settings needs about 260 KiB; the rest is libpng's
// rows and structures.
constexpr std::size_t kArenaBytes = 512 * 1024;
constexpr std::size_t kArenaAlignment = alignof(std::max_align_t);
alignas(std::max_align_t) unsigned char theArena[kArenaBytes];
std::size_t theArenaUsed = 0;

png_voidp arenaAllocate(png_structp, png_alloc_size_t size) {
    const std::size_t start = (theArenaUsed + kArenaAlignment - 1) & ~(kArenaAlignment - 1);
    if (start > kArenaBytes || size > kArenaBytes - start) return nullptr;  // libpng reports it
    theArenaUsed = start + size;
    return theArena + start;
}

void arenaFree(png_structp, png_voidp) {}

// Output goes through a fixed buffer to the descriptor.
struct Sink {
    int fd;
    std::size_t pending;
    std::uint8_t buffer[8192];
};

bool flushSink(Sink& sink) {
    const bool ok = writeAll(sink.fd, sink.buffer, sink.pending);
    sink.pending = 0;
    return ok;
}

void sinkWrite(png_structp png, png_bytep data, png_size_t length) {
    Sink& sink = *static_cast<Sink*>(png_get_io_ptr(png));
    while (length > 0) {
        const std::size_t room = sizeof sink.buffer - sink.pending;
        const std::size_t take = length < room ? length : room;
        std::memcpy(sink.buffer + sink.pending, data, take);
        sink.pending += take;
        data += take;
        length -= take;
        if (sink.pending == sizeof sink.buffer && !flushSink(sink)) png_error(png, "write failed");
    }
}

void sinkFlush(png_structp png) {
    if (!flushSink(*static_cast<Sink*>(png_get_io_ptr(png)))) png_error(png, "write failed");
}

// Errors end the picture quietly: the caller gets false and says what failed.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// Everything between the set-up and the tear-down, kept apart from setjmp's
// frame so no local of that frame changes after it.
void writeImage(png_structp png, png_infop info, const RgbImage& image) {
    png_set_IHDR(png, info, RgbImage::kWidth, RgbImage::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screens are large flat areas of a few colours: the fastest deflate with
    // the one "Sub" filter makes them about as small as the slow settings do,
    // in a fraction of the time (headless runs write one at every key wait).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < RgbImage::kHeight; ++y) {
        png_write_row(png, image.pixels + static_cast<std::size_t>(y) * RgbImage::kWidth * RgbImage::kChannels);
    }
    png_write_end(png, info);
}

Sink theSink;

}  // namespace

bool pngSupported() { return true; }

bool writePng(const RgbImage& image, int fd) {
    theArenaUsed = 0;
    theSink.fd = fd;
    theSink.pending = 0;
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning, nullptr,
                                                arenaAllocate, arenaFree);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &theSink, sinkWrite, sinkFlush);
    writeImage(png, info, image);
    png_destroy_write_struct(&png, &info);
    return flushSink(theSink);
}

}  // namespace pc

#else

namespace pc {

bool pngSupported() { return false; }
bool writePng(const RgbImage&, int) { return false; }

}  // namespace pc

#endif

namespace pc {

bool writePngFile(const RgbImage& image, const char* path) {
    if (!pngSupported()) return false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool written = writePng(image, fd);
    const bool closed = ::close(fd) == 0;
    if (written && closed) return true;
    const int error = errno;
    if (regular) ::unlink(path);  // a partial picture, never a device that was named
    errno = error;                // the caller may report why
    return false;
}

}  // namespace pc
