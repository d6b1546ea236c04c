#include "platform/cp437.h"

// The code page is laid out sixteen to a line, as the charts show it: keep it so.
// clang-format off
namespace pc {
namespace {

// 32-126 are filled in as ASCII by the lookup, so those rows hold zero here.
constexpr char32_t kToUnicode[256] = {
    // 00-0F: blank, faces, suits, bullets, circles, signs, notes, sun
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 10-1F: triangles, arrows, marks
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 20-7F: ASCII (see cp437ToUnicode), then the house at 7F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2302,
    // 80-8F: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 90-9F: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // A0-AF: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // B0-BF: shades, box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // C0-CF: box drawing
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // D0-DF: box drawing, blocks
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // E0-EF: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // F0-FF: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■, no-break space
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters people type for a symbol the PC draws under another code point.
struct LookAlike {
    char32_t ch;
    std::uint8_t code;
};
constexpr LookAlike kLookAlikes[] = {
    {0x03B2, 0xE1},  // Greek beta, drawn like sharp s
    {0x03BC, 0xE6},  // Greek mu, same as the micro sign
    {0x2126, 0xEA},  // ohm sign, same as capital omega
    {0x2211, 0xE4},  // n-ary summation, same as capital sigma
    {0x2205, 0xED},  // empty set, the slashed circle
    {0x2208, 0xEE},  // element of, the epsilon
};

bool isAsciiPrintable(char32_t ch) { return ch >= 0x20 && ch <= 0x7E; }

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
    return isAsciiPrintable(code) ? static_cast<char32_t>(code) : kToUnicode[code];
}

int unicodeToCp437(char32_t ch) {
    if (isAsciiPrintable(ch)) return static_cast<int>(ch);
    if (ch < 0x20 || ch == 0x7F) return -1;
    // Called once per typed character: a straight scan is plenty.
    for (int code = 1; code < 256; ++code) {
        if (!isAsciiPrintable(static_cast<char32_t>(code)) && kToUnicode[code] == ch) return code;
    }
    for (const LookAlike& alike : kLookAlikes) {
        if (alike.ch == ch) return alike.code;
    }
    return -1;
}

std::size_t encodeUtf8(char32_t ch, char out[4]) {
    if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = 0xFFFD;
    auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
    if (ch < 0x80) {
        out[0] = byte(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = byte(0xC0 | (ch >> 6));
        out[1] = byte(0x80 | (ch & 0x3F));
        return 2;
    }
    if (ch < 0x10000) {
        out[0] = byte(0xE0 | (ch >> 12));
        out[1] = byte(0x80 | ((ch >> 6) & 0x3F));
        out[2] = byte(0x80 | (ch & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (ch >> 18));
    out[1] = byte(0x80 | ((ch >> 12) & 0x3F));
    out[2] = byte(0x80 | ((ch >> 6) & 0x3F));
    out[3] = byte(0x80 | (ch & 0x3F));
    return 4;
}

}  // namespace pc
// clang-format on
