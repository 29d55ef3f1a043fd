/*
 * Works out the sixteen attribute colours of a map at one brightness level by interpolating
 * between a darkest and a brightest row. setMapPalette checks its arguments, builds a night and a
 * day row with paletteRow and packs each colour through colourValue for the screen.
 */
#include "vgamap/palettes.h"

namespace tellura::vgamap {

namespace {

// First and last row of each table; the levels between rise evenly, one
// step a level for most components (two for the grey of colour 7).
struct TableEnds {
    PaletteRow first, last;
};

// [map - 1][0 night, 1 day]
const TableEnds tables[3][2] = {
    {{{{{0, 0, 0}, {0, 0, 17}, {0, 5, 0}, {5, 7, 0}, {10, 5, 0}, {15, 0, 0}, {7, 0, 5}, {14, 14, 18}}},
      {{{0, 0, 0}, {0, 0, 31}, {0, 19, 0}, {19, 21, 0}, {24, 10, 0}, {29, 0, 0}, {21, 0, 8}, {42, 42, 46}}}},
     {{{{49, 49, 0}, {0, 6, 36}, {0, 14, 0}, {13, 15, 0}, {24, 16, 0}, {24, 0, 0}, {19, 0, 14}, {29, 29, 29}}},
      {{{63, 63, 0}, {0, 20, 45}, {0, 28, 0}, {27, 29, 0}, {38, 27, 0}, {38, 0, 0}, {33, 0, 28}, {43, 43, 43}}}}},
    {{{{{0, 0, 0}, {0, 0, 12}, {0, 6, 2}, {20, 8, 0}, {14, 6, 0}, {0, 5, 0}, {21, 14, 8}, {14, 14, 18}}},
      {{{0, 0, 0}, {0, 0, 26}, {0, 13, 9}, {34, 22, 0}, {28, 20, 0}, {0, 19, 0}, {35, 28, 22}, {42, 42, 46}}}},
     {{{{49, 49, 0}, {0, 6, 27}, {0, 8, 4}, {26, 12, 0}, {18, 8, 0}, {0, 8, 0}, {37, 22, 9}, {29, 29, 29}}},
      {{{63, 63, 0}, {0, 20, 41}, {0, 19, 15}, {40, 26, 0}, {32, 22, 0}, {0, 22, 0}, {51, 36, 23}, {43, 43, 43}}}}},
    {{{{{0, 0, 0}, {0, 0, 9}, {19, 2, 2}, {0, 7, 2}, {19, 8, 0}, {9, 3, 19}, {11, 9, 0}, {16, 16, 16}}},
      {{{0, 0, 0}, {0, 0, 30}, {40, 20, 23}, {0, 27, 20}, {43, 22, 0}, {30, 21, 40}, {32, 30, 0}, {35, 35, 35}}}},
     {{{{49, 49, 0}, {0, 0, 25}, {23, 5, 9}, {0, 10, 5}, {25, 8, 0}, {12, 6, 25}, {18, 20, 0}, {21, 21, 21}}},
      {{{63, 63, 0}, {0, 0, 49}, {42, 26, 30}, {0, 38, 26}, {43, 30, 0}, {40, 27, 44}, {40, 41, 0}, {41, 41, 41}}}}},
};

int between(int first, int last, int level) {
    int span = MaxBrightness - MinBrightness;
    int steps = level - MinBrightness;
    // Adding span before dividing by twice span rounds to the nearest step: from 5 to 10 at level
    // 8 it is 5 + (70 + 14) / 28 = 8. Levels 1 and 15 give first and last exactly. This needs last
    // not below first, as throughout the tables, because integer division truncates towards zero.
    return first + ((last - first) * steps * 2 + span) / (span * 2);   // rounded
}

bool inTables(int map, int level) {
    return map >= 1 && map <= 3 && level >= MinBrightness && level <= MaxBrightness;
}

}  // namespace

PaletteRow paletteRow(int map, bool day, int level) {
    // The index is not checked here, so map must be 1 to 3; setMapPalette tests it beforehand.
    const TableEnds& ends = tables[map - 1][day ? 1 : 0];
    PaletteRow row;
    for (int colour = 0; colour < 8; ++colour) {
        const Rgb& a = ends.first[colour];
        const Rgb& b = ends.last[colour];
        row[colour] = {between(a.r, b.r, level), between(a.g, b.g, level), between(a.b, b.b, level)};
    }
    return row;
}

std::uint32_t colourValue(Rgb colour) {
    return std::uint32_t(colour.r) + 256u * std::uint32_t(colour.g) + 65536u * std::uint32_t(colour.b);
}

void setMapPalette(VgaScreen& vga, int map, int level) {
    if (!inTables(map, level)) return;
    PaletteRow night = paletteRow(map, false, level);
    PaletteRow day = paletteRow(map, true, level);
    for (int colour = 0; colour < 8; ++colour) vga.setPalette(colour, colourValue(night[colour]));
    // Day colours sit 8 above their night partners, so bit 3, which the shading image carries on
    // its day side, is the difference between colour 3 and colour 11.
    for (int colour = 0; colour < 8; ++colour) vga.setPalette(8 + colour, colourValue(day[colour]));
}

// Changes only the palette: pixels drawn meanwhile stay on the screen and appear once
// setMapPalette loads colours.
void setBlackPalette(VgaScreen& vga) {
    for (int attribute = 0; attribute < 16; ++attribute) vga.setPalette(attribute, 0);
}

}  // namespace tellura::vgamap
