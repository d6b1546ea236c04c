#include "screen/display.h"

#include <cstdint>
#include <cstring>

#include "engine/numbers.h"
#include "engine/settings.h"
#include "engine/symbols.h"
#include "engine/tokens.h"
#include "frames/frames.h"
#include "screen/text_screen.h"

namespace kv {
namespace {

constexpr std::uint8_t kReverseVideo = 0x70;
constexpr std::uint8_t kMonochrome = 0x07;

// A closing mark directly before one of these leaves no blank after the span.
bool closesWithoutBlank(char next) { return next != '\0' && std::strchr(")*+,-.:;<=>?", next) != nullptr; }

int word(int i) { return static_cast<std::int16_t>(tokenValue(i)); }

void putText(const char* text, std::size_t length) {
    if (length > kFrameTextLimit) length = kFrameTextLimit;
    std::memmove(FrameBuffer, text, length);
    FrameBuffer[length] = '\0';
}

// Puts the item's text into the FrameBuffer; returns the count to write each
// character with, or -1 when there is nothing to show.
int loadItem(const char* item, int count) {
    if (item[0] == '"') {
        const std::size_t length = std::strlen(item);
        putText(item + 1, length >= 2 ? length - 2 : 0);
        return count;
    }
    if (item[0] == '[') {
        const int at = selectFramePart(item);
        putText(FrameBuffer + at, std::strlen(FrameBuffer + at));
        return 1;
    }
    if (!startsNumber(item[0])) {
        const int index = findSymbol(item);
        if (isString(index)) {
            const char* text = stringText(index);
            putText(text, std::strlen(text));
            return count;
        }
        if (!isNumeric(index)) return -1;  // the lookup has reported it
        readFrame(numericValue(index));
        return 1;
    }
    readFrame(convertNumber16(item));
    return 1;
}

// The characters of one line in one attribute, written as a run when the
// line ends or the attribute changes.
class Run {
  public:
    void add(int row, int column, char c, std::uint8_t attribute) {
        if (length_ > 0 && (row != row_ || attribute != attribute_ || column != column_ + length_)) flush();
        if (length_ == 0) row_ = row, column_ = column, attribute_ = attribute;
        characters_[length_++] = static_cast<std::uint8_t>(c);
    }
    void flush() {
        if (length_ > 0) writeRun(row_, column_, characters_, length_, attribute_);
        length_ = 0;
    }

  private:
    std::uint8_t characters_[kFrameTextLimit];
    int length_ = 0, row_ = 0, column_ = 0;
    std::uint8_t attribute_ = 0;
};

void layOutAlongTheRow(int row, int column, std::uint8_t normal, std::uint8_t highlight, int count) {
    int lineRow = row;
    int offset = 0;
    std::uint8_t current = normal;
    // A character written once per cell goes into a run; one written `count`
    // times is written cell by cell, each overlapping the next.
    Run run;
    for (const char* c = FrameBuffer; *c != '\0'; ++c) {
        if (*c == '\r') {
            ++lineRow;
            offset = 0;
        } else if (*c == '\n') {
            // line feeds move nothing
        } else if (*c == settings.highlightMark) {
            // The mark takes the place of the blank before or after the span.
            run.flush();
            setCursor(lineRow, column + offset);
            if (current == normal) {
                writeCells(' ', normal, 1);
                ++offset;
                current = highlight;
            } else {
                current = normal;
                if (!closesWithoutBlank(c[1])) {
                    writeCells(' ', normal, 1);
                    ++offset;
                }
            }
        } else if (count == 1) {
            run.add(lineRow, column + offset, *c, current);
            ++offset;
        } else {
            setCursor(lineRow, column + offset);
            ++offset;
            writeCells(static_cast<std::uint8_t>(*c), current, count);
        }
    }
    run.flush();
}

void layOutDownTheColumn(int row, int column, std::uint8_t normal, int count) {
    for (int i = 0; FrameBuffer[i] != '\0'; ++i) {
        for (int j = 0; j < count; ++j) {
            setCursor(row + i + j, column);
            writeCells(static_cast<std::uint8_t>(FrameBuffer[i]), normal, 1);
        }
    }
}

}  // namespace

void DISPLY(const char* operands) {
    setOperands(operands);
    const int row = word(0), column = word(1), count = word(5);
    std::uint8_t normal, highlight;
    if (settings.displayType == 'C') {
        normal = static_cast<std::uint8_t>(word(3) * 16 + word(2));
        highlight = static_cast<std::uint8_t>(word(3) * 16 + count);
    } else {
        normal = tokenPresent(7) ? kReverseVideo : kMonochrome;
        highlight = kReverseVideo;
    }
    const int each = loadItem(tokenText(6), count);
    if (each < 0) return;
    if (tokenText(4)[0] == 'H')
        layOutAlongTheRow(row, column, normal, highlight, each);
    else
        layOutDownTheColumn(row, column, normal, each);
}

}  // namespace kv
