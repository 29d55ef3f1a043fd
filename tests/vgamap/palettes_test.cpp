/*
 * These tests check the colour tables of the three maps and their loading into the screen's
 * palette. The rows for the lowest and highest brightness are compared exactly; the levels between
 * are only held to small rising steps, so together they catch a wrong number at the ends or a jump
 * in the middle. The last test reads the palette back from the screen.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "vgamap/palettes.h"

namespace tellura::vgamap {
namespace {

using vgamaptest::MapTest;

// Writes a row as one string, so that a mismatch prints all eight colours. A blank follows each
// triple, also the last, and the expected strings end in one too.
std::string text(const PaletteRow& row) {
    std::string s;
    for (const Rgb& c : row) s += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " ";
    return s;
}

TEST(Palettes, TellingRowsAreExact) {
    struct Case {
        int map;
        bool day;
        int level;
        const char* triples;
    } cases[] = {
        {1, false, 1, "0,0,0 0,0,17 0,5,0 5,7,0 10,5,0 15,0,0 7,0,5 14,14,18 "},
        {1, false, 15, "0,0,0 0,0,31 0,19,0 19,21,0 24,10,0 29,0,0 21,0,8 42,42,46 "},
        {1, true, 1, "49,49,0 0,6,36 0,14,0 13,15,0 24,16,0 24,0,0 19,0,14 29,29,29 "},
        {1, true, 15, "63,63,0 0,20,45 0,28,0 27,29,0 38,27,0 38,0,0 33,0,28 43,43,43 "},
        {2, false, 1, "0,0,0 0,0,12 0,6,2 20,8,0 14,6,0 0,5,0 21,14,8 14,14,18 "},
        {2, false, 15, "0,0,0 0,0,26 0,13,9 34,22,0 28,20,0 0,19,0 35,28,22 42,42,46 "},
        {2, true, 1, "49,49,0 0,6,27 0,8,4 26,12,0 18,8,0 0,8,0 37,22,9 29,29,29 "},
        {2, true, 15, "63,63,0 0,20,41 0,19,15 40,26,0 32,22,0 0,22,0 51,36,23 43,43,43 "},
        {3, false, 1, "0,0,0 0,0,9 19,2,2 0,7,2 19,8,0 9,3,19 11,9,0 16,16,16 "},
        {3, false, 15, "0,0,0 0,0,30 40,20,23 0,27,20 43,22,0 30,21,40 32,30,0 35,35,35 "},
        {3, true, 1, "49,49,0 0,0,25 23,5,9 0,10,5 25,8,0 12,6,25 18,20,0 21,21,21 "},
        {3, true, 15, "63,63,0 0,0,49 42,26,30 0,38,26 43,30,0 40,27,44 40,41,0 41,41,41 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(paletteRow(c.map, c.day, c.level)), c.triples)
            << "map " << c.map << (c.day ? " day " : " night ") << c.level;
}

TEST(Palettes, LevelsBetweenRiseInSmallSteps) {
    for (int map = 1; map <= 3; ++map)
        for (bool day : {false, true})
            for (int level = 2; level <= 15; ++level) {
                PaletteRow lower = paletteRow(map, day, level - 1), upper = paletteRow(map, day, level);
                for (int colour = 0; colour < 8; ++colour) {
                    for (auto part : {&Rgb::r, &Rgb::g, &Rgb::b}) {
                        // No part may fall or rise by more than 2 from one level to the next. On
                        // map 3 by night the red of colour 2 goes from 19 to 40, 21 in 14 steps,
                        // so some steps have to be 2.
                        int step = upper[colour].*part - lower[colour].*part;
                        EXPECT_GE(step, 0) << map << " " << day << " " << level << " " << colour;
                        EXPECT_LE(step, 2) << map << " " << day << " " << level << " " << colour;
                    }
                }
            }
}

TEST_F(MapTest, PaletteSetsNightThenDayColours) {
    setMapPalette(vga(), 1, 15);
    // A palette value is red + 256 x green + 65536 x blue. Attributes 0 to 7 take the night row
    // and 8 to 15 the day row.
    EXPECT_EQ(vga().palette(8), 63u + 256u * 63u);        // day colour 0: yellow
    EXPECT_EQ(vga().palette(0), 0u);                      // night colour 0: black
    EXPECT_EQ(vga().palette(1), 31u * 65536u);            // night sea
    EXPECT_EQ(vga().palette(15), 43u + 256u * 43u + 65536u * 43u);

    // A level or map outside the tables selects no row.
    for (auto [map, level] : {std::pair{1, 0}, {1, 16}, {0, 8}, {4, 8}}) {
        setMapPalette(vga(), map, level);
        // The yellow of map 1 at level 15 must still be there, so a refused call leaves the
        // palette as it was.
        EXPECT_EQ(vga().palette(8), 63u + 256u * 63u) << map << " " << level;
    }
    setBlackPalette(vga());
    // The palette held colours until now, so zeros in all 16 entries come from this call.
    for (int a = 0; a < 16; ++a) EXPECT_EQ(vga().palette(a), 0u);
}

}  // namespace
}  // namespace tellura::vgamap
