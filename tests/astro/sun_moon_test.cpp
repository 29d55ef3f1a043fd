#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/engine.h"
#include "test_machine.h"

namespace tellura::astro {
namespace {

using testing::cleveland;
using testing::Saving;
using testing::TestMachine;

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct Evaluated : TestMachine {
    const SunMoonState& at(const PresentSettings& settings, int year, int month, int day, int hour, int minute) {
        setClock(year, month, day, hour, minute);
        return evaluate(settings);
    }
};

// Cleveland, 21 June 1994, 12:00 local daylight time. The digits pin the
// float widths: a rounding to single lost or added anywhere moves them.
TEST(EvaluateSunAndMoon, ClevelandMidsummerReference) {
    Evaluated e;
    const SunMoonState& s = e.at(cleveland(Saving::Daylight), 1994, 6, 21, 12, 0);
    EXPECT_EQ(fixed(s.equationOfTimeMinutes, 5), "-1.73730");
    EXPECT_EQ(fixed(s.sunDeclinationDegrees, 5), "23.43998");
    EXPECT_EQ(fixed(s.daylightPercent, 4), "63.2516");
    EXPECT_EQ(fixed(s.moonAgeDays, 3), "12.990");
    EXPECT_EQ(fixed(s.moonIlluminatedPercent, 3), "96.024");
    EXPECT_NEAR(s.sunRightAscensionHours, 6.005, 0.001);
    EXPECT_DOUBLE_EQ(s.equationOfTimeHours, s.equationOfTimeMinutes / 60);

    EXPECT_EQ(s.noRiseSet, 0);
    EXPECT_EQ(s.sunriseHour, 5);
    EXPECT_EQ(s.sunriseMinute, 54);
    EXPECT_EQ(s.sunsetHour, 21);
    EXPECT_EQ(s.sunsetMinute, 4);
    EXPECT_EQ(s.sunsetHour12, 9);
    EXPECT_EQ(s.sunriseHour12, 5);
    EXPECT_TRUE(s.moonWaxing);

    // Middle of the hour, 16:30 UT; the display day starts half a day before.
    EXPECT_NEAR(s.evaluationJulianDate, 2449525.0 + 4.5 / 24, 1e-6);
    EXPECT_DOUBLE_EQ(s.dayStartJulianDate, s.evaluationJulianDate - 0.5);
    // The comparison day is yesterday: its rise and set lie within a minute.
    EXPECT_NEAR(s.previousSunriseAngle, s.sunriseAngle, 2 * pi / 1440);
    EXPECT_NEAR(s.previousSunsetAngle, s.sunsetAngle, 2 * pi / 1440);
}

TEST(EvaluateSunAndMoon, InstantIsTheMiddleOfTheClockHour) {
    Evaluated first, last;
    const SunMoonState& a = first.at(cleveland(Saving::Daylight), 1994, 6, 21, 12, 0);
    const SunMoonState& b = last.at(cleveland(Saving::Daylight), 1994, 6, 21, 12, 59);
    EXPECT_EQ(a.evaluationJulianDate, b.evaluationJulianDate);
    EXPECT_EQ(a.sunDeclinationDegrees, b.sunDeclinationDegrees);
    EXPECT_EQ(a.equationOfTimeMinutes, b.equationOfTimeMinutes);
    EXPECT_EQ(a.moonIlluminatedPercent, b.moonIlluminatedPercent);
    EXPECT_EQ(a.moonAgeDays, b.moonAgeDays);
    EXPECT_EQ(last.shown.minute, 59);
}

// In the polar day the rise, set and daylight fields keep what the last
// evaluation with a sunrise left; the other fields are rewritten.
TEST(EvaluateSunAndMoon, PolarDayKeepsLastRiseAndSet) {
    Evaluated e;
    const SunMoonState before = e.at(cleveland(Saving::Daylight), 1994, 6, 21, 12, 0);
    PresentSettings north = cleveland(Saving::Daylight);
    north.latitude = 75;
    const SunMoonState& s = e.at(north, 1994, 6, 22, 12, 0);
    EXPECT_EQ(s.noRiseSet, 1);
    EXPECT_EQ(s.sunriseAngle, before.sunriseAngle);
    EXPECT_EQ(s.sunsetAngle, before.sunsetAngle);
    EXPECT_EQ(s.sunriseHour, before.sunriseHour);
    EXPECT_EQ(s.sunriseMinute, before.sunriseMinute);
    EXPECT_EQ(s.sunsetHour, before.sunsetHour);
    EXPECT_EQ(s.sunsetMinute, before.sunsetMinute);
    EXPECT_EQ(s.sunsetHour12, before.sunsetHour12);
    EXPECT_EQ(s.daylightPercent, before.daylightPercent);
    EXPECT_NE(s.evaluationJulianDate, before.evaluationJulianDate);

    // Back at Cleveland the fields are rewritten and the flag cleared.
    const SunMoonState& again = e.at(cleveland(Saving::Daylight), 1994, 12, 21, 12, 0);
    EXPECT_EQ(again.noRiseSet, 0);
    EXPECT_LT(again.daylightPercent, 40);
}

// 75 N on Central European time: the Sun stays down from 6 November 1994 to
// 5 February 1995. On 6 February the comparison day is 5 November.
TEST(EvaluateSunAndMoon, FirstDayAfterPolarNightComparesWithLastDayBeforeIt) {
    PresentSettings arctic;
    arctic.timeZone = 23;
    arctic.latitude = 75;
    arctic.longitude = -15;
    Evaluated lastBefore, inside, firstAfter;
    const SunMoonState& november = lastBefore.at(arctic, 1994, 11, 5, 12, 0);
    ASSERT_EQ(november.noRiseSet, 0);
    ASSERT_EQ(inside.at(arctic, 1995, 2, 5, 12, 0).noRiseSet, 1);
    const SunMoonState& february = firstAfter.at(arctic, 1995, 2, 6, 12, 0);
    ASSERT_EQ(february.noRiseSet, 0);
    EXPECT_EQ(february.previousSunriseAngle, november.sunriseAngle);
    EXPECT_EQ(february.previousSunsetAngle, november.sunsetAngle);
    // A change of half an hour and more against the day three months back.
    const float riseChange = (february.sunriseAngle - february.previousSunriseAngle) * 86400 / twoPi;
    EXPECT_GT(riseChange, 1800);
}

// The search for the comparison day steps over the days it knows cannot
// have a sunrise. Whatever it steps over must indeed have none: every day
// of polar nights and days at high latitudes, in three eras.
TEST(EvaluateSunAndMoon, DaysPassedOverInTheSearchHaveNoSunrise) {
    auto noRiseSet = [](float d, float latitude) {
        return std::fabs(riseSetHourAngle(computeSunForDay(d), latitude).cosine) > 1.0f;
    };
    int passedOver = 0;
    for (const float degrees : {62.0f, 66.5f, 67.0f, 70.0f, 75.0f, 80.0f, 85.0f, 89.0f, 89.9f, 90.0f}) {
        for (const float sign : {1.0f, -1.0f}) {
            const float latitude = degToRad(sign * degrees);
            for (const float start : {-700000.5f, 5285.5f, 372000.5f}) {   // years 63, 1994, 3000
                for (float d = start; d > start - 800; d = d - 1.0f) {
                    if (!noRiseSet(d, latitude)) continue;
                    const int skip = daysSurelyWithoutSunrise(computeSunForDay(d).declination, latitude);
                    float earlier = d;
                    for (int i = 1; i <= skip; ++i) {
                        earlier = earlier - 1.0f;
                        ASSERT_TRUE(noRiseSet(earlier, latitude))
                            << degrees * sign << " deg, day " << d << ", " << i << " of " << skip;
                    }
                    passedOver += skip;
                }
            }
        }
    }
    EXPECT_GT(passedOver, 0);   // the shortcut is taken at all
}

// At the pole no day within the year before has a sunrise: the search ends
// and the comparison takes today's (kept) angles, so the change is zero.
TEST(EvaluateSunAndMoon, SearchForComparisonDayEndsAtThePole) {
    Evaluated e;
    e.at(cleveland(Saving::Daylight), 1994, 6, 21, 12, 0);
    PresentSettings pole = cleveland(Saving::Daylight);
    pole.latitude = 90;
    const SunMoonState& s = e.at(pole, 1994, 6, 21, 12, 0);
    EXPECT_EQ(s.noRiseSet, 1);
    EXPECT_EQ(s.previousSunriseAngle, s.sunriseAngle);
    EXPECT_EQ(s.previousSunsetAngle, s.sunsetAngle);
}

// Places across the zones: rise before noon, set after, daylight matching
// the difference, and the 12-hour sunset.
TEST(EvaluateSunAndMoon, RiseAndSetAcrossZones) {
    struct Case {
        float zone, latitude, longitude, daylight;
        int month, riseHour, riseMinute, setHour, setMinute;
    };
    // Times from the same low-precision Sun, checked against published
    // almanac times to within two minutes.
    const Case cases[] = {
        {5, 41.5f, 81.7f, 1, 6, 5, 54, 21, 4},      // Cleveland, midsummer
        {0, 51.48f, 0.0f, 0, 12, 8, 4, 15, 53},     // Greenwich, 21 December
        {23, 41.9f, -12.5f, 0, 3, 6, 13, 18, 23},   // Rome, 21 March
        {14, -37.8f, -145.0f, 0, 6, 7, 34, 17, 8},  // Melbourne, midwinter
    };
    for (const Case& c : cases) {
        PresentSettings place;
        place.timeZone = c.zone;
        place.latitude = c.latitude;
        place.longitude = c.longitude;
        place.daylightSaving = c.daylight;
        Evaluated e;
        const SunMoonState& s = e.at(place, 1994, c.month, 21, 12, 0);
        const std::string where = "zone " + std::to_string(static_cast<int>(c.zone));
        ASSERT_EQ(s.noRiseSet, 0) << where;
        EXPECT_NEAR(s.sunriseHour * 60 + s.sunriseMinute, c.riseHour * 60 + c.riseMinute, 2) << where;
        EXPECT_NEAR(s.sunsetHour * 60 + s.sunsetMinute, c.setHour * 60 + c.setMinute, 2) << where;
        const int set12 = c.setHour > 12 ? c.setHour - 12 : c.setHour;
        EXPECT_EQ(s.sunsetHour12, set12) << where;
        EXPECT_NEAR(s.daylightPercent * 14.4f,
                    (s.sunsetHour - s.sunriseHour) * 60 + (s.sunsetMinute - s.sunriseMinute), 1.5)
            << where;
    }
}

TEST(DaySun, RightAscensionAndDeclinationStayInTheirRanges) {
    // Every ninth day from year 0 to 3000.
    for (float d = -722000; d < 375000; d += 9) {
        const DaySun s = computeSunForDay(d);
        ASSERT_GE(s.rightAscension, 0.0f) << d;
        ASSERT_LT(s.rightAscension, twoPi) << d;
        ASSERT_GE(s.meanLongitude, 0.0f) << d;
        ASSERT_LT(s.meanLongitude, twoPi) << d;
        ASSERT_GT(s.declination, -0.41f) << d;
        ASSERT_LT(s.declination, 0.41f) << d;
    }
}

TEST(RiseSetHourAngle, PolarAndEquatorialDays) {
    const DaySun june = computeSunForDay(5285.0f);   // 21 June 1994
    struct Case {
        float latitude;
        bool rises;
        float minHours, maxHours;   // 2H as hours of daylight
    };
    const Case cases[] = {
        {0, true, 12.0f, 12.3f},    // a little over 12 h: refraction and the disc
        {41.5f, true, 15.0f, 15.4f},
        {75, false, 0, 0},          // polar day
        {-75, false, 0, 0},         // polar night
        {-41.5f, true, 9.0f, 9.5f},
    };
    for (const Case& c : cases) {
        const RiseSetHourAngle r = riseSetHourAngle(june, degToRad(c.latitude));
        EXPECT_EQ(std::fabs(r.cosine) <= 1.0f, c.rises) << c.latitude;
        if (!c.rises) continue;
        const float hours = 2 * r.hourAngle * 24 / twoPi;
        EXPECT_GE(hours, c.minHours) << c.latitude;
        EXPECT_LE(hours, c.maxHours) << c.latitude;
    }
    EXPECT_LT(riseSetHourAngle(june, degToRad(75.0f)).cosine, -1.0f);   // Sun always up
    EXPECT_GT(riseSetHourAngle(june, degToRad(-75.0f)).cosine, 1.0f);   // always down
}

// The per-day computation of the month table: July 1994 in Cleveland. The
// shown times are standard time whether daylight saving is on or off.
TEST(DayModel, ClevelandFirstOfJuly) {
    for (float dst : {0.0f, 1.0f}) {
        PresentSettings settings = cleveland(Saving::Daylight);
        settings.daylightSaving = dst;
        const Observer observer = observerOf(placeOf(settings));
        const double noon = computeZoneOffset(5, 81.7f) - dst / 24.0 + calendarToJulian(1.5, 7, 1994);
        const float d = static_cast<float>(noon - 2444239.5);
        const DaySun sun = computeSunForDay(d);
        const RiseSetHourAngle h = riseSetHourAngle(sun, observer.latitudeRadians);
        ASSERT_LT(std::fabs(h.cosine), 1.0f);
        const ClockTime rise = angleToClock(eventTimeAngle(-h.hourAngle, sun, observer) + halfMinuteAngle);
        const ClockTime set = angleToClock(eventTimeAngle(h.hourAngle, sun, observer) + halfMinuteAngle);
        EXPECT_EQ(rise.hours - dst, 4) << "dst " << dst;
        EXPECT_EQ(rise.minutes, 57) << "dst " << dst;
        EXPECT_EQ(set.hours - dst, 20) << "dst " << dst;
        EXPECT_EQ(set.minutes, 5) << "dst " << dst;
        const MoonPosition moon = computeMoon(d);
        EXPECT_NEAR(moonIllumination(moon.moonEclipticLongitude, sun.eclipticLongitude), 41, 1.0f);
    }
}

TEST(MoonIllumination, NewHalfAndFull) {
    struct Case {
        float moon, sun, percent;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0},          {4.0f, 4.0f - pi, 100},   {pi / 2, 0, 50},
        {0, pi / 2, 50},          {20.0f, 20.0f, 0},        // not reduced, still new
        {1.0f + twoPi, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(moonIllumination(c.moon, c.sun), c.percent, 1e-3f) << c.moon << " " << c.sun;
}

TEST(EvaluateSunAndMoon, MoonAgeInRangeBeforeAndAfterReferenceNewMoon) {
    struct Case {
        int year, month, day;
    };
    const Case cases[] = {{0, 1, 1}, {517, 3, 9}, {1492, 10, 12}, {1900, 2, 28}, {1976, 12, 31},
                          {1977, 1, 1}, {2024, 10, 2}, {3000, 12, 31}};
    for (const Case& c : cases) {
        for (int hour = 0; hour < 24; hour += 5) {
            Evaluated e;
            const SunMoonState& s = e.at(cleveland(Saving::Daylight), c.year, c.month, c.day, hour, 0);
            EXPECT_GE(s.moonAgeDays, 0.0f) << c.year;
            EXPECT_LT(s.moonAgeDays, 29.530589f) << c.year;
            EXPECT_GE(s.moonIlluminatedPercent, 0.0f) << c.year;
            EXPECT_LE(s.moonIlluminatedPercent, 100.0f) << c.year;
            EXPECT_GE(s.moonRightAscensionHours, 0.0f) << c.year;
            EXPECT_LT(s.moonRightAscensionHours, 24.0f) << c.year;
            EXPECT_LE(std::fabs(s.moonDeclinationDegrees), 29.0f) << c.year;
        }
    }
}

// Known new and full moons: the age runs from the mean new moon, the trend
// word from right ascensions.
TEST(EvaluateSunAndMoon, MoonPhaseAtKnownNewAndFullMoons) {
    struct Case {
        int year, month, day;
        float minAge, maxAge, minPercent, maxPercent;
        const char* trend;
    };
    const Case cases[] = {
        {1994, 6, 23, 14.0f, 15.5f, 98, 100.1f, nullptr},     // full, 23 June 1994
        {1994, 6, 16, 7.0f, 8.5f, 40, 60, "waxing"},          // first quarter
        {1994, 6, 30, 21.0f, 22.5f, 40, 60, "waning"},        // last quarter
        {2000, 1, 6, 0.0f, 1.0f, 0, 2, nullptr},              // new, 6 January 2000
        {1969, 7, 20, 5.5f, 7.5f, 25, 50, "waxing"},          // before the reference new moon
    };
    for (const Case& c : cases) {
        Evaluated e;
        const SunMoonState& s = e.at(cleveland(Saving::Daylight), c.year, c.month, c.day, 12, 0);
        EXPECT_GE(s.moonAgeDays, c.minAge) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_LE(s.moonAgeDays, c.maxAge) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_GE(s.moonIlluminatedPercent, c.minPercent) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_LE(s.moonIlluminatedPercent, c.maxPercent) << c.year << "-" << c.month << "-" << c.day;
        if (c.trend) {
            EXPECT_EQ(s.moonWaxing ? "waxing" : "waning", std::string(c.trend)) << c.year << "-" << c.month << "-" << c.day;
        }
    }
}

// Distances of the almanac: the Sun near perihelion and aphelion of 1994,
// and the Moon's range over a month.
TEST(ComputeDistances, SunAtPerihelionAndAphelion) {
    struct Case {
        double julianDate;
        double astronomicalUnits;
    };
    const Case cases[] = {
        {2449355.5, 0.98329},   // 2 January 1994, perihelion
        {2449538.5, 1.01670},   // 5 July 1994, aphelion
    };
    for (const Case& c : cases) {
        const Distances d = distancesAt(c.julianDate);
        const double miles = c.astronomicalUnits * 149597870.7 * 0.62137119;
        EXPECT_NEAR(d.sunDistanceMiles, miles, 25000) << c.julianDate;
        EXPECT_NEAR(d.sunDistancePercent, d.sunDistanceMiles / 0.62137119 * 100 / 149600000, 1e-4);
    }
}

TEST(ComputeDistances, MoonBetweenPerigeeAndApogee) {
    double nearest = 1e9, farthest = 0;
    for (double jd = 2449504.5; jd < 2449504.5 + 30; jd += 0.25) {   // June 1994
        const Distances d = distancesAt(jd);
        nearest = std::min(nearest, d.moonDistanceMiles);
        farthest = std::max(farthest, d.moonDistanceMiles);
        EXPECT_NEAR(d.moonDistancePercent, d.moonDistanceMiles / 0.62137119 * 100 / 384400, 1e-4);
    }
    EXPECT_GT(nearest, 221000);
    EXPECT_LT(nearest, 230000);
    EXPECT_GT(farthest, 248000);
    EXPECT_LT(farthest, 253000);
}

TEST(ComputeDistances, ClevelandAlmanacFigures) {
    TestMachine machine(1994, 6, 21, 12, 0);
    const Distances s = machine.almanac(cleveland(Saving::Daylight)).distances;
    EXPECT_EQ(fixed(s.sunDistanceMiles, 0), "94469405");
    EXPECT_EQ(fixed(s.sunDistancePercent, 4), "101.6269");
    EXPECT_EQ(fixed(s.moonDistanceMiles, 0), "225596");
    EXPECT_EQ(fixed(s.moonDistancePercent, 4), "94.4488");
}

}  // namespace
}  // namespace tellura::astro
