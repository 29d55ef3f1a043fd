// The picture's Sun and Moon are the almanac's: the engine's values for
// the same instant, as the almanac and the maps receive them.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/engine.h"
#include "daynight/daynight.h"
#include "platform/headless/headless_pc.h"

namespace tellura::daynight::testing {
namespace {

struct Reading {
    int year, month, day, hour;
};

// The engine evaluates at the middle of the clock hour; the Moon it takes
// a tenth of a day after that.
TEST(EngineAgreement, SunAndMoonAreTheEnginesAtTheSameInstant) {
    const Reading readings[] = {{1980, 1, 1, 0},  {1999, 8, 11, 11}, {2026, 3, 20, 14}, {2026, 12, 26, 6},
                                {2051, 6, 21, 23}, {1000, 3, 15, 12}, {2500, 10, 2, 9}};
    PresentSettings greenwich;   // zone 0, standard time, on the prime meridian
    for (const Reading& r : readings) {
        HeadlessPc headless;
        headless.setClock(r.year, r.month, r.day, r.hour, 0, 0);
        const astro::SunMoonState s = astro::evaluateSunAndMoon(
            astro::readClock(headless.pc().clock, greenwich.clockOffsetDays), astro::placeOf(greenwich), {});

        const Sky sky = skyAt({s.evaluationJulianDate});
        EXPECT_NEAR(sky.subSolar.latitude, s.sunDeclinationDegrees, 1e-5) << r.year;
        const double universalHours = r.hour + 0.5;
        double expectedLongitude = 15.0 * (12.0 - universalHours - s.equationOfTimeHours);
        expectedLongitude -= 360.0 * std::round(expectedLongitude / 360.0);
        EXPECT_NEAR(sky.subSolar.longitude, expectedLongitude, 1e-4) << r.year;

        const Sky moonSky = skyAt({s.evaluationJulianDate + 0.1});
        EXPECT_NEAR(moonSky.subLunar.latitude, s.moonDeclinationDegrees, 1e-3) << r.year;
        EXPECT_NEAR(sky.sunRightAscension, 15.0 * s.sunRightAscensionHours, 1e-4) << r.year;
        EXPECT_NEAR(moonSky.moonRightAscension, 15.0 * s.moonRightAscensionHours, 1e-3) << r.year;
        // The Moon is placed by the same Greenwich angle as the Sun.
        double hourAngle = (moonSky.moonRightAscension - moonSky.subLunar.longitude) -
                           (moonSky.sunRightAscension - moonSky.subSolar.longitude);
        hourAngle -= 360.0 * std::round(hourAngle / 360.0);
        EXPECT_NEAR(hourAngle, 0.0, 1e-9) << r.year;
        EXPECT_EQ(moonSky.moonWaxing, s.moonWaxing) << r.year;
    }
}

}  // namespace
}  // namespace tellura::daynight::testing
