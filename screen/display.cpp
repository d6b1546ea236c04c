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

// Keeps the low 16 bits as a signed number: 65535 becomes -1.
int word(int i) { return static_cast<std::int16_t>(tokenValue(i)); }

// Cuts the text at kFrameTextLimit. The move has to allow overlap, since for a frame part the
// source lies inside FrameBuffer itself.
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
        // Drops the opening quote and the last character: a four-character item "AB" gives 2
        // characters, and a lone quote gives an empty text.
        putText(item + 1, length >= 2 ? length - 2 : 0);
        return count;
    }
    if (item[0] == '[') {
        const int at = selectFramePart(item);
        putText(FrameBuffer + at, std::strlen(FrameBuffer + at));
        // Parts and whole frames write each character once; the count operand repeats only
        // literals and string variables.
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

// The length of the stretch of ordinary characters from `c`: up to the end,
// a line end or a highlight mark.
std::size_t ordinaryStretch(const char* c) {
    const char mark = settings.highlightMark;
    const char* end = c;
    while (*end != '\0' && *end != '\r' && *end != '\n' && *end != mark) ++end;
    return static_cast<std::size_t>(end - c);
}

void layOutAlongTheRow(int row, int column, std::uint8_t normal, std::uint8_t highlight, int count) {
    int lineRow = row;
    int offset = 0;
    std::uint8_t current = normal;
    for (const char* c = FrameBuffer; *c != '\0'; ++c) {
        if (*c == '\r') {
            ++lineRow;
            offset = 0;
        } else if (*c == '\n') {
            // line feeds move nothing
        } else if (*c == settings.highlightMark) {
            // The mark takes the place of the blank before or after the span.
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
            // Characters written once a cell go as one run of cells.
            const int length = static_cast<int>(ordinaryStretch(c));
            writeRun(lineRow, column + offset, reinterpret_cast<const std::uint8_t*>(c), length, current);
            offset += length;
            c += length - 1;
        } else {
            // Each written `count` times, overlapping the next.
            setCursor(lineRow, column + offset);
            ++offset;
            writeCells(static_cast<std::uint8_t>(*c), current, count);
        }
    }
}

// Copies overlap down the column as they do along the row. Carriage returns, line feeds and
// highlight marks have no special meaning here: each takes a cell like other characters.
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
        // Operand 5 serves twice: in colour it is the highlight's foreground, and it is also the
        // repeat count. With background 1 and foreground 7 the normal attribute is 1 * 16 + 7 =
        // 0x17.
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
