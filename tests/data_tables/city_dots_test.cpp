// The city dots of the VGA map and the city table they mark.
#include <gtest/gtest.h>

#include <cstdlib>

#include "vgamap/city_dots.h"
#include "vgamap/city_table.h"

namespace tellura {
namespace {

// Holds the VGA map's dots against the city table from both sides: fixed pairs pin the order at
// the start of each dot group, position matching finds any dot or city without a counterpart, and
// a pairwise check rules out shared pixels. The matching needs both lists in one column range,
// which dotColumn supplies.
TEST(CityDots, FirstPairsOfBothGroups) {
    struct Case { std::size_t index; int x, y; };
    const Case cases[] = {
        {0, 274, 218}, {1, 272, 226}, {2, 275, 222}, {3, 173, 150}, {4, 176, 136},
        {cityDotsFirstGroupSize + 0, 331, 140}, {cityDotsFirstGroupSize + 1, 422, 153},
        {cityDotsFirstGroupSize + 2, 504, 161},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cityDots[c.index].x, c.x) << c.index;
        EXPECT_EQ(cityDots[c.index].y, c.y) << c.index;
    }
}

// Table columns below 125 have their dots one map turn, 576 pixels, further right: column 72
// becomes 648, while 125 stays 125.
int dotColumn(const CityTableEntry& e) { return e.column < 125 ? e.column + 576 : e.column; }

bool near(const CityDot& d, const CityTableEntry& e) {
    return std::abs(d.x - dotColumn(e)) <= 1 && std::abs(d.y - e.row) <= 1;
}

// One dot may serve several entries, since each side only asks for some partner within a pixel.
TEST(CityDots, EveryDotMarksACityAndEveryCityHasADot) {
    for (const CityDot& d : cityDots) {
        EXPECT_GE(d.x, 125);
        EXPECT_LE(d.x, 700);
        bool marks = false;
        for (const CityTableEntry& e : cityTable) marks = marks || near(d, e);
        EXPECT_TRUE(marks) << d.x << "," << d.y;
    }
    for (const CityTableEntry& e : cityTable) {
        bool marked = false;
        for (const CityDot& d : cityDots) marked = marked || near(d, e);
        EXPECT_TRUE(marked) << e.name;
    }
}

TEST(CityDots, NoTwoDotsOnOnePixel) {
    for (std::size_t i = 0; i < cityDots.size(); ++i)
        for (std::size_t j = i + 1; j < cityDots.size(); ++j)
            EXPECT_FALSE(cityDots[i].x == cityDots[j].x && cityDots[i].y == cityDots[j].y) << i << " " << j;
}

}  // namespace
}  // namespace tellura
