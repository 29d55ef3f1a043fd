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
    const struct {
        float age;
        const Rows& rows;
    } cases[] = {
        {0.0f, newMoon},           {1.0f, newMoon},         {1.01f, waxingCrescent},
        {5.5f, waxingCrescent},    {7.0f, firstQuarter},    {11.0f, gibbous},
        {14.0f, full},             {18.0f, gibbous},        {22.0f, lastQuarter},
        {28.5f, waningCrescent},   {28.51f, newMoon},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        moonPhaseGlyph(machine.cga, 100, 100, c.age);
        std::string expected;
        for (const char* row : c.rows) expected += std::string(row) + "\n";
        std::string got = pixelsOf(machine.cga, 97, 98, 103, 103);
        for (char& p : got) if (p == '3') p = '#';
        EXPECT_EQ(got, expected) << "age " << c.age;
        EXPECT_EQ(countColour(machine.cga, 3), countColour(machine.cga, 3, 97, 98, 103, 103));
    }
}

TEST(Figures, SunIsAFilledDiscWithEightRayTips) {
    CgaPc machine;
    sunFigure(machine.cga, 50, 50);
    const int tips[8][2] = {{46, 50}, {54, 50}, {50, 46}, {50, 54},
                            {53, 53}, {53, 47}, {47, 53}, {47, 47}};
    for (const auto& tip : tips) EXPECT_EQ(machine.cga.pixel(tip[0], tip[1]), 3);
    // The disc is solid and nothing lies between it and the tips.
    for (int d = -1; d <= 1; ++d) {
        EXPECT_EQ(machine.cga.pixel(50 + d, 50), 3);
        EXPECT_EQ(machine.cga.pixel(50, 50 + d), 3);
    }
    EXPECT_EQ(machine.cga.pixel(50, 50), 3);
    EXPECT_EQ(countColour(machine.cga, 3, 0, 0, 319, 44), 0);
    EXPECT_EQ(countColour(machine.cga, 3, 0, 56, 319, 199), 0);
}

}  // namespace
}  // namespace tellura::cgamap
