/*
 * Draws the Moon and Sun figures on the headless CGA screen and checks them pixel by pixel. The
 * Moon test pairs ages with centre columns and compares the area read back as text with a picture.
 * The Sun test probes single pixels instead. Both end by counting colour 3 outside the figure, so
 * each case needs a machine of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cga_fixture.h"
#include "cgamap/figures.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::countColour;
using testing::pixelsOf;

TEST(Figures, MoonGlyphFollowsTheAgeThresholds) {
    using Rows = std::array<const char*, 6>;
    const Rows newMoon{".####..", "#....#.", "#....#.", "#....#.", "#....#.", ".####.."};
    const Rows waxingCrescent{"...##..", "....##.", ".....#.", ".....#.", "....##.", "...##.."};
    const Rows waningCrescent{"..##...", ".##....", ".#.....", ".#.....", ".##....", "..##..."};
    const Rows full{"..####.", ".######", ".######", ".######", ".######", "..####."};
    const Rows firstQuarter{"...##..", "...###.", "...###.", "...###.", "...###.", "...##.."};
    const Rows lastQuarter{"..##...", ".###...", ".###...", ".###...", ".###...", "..##..."};
    const Rows gibbous{"..###..", ".#####.", ".#####.", ".#####.", ".#####.", "..###.."};
    // Neighbouring ages pin the limits: 1.0 is still new but 1.01 a crescent, 28.5 still a
    // crescent but 28.51 new again. Ages 11 and 18 share one gibbous shape, lit alike on both
    // sides.
    const struct {
        float age;
        const Rows& rows;
    } cases[] = {
        {0.0f, newMoon},           {1.0f, newMoon},         {1.01f, waxingCrescent},
        {5.5f, waxingCrescent},    {7.0f, firstQuarter},    {11.0f, gibbous},
        {14.0f, full},             {18.0f, gibbous},        {22.0f, lastQuarter},
        {28.5f, waningCrescent},   {28.51f, newMoon},
    };
    // A Moon hour can put the figure on a half pixel: the shape stays whole
    // around the pixel its centre rounds to.
    const struct {
        // Halves go to the even column, so 100.5 falls back to 100 while 101.5 goes up to 102.
        float x;
        int column;
    } centres[] = {{100, 100}, {100.5f, 100}, {101.5f, 102}, {100.3f, 100}};
    for (const auto& c : cases)
        for (const auto& centre : centres) {
            CgaPc machine;
            moonPhaseGlyph(machine.cga, centre.x, 100, c.age);
            std::string expected;
            for (const char* row : c.rows) expected += std::string(row) + "\n";
            // The window is seven columns by six rows; with the centre at row 100 it takes two
            // rows above and three below.
            const int left = centre.column - 3, right = centre.column + 3;
            std::string got = pixelsOf(machine.cga, left, 98, right, 103);
            // Only colour 3 becomes '#'. A pixel of another colour keeps its digit and so fails
            // the comparison.
            for (char& p : got) if (p == '3') p = '#';
            EXPECT_EQ(got, expected) << "age " << c.age << " at " << centre.x;
            // Equal counts for the whole screen and the window mean that no colour 3 was drawn
            // outside it.
            EXPECT_EQ(countColour(machine.cga, 3), countColour(machine.cga, 3, left, 98, right, 103));
        }
}

TEST(Figures, SunIsAFilledDiscWithEightRayTips) {
    // The Sun's column is a time of day and may fall on a half pixel.
    const struct {
        float x;
        int column;
    } centres[] = {{50, 50}, {50.5f, 50}, {51.5f, 52}};
    for (const auto& centre : centres) {
        SCOPED_TRACE(centre.x);
        CgaPc machine;
        sunFigure(machine.cga, centre.x, 50);
        const int x = centre.column;
        // Four tips lie 4 pixels out along the axes, four 3 pixels out along the diagonals.
        const int tips[8][2] = {{x - 4, 50}, {x + 4, 50}, {x, 46},     {x, 54},
                                {x + 3, 53}, {x + 3, 47}, {x - 3, 53}, {x - 3, 47}};
        for (const auto& tip : tips) EXPECT_EQ(machine.cga.pixel(tip[0], tip[1]), 3) << tip[0];
        // The disc is solid and nothing lies between it and the tips.
        for (int d = -1; d <= 1; ++d) {
            EXPECT_EQ(machine.cga.pixel(x + d, 50), 3);
            EXPECT_EQ(machine.cga.pixel(x, 50 + d), 3);
        }
        EXPECT_EQ(countColour(machine.cga, 3, 0, 0, 319, 44), 0);
        EXPECT_EQ(countColour(machine.cga, 3, 0, 56, 319, 199), 0);
        EXPECT_EQ(countColour(machine.cga, 3, 0, 0, x - 5, 199), 0);
        EXPECT_EQ(countColour(machine.cga, 3, x + 5, 0, 319, 199), 0);
    }
}

}  // namespace
}  // namespace tellura::cgamap
