/*
 * Turns an RGB picture of the PC screen into the bytes that make a terminal show it, as sixels or
 * as a PNG sent through the picture protocol. The answers to the queries decide which of the two
 * is used. The sixel path works in pixels: one layout, computed from the cell size, gives both the
 * cell rows that changed text rows touch and the scaling and bars used when those rows are
 * painted. The protocol path gives only a size in cells and leaves the scaling to the terminal.
 * Both append to a string the caller owns and write nothing to the terminal themselves.
 */
#include "hosts/terminal/pictures.h"

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/png.h"
#include "platform/video.h"

namespace kvplay {
namespace {

constexpr int kColours = 16;
constexpr int kSixelRows = 6;       // a sixel is six pixels one above the other
constexpr char kSixelZero = '?';    // the sixel with no pixel set
constexpr int kShortestRepeat = 4;  // from here on "!n" is shorter than the sixels
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kDotRows = pc::kTextRows * pc::kCellDots;  // 200
constexpr int kShapeWide = 4, kShapeHigh = 3;            // a PC monitor's picture
constexpr std::size_t kProtocolChunk = 4096;             // the picture protocol's largest piece of data

// The adapter colour of each picture colour; the picture holds only those.
int colourIndexOf(const std::uint8_t* rgb) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
    for (int colour = 0; colour < kColours; ++colour)
        if (pc::cgaColour(colour) == value) return colour;
    return kColours - 1;
}

// Three equal sixels are written out as they are; four become "!4" and the sixel, three characters
// instead of four.
void appendRun(std::string& out, char sixel, int count) {
    if (count >= kShortestRepeat) {
        char repeat[16];
        std::snprintf(repeat, sizeof repeat, "!%d", count);
        out += repeat;
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters, and a short last group is padded: the single byte 77 gives
// "TQ==". Padding ends the data, so a picture has to be encoded in one call and cut into pieces
// afterwards.
void appendBase64(std::string& out, const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; i += 3) {
        const unsigned a = bytes[i], b = i + 1 < count ? bytes[i + 1] : 0, c = i + 2 < count ? bytes[i + 2] : 0;
        out += kBase64[a >> 2];
        out += kBase64[((a & 3) << 4) | (b >> 4)];
        out += i + 1 < count ? kBase64[((b & 15) << 2) | (c >> 6)] : '=';
        out += i + 2 < count ? kBase64[c & 63] : '=';
    }
}

}  // namespace

// The protocol wins when both would work. It needs no cell size, because its pictures are placed
// by columns and rows; sixels are laid out in pixels and can't be used without one.
PictureAbilities choosePictures(bool sixel, bool protocolOk, int cellWidth, int cellHeight, bool havePng) {
    PictureAbilities abilities;
    abilities.cellWidth = cellWidth;
    abilities.cellHeight = cellHeight;
    if (protocolOk && havePng)
        abilities.protocol = PictureProtocol::Kitty;
    else if (sixel && cellWidth > 0 && cellHeight > 0)
        abilities.protocol = PictureProtocol::Sixel;
    return abilities;
}

// KeyDecoder reads the answers as GraphicsAnswer, CellSize and DeviceAttributes. With a terminal
// that answers in order, the device attributes come last, after any answer to the other two.
const char* pictureQueries() {
    // A picture of one pixel (three bytes of RGB) to be checked, not kept; the
    // size of a cell in pixels; the device attributes.
    return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
           "\x1b[16t"
           "\x1b[c";
}

// Cells of 10 by 20 give an area of 800 by 500; 2400 exceeds 2000, so the height limits: the
// picture is 666 by 500 with x = 67. Cells of 8 by 20 give 640 by 500 and a picture of 640 by 480
// with y = 10.
SixelLayout sixelLayout(int cellWidth, int cellHeight) {
    SixelLayout layout;
    layout.cellWidth = cellWidth;
    layout.cellHeight = cellHeight;
    layout.width = kScreenColumns * cellWidth;
    layout.height = kScreenRows * cellHeight;
    // The widest 4:3 picture that fits.
    if (static_cast<long>(layout.width) * kShapeHigh > static_cast<long>(layout.height) * kShapeWide) {
        layout.pictureHeight = layout.height;
        layout.pictureWidth = layout.height * kShapeWide / kShapeHigh;
    } else {
        layout.pictureWidth = layout.width;
        layout.pictureHeight = layout.width * kShapeHigh / kShapeWide;
    }
    layout.x = (layout.width - layout.pictureWidth) / 2;
    layout.y = (layout.height - layout.pictureHeight) / 2;
    return layout;
}

// Both rows are inclusive. The top is rounded down and the bottom up, so a cell the rows only
// partly touch is counted too. With cells 20 high, y = 10 and a picture 480 high, the last row
// ends at pixel 490, and the end cell is 509 / 20 = 25. Without a layout, cells stays 0 and
// appendSixel then writes nothing.
void cellRowsShowing(const SixelLayout& layout, int firstRow, int lastRow, int& firstCell, int& cells) {
    firstCell = cells = 0;
    if (layout.cellHeight <= 0 || layout.pictureHeight <= 0) return;
    const long top = layout.y + static_cast<long>(firstRow) * pc::kCellDots * layout.pictureHeight / kDotRows;
    const long bottom =
        layout.y + (static_cast<long>(lastRow + 1) * pc::kCellDots * layout.pictureHeight + kDotRows - 1) / kDotRows;
    firstCell = static_cast<int>(top / layout.cellHeight);
    const int endCell = static_cast<int>((bottom + layout.cellHeight - 1) / layout.cellHeight);
    cells = std::min(endCell, kScreenRows) - firstCell;
}

void appendSixel(std::string& out, const pc::RgbImage& image, const SixelLayout& layout, int firstCell, int cells) {
    const int width = layout.width;
    const int height = cells * layout.cellHeight;
    if (width <= 0 || height <= 0 || layout.pictureWidth <= 0 || layout.pictureHeight <= 0) return;
    // Which picture column each pixel shows, -1 in the bars.
    std::vector<int> sourceColumn(static_cast<std::size_t>(width), -1);
    for (int x = layout.x; x < layout.x + layout.pictureWidth; ++x)
        sourceColumn[x] = (x - layout.x) * pc::RgbImage::kWidth / layout.pictureWidth;
    const int top = firstCell * layout.cellHeight;

    char header[64];
    // Pixels the picture sets no colour for keep theirs (there are none: every
    // pixel gets one); square pixels; the size, so the terminal can make room.
    std::snprintf(header, sizeof header, "\x1bP0;1;0q\"1;1;%d;%d", width, height);
    out += header;
    for (int colour = 0; colour < kColours; ++colour) {
        // Sixel colours are given in percent, rounded down here: a component of 170 becomes 66.
        const std::uint32_t rgb = pc::cgaColour(colour);
        char entry[32];
        std::snprintf(entry, sizeof entry, "#%d;2;%d;%d;%d", colour, static_cast<int>((rgb >> 16) * 100 / 255),
                      static_cast<int>(((rgb >> 8) & 0xFF) * 100 / 255), static_cast<int>((rgb & 0xFF) * 100 / 255));
        out += entry;
    }
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(width) * kSixelRows);
    for (int band = 0; band < height; band += kSixelRows) {
        // Cell rows need not be a multiple of six pixels: one row of 20 has bands at 0, 6, 12 and
        // 18, the last with two rows. The buffer's other rows then still hold the band before, so
        // the loops below must stop at bandRows.
        const int bandRows = std::min(kSixelRows, height - band);
        bool present[kColours] = {};
        for (int r = 0; r < bandRows; ++r) {
            std::uint8_t* row = colours.data() + static_cast<std::size_t>(r) * width;
            const int y = top + band + r - layout.y;  // in the picture
            if (y < 0 || y >= layout.pictureHeight) {
                // Bars are painted in colour 0, which must be marked present or the pass below
                // would skip it.
                std::fill(row, row + width, std::uint8_t{0});  // a bar above or below
                present[0] = true;
                continue;
            }
            const int dotY = y * pc::RgbImage::kHeight / layout.pictureHeight;
            const std::uint8_t* line =
                image.pixels + static_cast<std::size_t>(dotY) * pc::RgbImage::kWidth * pc::RgbImage::kChannels;
            // Neighbouring pixels often show the same source column, so the colour search runs
            // only when that column changes.
            int lastSource = -1, lastColour = 0;
            for (int x = 0; x < width; ++x) {
                if (sourceColumn[x] < 0) {
                    lastSource = -1;
                    lastColour = 0;
                } else if (sourceColumn[x] != lastSource) {
                    lastSource = sourceColumn[x];
                    lastColour = colourIndexOf(line + lastSource * pc::RgbImage::kChannels);
                }
                row[x] = static_cast<std::uint8_t>(lastColour);
                present[lastColour] = true;
            }
        }
        bool first = true;
        for (int colour = 0; colour < kColours; ++colour) {
            if (!present[colour]) continue;
            if (!first) out += '$';  // back to the band's start for the next colour
            first = false;
            char select[8];
            std::snprintf(select, sizeof select, "#%d", colour);
            out += select;
            // No sixel is 0, so the first pixel always starts a new run.
            char run = 0;
            int count = 0;
            for (int x = 0; x < width; ++x) {
                // The top pixel is the lowest bit: rows 0 and 2 give 5, and '?' + 5 is 'D'.
                int bits = 0;
                for (int r = 0; r < bandRows; ++r)
                    if (colours[static_cast<std::size_t>(r) * width + x] == colour) bits |= 1 << r;
                const char sixel = static_cast<char>(kSixelZero + bits);
                if (sixel == run) {
                    ++count;
                    continue;
                }
                if (count > 0) appendRun(out, run, count);
                run = sixel;
                count = 1;
            }
            if (run != kSixelZero) appendRun(out, run, count);  // nothing to paint at the end of the row
        }
        out += '-';
    }
    out += "\x1b\\";
}

// The PNG writer needs a descriptor, so the file lives in memory. Nothing is appended to out until
// the whole PNG has been read back, so a failure leaves out unchanged.
bool appendProtocolPicture(std::string& out, const pc::RgbImage& image, int columns, int rows) {
    const int fd = ::memfd_create("kvplay-picture", MFD_CLOEXEC);
    if (fd < 0) return false;
    bool ok = pc::writePng(image, fd);
    const off_t size = ok ? ::lseek(fd, 0, SEEK_END) : -1;
    std::vector<unsigned char> png(size > 0 ? static_cast<std::size_t>(size) : 0);
    ok = size > 0 && ::pread(fd, png.data(), png.size(), 0) == size;
    ::close(fd);
    if (!ok) return false;
    std::string data;
    appendBase64(data, png.data(), png.size());
    char header[96];
    // Picture 1 in its placement 1, replacing what they showed; the cursor
    // stays; no answers.
    std::snprintf(header, sizeof header, "\x1b_Ga=T,f=100,i=1,p=1,q=2,C=1,c=%d,r=%d,m=", columns, rows);
    // 10000 characters go as 4096, 4096 and 1808, marked 1, 1 and 0, where 1 means more follows.
    // The piece size is a multiple of four, so no base64 group is split.
    for (std::size_t at = 0; at < data.size(); at += kProtocolChunk) {
        const bool last = at + kProtocolChunk >= data.size();
        out += at == 0 ? header : "\x1b_Gm=";
        out += last ? "0;" : "1;";
        out.append(data, at, kProtocolChunk);
        out += "\x1b\\";
    }
    return true;
}

const char* protocolPictureRemoval() { return "\x1b_Ga=d,d=I,i=1,q=2\x1b\\"; }

}  // namespace kvplay
