// The three maps' palettes at fifteen brightness levels: attributes 0-7 take
// the night colours of the eight map colours, 8-15 the day colours.
#pragma once

#include <array>
#include <cstdint>

#include "core/pc.h"

namespace tellura::vgamap {

struct Rgb {
    int r = 0, g = 0, b = 0;   // 0..63 each
};

using PaletteRow = std::array<Rgb, 8>;

inline constexpr int MinBrightness = 1, MaxBrightness = 15;

// The night (day = false) or day row of map 1..3 at level 1..15.
PaletteRow paletteRow(int map, bool day, int level);

std::uint32_t colourValue(Rgb colour);   // R + 256 G + 65536 B

// Sets all 16 entries; a map or level outside the tables selects no row and
// leaves the palette as it was.
void setMapPalette(VgaScreen& vga, int map, int level);

void setBlackPalette(VgaScreen& vga);

}  // namespace tellura::vgamap
