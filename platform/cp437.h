// The PC's character set as Unicode: what hosts put on a terminal or in a
// window for each character code, and back again for typed characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// The character shown for `code`. Codes 1-31 and 127 are their picture
// symbols (smileys, suits, arrows, house), never control characters; 0 is a
// plain space and 255 a no-break space, both blank like the font draws them.
char32_t cp437ToUnicode(std::uint8_t code);

// The code that shows `ch`, or -1 when the PC has none. ASCII 32-126 map to
// themselves; control characters give -1 (hosts treat them as keys). A few
// look-alikes commonly typed instead (Greek beta and mu, the ohm and n-ary
// sum signs, the empty set, element of) also find their code.
int unicodeToCp437(char32_t ch);

// `ch` as UTF-8 into `out`; returns the byte count, 1-4. Surrogates and values
// beyond U+10FFFF come out as U+FFFD.
std::size_t encodeUtf8(char32_t ch, char out[4]);

}  // namespace pc
