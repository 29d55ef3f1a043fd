/*
 * Checks the two conversions between a decimal angle and degrees with minutes. Splitting rounds to
 * whole minutes and drops the sign of an angle that shows 0 degrees, while joining reads the sign
 * from the degrees, even from a negative zero.
 */
#include "core/degrees.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tellura {
namespace {

// As the mouse readout, the relocation dialog and the highlighted places
// list show a decimal angle.
TEST(SplitDegrees, RoundedMinutesCarryAtSixtyAndNoNegativeZero) {
    struct Case {
        float value, degrees, minutes;
    };
    // The last two values straddle half a minute: 0.0083 * 60 = 0.498 gives 0, and 0.0084 * 60 =
    // 0.504 gives 1.
    const Case cases[] = {
        {41.5f, 41, 30},     {-33.5f, -33, 30},        {-33, -33, 0},          {-151.25f, -151, 15},
        {0.25f, 0, 15},      {-0.25f, 0, 15},          {-0.99f, 0, 59},        {-0.999f, -1, 0},
        {0.0f, 0, 0},        {10.9999f, 11, 0},        {-10.9999f, -11, 0},    // carried, not 60
        {179.9999f, 180, 0}, {41 + 59.0f / 60, 41, 59}, {-33.8667f, -33, 52},
        {12.0083f, 12, 0},   {12.0084f, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const DegreesMinutes shown = splitDegrees(c.value);
        EXPECT_EQ(shown.degrees, c.degrees);
        EXPECT_EQ(shown.minutes, c.minutes);
        // EXPECT_EQ takes -0 and 0 as equal, so only the sign bit can show a negative zero.
        EXPECT_FALSE(std::signbit(shown.degrees) && shown.degrees == 0);
    }
}

TEST(DecimalDegrees, TheDegreesCarryTheHemisphereMinusZeroIncluded) {
    struct Case {
        float degrees, minutes, expected;
    };
    const Case cases[] = {{41, 30, 41.5f}, {-26, 8, -26 - 8.0f / 60}, {0, 30, 0.5f}, {-0.0f, 30, -0.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(decimalDegrees({c.degrees, c.minutes}), c.expected) << c.degrees << "," << c.minutes;
}

}  // namespace
}  // namespace tellura
