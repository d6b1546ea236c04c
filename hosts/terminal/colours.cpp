#include "hosts/terminal/colours.h"

#include <cstdint>

#include "platform/render.h"

namespace kvplay {
namespace {

constexpr int kColourMask = 0x0F;
constexpr int kBright = 8;
constexpr int kDirectColours = 1 << 24;
constexpr int kPaletteColours = 256;
constexpr int kAnsiColours = 16;

// The adapter orders its colours blue, green, red; ANSI red, green, blue.
constexpr int kAnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Direct-colour terminfo entries take values below 8 for the ANSI colours, so
// black goes out as the darkest grey they can tell apart from those.
constexpr std::uint32_t kDirectBlack = 0x010101;
constexpr std::uint32_t kAnsiRange = 8;

// The fixed part of the 256-colour palette: a 6 x 6 x 6 cube from 16 on and a
// grey ramp of 24 from 232 on (the themable first 16 are left alone).
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreySteps = 24;
constexpr int kGreyFirst = 8, kGreyStep = 10;

int square(int v) { return v * v; }

int distance(std::uint32_t rgb, int r, int g, int b) {
    return square(static_cast<int>(rgb >> 16 & 0xFF) - r) + square(static_cast<int>(rgb >> 8 & 0xFF) - g) +
           square(static_cast<int>(rgb & 0xFF) - b);
}

int nearestPaletteColour(std::uint32_t rgb) {
    int best = kCubeStart, bestDistance = distance(rgb, 0, 0, 0);
    for (int i = 0; i < 6 * 6 * 6; ++i) {
        const int d = distance(rgb, kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]);
        if (d < bestDistance) best = kCubeStart + i, bestDistance = d;
    }
    for (int i = 0; i < kGreySteps; ++i) {
        const int level = kGreyFirst + kGreyStep * i;
        const int d = distance(rgb, level, level, level);
        if (d < bestDistance) best = kGreyStart + i, bestDistance = d;
    }
    return best;
}

}  // namespace

ColourDepth colourDepthOf(bool hasColours, int colours, bool directColour) {
    if (!hasColours || colours < 8) return ColourDepth::Monochrome;
    if (directColour || colours >= kDirectColours) return ColourDepth::Direct;
    if (colours >= kPaletteColours) return ColourDepth::Palette256;
    if (colours >= kAnsiColours) return ColourDepth::Ansi16;
    return ColourDepth::Ansi8;
}

TerminalColour terminalColour(int cga, ColourDepth depth) {
    cga &= kColourMask;
    const std::uint32_t rgb = pc::cgaColour(cga);
    const int ansi = kAnsiOfCga[cga & (kBright - 1)];
    switch (depth) {
        case ColourDepth::Direct: return {static_cast<int>(rgb < kAnsiRange ? kDirectBlack : rgb), false};
        case ColourDepth::Palette256: return {nearestPaletteColour(rgb), false};
        case ColourDepth::Ansi16: return {ansi + (cga & kBright), false};
        case ColourDepth::Ansi8:
        case ColourDepth::Monochrome: break;
    }
    return {ansi, (cga & kBright) != 0};
}

}  // namespace kvplay
