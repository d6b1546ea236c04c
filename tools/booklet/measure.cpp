#include "tools/booklet/measure.h"

#include <cstdint>

namespace booklet {
namespace {

constexpr double kUnitsPerEm = 1000;
// Estimates run this much wider than the metrics: kerning and rounding then
// only ever shorten the printed line.
constexpr double kSafety = 1.03;
constexpr double kBoldWidening = 1.07;
constexpr double kMonoWidth = 610;      // Courier metrics are 600
constexpr double kUnknownWidth = 1000;  // a character we have no width for: an em

// Times-Roman advance widths of the printable ASCII characters, 32 to 126.
constexpr std::uint16_t kAsciiWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,  // ' ' to '/'
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,  // '0' to '?'
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,  // '@' to 'O'
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,  // 'P' to '_'
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,  // '`' to 'o'
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,       // 'p' to '~'
};

struct Wide {
    char32_t code;
    std::uint16_t width;
};
// The characters of the PC's set that a stem or a figure is likely to hold.
constexpr Wide kOtherWidths[] = {
    {0xA0, 250},   {0xA3, 500},   {0xB0, 400},    {0xB1, 549},    {0xB2, 300},   {0xB3, 300},   {0xB7, 250},
    {0xBC, 750},   {0xBD, 750},   {0xD7, 564},    {0xF7, 549},    {0x3C0, 505},  {0x221A, 549}, {0x221E, 713},
    {0x2264, 549}, {0x2265, 549}, {0x2190, 1000}, {0x2192, 1000}, {0x2212, 564}, {0x2013, 500}, {0x2014, 1000},
};

// Accented Latin letters are as wide as their letter: the accent sits above it.
char32_t baseLetter(char32_t c) {
    if ((c >= 0xE0 && c <= 0xE5) || c == 0xAA) return 'a';
    if ((c >= 0xE8 && c <= 0xEB)) return 'e';
    if (c >= 0xEC && c <= 0xEF) return 'i';
    if ((c >= 0xF2 && c <= 0xF6) || c == 0xBA) return 'o';
    if (c >= 0xF9 && c <= 0xFC) return 'u';
    if (c == 0xE7) return 'c';
    if (c == 0xF1) return 'n';
    if (c == 0xFF) return 'y';
    if (c >= 0xC0 && c <= 0xC5) return 'A';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c == 0xC7) return 'C';
    if (c == 0xD1) return 'N';
    if (c >= 0xD2 && c <= 0xD6) return 'O';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    return c;
}

double serifUnits(char32_t c) {
    c = baseLetter(c);
    if (c >= 32 && c <= 126) return kAsciiWidths[c - 32];
    for (const Wide& w : kOtherWidths)
        if (w.code == c) return w.width;
    return kUnknownWidth;
}

// Decodes one code point at `i` and moves past it; bad bytes count as one character each.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(s[i++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    while (more-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}

double unitsOf(char32_t c, Face face) {
    if (face == Face::Mono) return kMonoWidth;
    const double units = serifUnits(c);
    return face == Face::SerifBold ? units * kBoldWidening : units;
}

// The words of a text, split at ordinary blanks (runs of them count as one, as in HTML).
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> list;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) list.push_back(text.substr(start, i - start));
    }
    return list;
}

}  // namespace

std::size_t codePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        nextCodePoint(utf8, i);
        ++n;
    }
    return n;
}

double textWidth(std::string_view utf8, Font font) {
    double units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += unitsOf(nextCodePoint(utf8, i), font.face);
    return units * font.size / kUnitsPerEm * kSafety;
}

std::vector<std::string> wrapText(std::string_view text, Font font, double firstWidth, double width) {
    std::vector<std::string> lines;
    std::string line;
    const double blank = textWidth(" ", font);
    double used = 0;
    auto room = [&] { return lines.empty() ? firstWidth : width; };
    auto finish = [&] {
        lines.push_back(line);
        line.clear();
        used = 0;
    };
    for (std::string_view word : words(text)) {
        const double w = textWidth(word, font);
        if (!line.empty() && used + blank + w <= room()) {
            line += ' ';
            line += word;
            used += blank + w;
            continue;
        }
        if (!line.empty()) finish();
        if (w <= room()) {
            line = std::string(word);
            used = w;
            continue;
        }
        // A word wider than the line: broken where the line runs out.
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t start = i;
            const double cw = unitsOf(nextCodePoint(word, i), font.face) * font.size / kUnitsPerEm * kSafety;
            if (!line.empty() && used + cw > room()) finish();
            line += std::string(word.substr(start, i - start));
            used += cw;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

int lineCount(std::string_view text, Font font, double firstWidth, double width) {
    return static_cast<int>(wrapText(text, font, firstWidth, width).size());
}

int monoLineCount(std::string_view text, Font font, double width) {
    const double perCharacter = kMonoWidth * font.size / kUnitsPerEm * kSafety;
    const auto fit = static_cast<std::size_t>(width / perCharacter);
    const std::size_t n = codePoints(text);
    if (n == 0 || fit == 0) return 1;
    return static_cast<int>((n + fit - 1) / fit);
}

}  // namespace booklet
