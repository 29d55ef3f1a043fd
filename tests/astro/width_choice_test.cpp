/*
 * Runs single dated moments through the engine and compares the resulting almanac figures as
 * printed text, so a change in one intermediate float or double shows up as a changed digit. Each
 * row of the table sets a fresh machine's clock and a place, and the helper evaluates that moment,
 * picks one quantity and formats it. The comparison is on whole strings, so the rounding and
 * format in the helper are as much a part of the expected result as the engine's arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/engine.h"
#include "test_machine.h"

namespace tellura::astro {
namespace {

using testing::TestMachine;

// The values as the almanac, the map panels and the month table print them.
enum class Printed { Declination, EquationOfTime, Sunrise, SunMiles, MoonMiles, MoonPercent, MonthTableMoon };

// Passes empty rise and set times as the previous ones, so no result depends on a row evaluated
// earlier.
std::string printed(Printed what, const Moment& moment, const PresentSettings& settings) {
    const ShownDateTime shown = shownDateTime(moment);
    const SunMoonState s = evaluateSunAndMoon(moment, placeOf(settings), {});
    char text[64] = "";
    switch (what) {
    case Printed::Declination: {
        // Adding a half before the floor sends ties upward, also below zero: -14.65 becomes
        // -146.5, then -146, and prints as -14.6.
        const float r = std::floor(s.sunDeclinationDegrees * 10 + 0.5f) * 0.1f;
        std::snprintf(text, sizeof text, "%+.1f", r);
        break;
    }
    case Printed::EquationOfTime: {
        // The sign is dropped here, so the text gives only the size of the difference.
        const double a = std::fabs(s.equationOfTimeMinutes);
        int m = static_cast<int>(std::floor(a));
        int sec = static_cast<int>(std::floor((a - m) * 60 + 0.5));
        // Rounding can reach a full minute: 59.6 seconds gives floor(60.1) = 60, which must carry,
        // or 16 minutes would print as "16 min 60 sec".
        if (sec > 59) {
            sec = 0;
            ++m;
        }
        std::snprintf(text, sizeof text, "%d min %d sec", m, sec);
        break;
    }
    case Printed::Sunrise:
        // Hour and minute print through %g, which leaves no decimals on whole values; %02g pads
        // minute 7 to "07".
        std::snprintf(text, sizeof text, "%g:%02g", s.sunriseHour, s.sunriseMinute);
        break;
    case Printed::SunMiles:
    case Printed::MoonMiles:
    case Printed::MoonPercent: {
        const Distances d = distancesAt(almanacJulianDate(moment, placeOf(settings)));
        if (what == Printed::SunMiles) std::snprintf(text, sizeof text, "%.0f", d.sunDistanceMiles);
        if (what == Printed::MoonMiles) std::snprintf(text, sizeof text, "%.0f", d.moonDistanceMiles);
        if (what == Printed::MoonPercent) std::snprintf(text, sizeof text, "%.4f", d.moonDistancePercent);
        break;
    }
    case Printed::MonthTableMoon: {
        // Taken at local noon of the shown date, so the row's hour matters only through the date
        // it falls on. Moon and Sun get the same day number, already narrowed to single.
        const double noon = localNoonJulianDate(shown.day, shown.month, shown.year, placeOf(settings));
        const float d = static_cast<float>(noon - daySunEpoch);
        const MoonPosition moon = computeMoon(d);
        std::snprintf(text, sizeof text, "%.1f",
                      moonIllumination(moon.moonEclipticLongitude, computeSunForDay(d).eclipticLongitude));
        break;
    }
    }
    return text;
}

// Cases where another plausible width of some intermediate value moves a
// printed digit; each row names the width it pins.
TEST(PrintedDigits, PinFloatWidths) {
    struct Case {
        const char* why;
        int year, month, day, hour, minute;
        float zone, latWhole, latMinutes, lonWhole, lonMinutes, daylight;
        Printed what;
        const char* expected;
    };
    const Case cases[] = {
        {"radToDeg factor in double", 1954, 2, 9, 9, 4, 11, 27, 41, 150, 42, 1, Printed::Declination, "-14.6"},
        {"radToDeg factor in double", 1988, 11, 3, 12, 51, 1, 59, 42, 96, 56, 1, Printed::EquationOfTime,
         "16 min 27 sec"},
        {"declination: sine of true longitude and arctangent in single", 2103, 12, 3, 16, 39, 23, 62, 58, -174,
         5, 0, Printed::Declination, "-22.1"},
        {"angleToClock: hours formed in double, rounded to single", 1997, 2, 27, 2, 46, 15, -26, 45, 93, 12, 1,
         Printed::Sunrise, "22:07"},
        {"Moon distance: sine of the parallax in double", 2069, 12, 18, 16, 11, 2, 6, 50, -131, 38, 0,
         Printed::MoonMiles, "240374"},
        {"distances: coefficients not named single are double", 152, 8, 13, 20, 59, 17, -59, 25, -22, 54, 0,
         Printed::MoonPercent, "97.6923"},
        {"Sun distance: centre sines in double", 2930, 9, 15, 2, 11, 17, -16, 32, -5, 33, 1, Printed::SunMiles,
         "93844777"},
        {"Sun distance: centre coefficients single", 2091, 2, 3, 18, 55, 0, 11, 39, 60, 48, 0, Printed::SunMiles,
         "91616505"},
        {"Moon's Sun anomaly formed in single", 2079, 1, 23, 12, 44, 15, 64, 43, 37, 36, 1,
         Printed::MonthTableMoon, "67.3"},
    };
    for (const Case& c : cases) {
        TestMachine machine(c.year, c.month, c.day, c.hour, c.minute);
        PresentSettings settings;
        settings.timeZone = c.zone;
        settings.latitude = c.latWhole + c.latMinutes / 60.0f;
        settings.longitude = c.lonWhole + c.lonMinutes / 60.0f;
        settings.daylightSaving = c.daylight;
        EXPECT_EQ(printed(c.what, machine.now(settings), settings), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace tellura::astro
