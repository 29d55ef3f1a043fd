// What both maps share: zone trial order, frame inset, date line, far-off pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/mapshared.h"

namespace tellura::screens {
namespace {

// Checks the arithmetic helpers shared by both maps against small tables, without a screen or
// session. Trial numbers start at 1 and count zones down from 11 to 0, then wrap to 23 and end at
// 12.
TEST(ZoneSearch, TrialOrder) {
    int expected[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12};
    for (int trial = 1; trial <= ZoneCount; ++trial) EXPECT_EQ(zoneOfTrial(trial), expected[trial - 1]);
}

TEST(ZoneSearch, FrameInsetAndDateLine) {
    // The VGA frame 63..639 and the CGA one 30..319.
    const struct {
        int coordinate, first, last, inside;
    } frames[] = {
        {63, 63, 639, 64}, {639, 63, 639, 638}, {351, 63, 639, 351},
        {30, 30, 319, 31}, {319, 30, 319, 318}, {174, 30, 319, 174},
    };
    // Only a coordinate on the frame itself moves, one pixel inwards: 639 becomes 638, while 351
    // stays.
    for (const auto& f : frames) EXPECT_EQ(insideFrame(f.coordinate, f.first, f.last), f.inside) << f.coordinate;
    EXPECT_EQ(acrossDateLine(190), -170);
    EXPECT_EQ(acrossDateLine(180), 180);
    EXPECT_EQ(acrossDateLine(-180), -180);
    EXPECT_EQ(acrossDateLine(81.7f), 81.7f);
}

TEST(MapShared, FarOffCoordinatesAreHeld) {
    const struct {
        double coordinate;
        int pixel;
    } cases[] = {
        {351, 351}, {-5, -5}, {1e300, FarOffPixels}, {-1e300, -FarOffPixels}, {std::nan(""), -FarOffPixels},
    };
    // Converting NaN or an oversized double to int is undefined in C++, so the value must be
    // bounded before the conversion.
    for (const auto& c : cases) EXPECT_EQ(wholePixel(c.coordinate), c.pixel) << c.coordinate;
}

}  // namespace
}  // namespace tellura::screens
