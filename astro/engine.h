// The sky as a value. readClock reads the computer's clock once and gives
// a Moment; everything else here is a pure function of a Moment and a Place:
// the shown date and time, SunMoonState (what both maps and the almanac read)
// and AlmanacFacts (everything the almanac page prints). The one thing
// carried from one evaluation to the next is the rise and set a day without
// them keeps showing; the caller holds it, in the last SunMoonState.
#pragma once

#include <cstdint>
#include <string>

#include "astro/moon.h"
#include "astro/season.h"
#include "astro/sun.h"
#include "astro/timebase.h"
#include "core/pc.h"
#include "core/settings.h"

namespace tellura::astro {

// The Meeus Sun of an instant as the maps, the almanac and the true-colour
// picture read it: single-precision angles as the engine forms them.
struct SunOfInstant {
    float rightAscensionHours = 0;
    float rightAscensionRadians = 0;
    float declinationDegrees = 0;
    float trueLongitudeRadians = 0;
    double equationOfTimeMinutes = 0;
};
SunOfInstant sunOfInstant(double julianDate);

// One reading of the computer's clock, and the user's clock offset that the
// program's own time adds to it.
struct Moment {
    // The clock's whole minute. A clock whose texts cannot be read counts as
    // the PC's unset clock, 1 January 1980, 0:00.
    int month = 1, day = 1, year = 1980, hour = 0, minute = 0;
    int second = 0;               // the seconds field of the clock's time text, 0..59
    double secondsOfDay = 0;      // the clock's seconds since local midnight, with fraction
    double clockOffsetDays = 0;   // added to the clock for the program's time
};

// The one place the programs read the computer's clock (the waits measure
// elapsed time apart).
Moment readClock(SystemClock& clock, double clockOffsetDays);

// The clock's exact minute as a Julian date (local time, no half minute,
// no clock offset).
double clockJulianDate(const Moment& moment);
// The program's local time as a Julian date: the middle of the clock minute
// plus the clock offset.
double localJulianDate(const Moment& moment);
// The program's local date, hour and minute (split from localJulianDate).
ShownDateTime shownDateTime(const Moment& moment);
// Universal-Time Julian date of the exact clock minute plus the clock offset.
double almanacJulianDate(const Moment& moment, const Place& place);

// Sunrise and sunset of a day as time angles and clock times.
struct RiseAndSet {
    float sunriseAngle = 0;              // time angles, 2 pi = 24 h local clock time,
    float sunsetAngle = 0;               //   daylight saving included; up to 2 pi + 1 h
    float sunriseHour = 0;               // 24-hour clock, 0..24 (not wrapped)
    float sunriseMinute = 0;             // 0..59
    float sunsetHour = 0;
    float sunsetMinute = 0;
    std::int16_t sunsetHour12 = 12;      // 1..12
    std::int16_t sunriseHour12 = 12;     // 1..12 (read by TLC35)
    float daylightPercent = 0;           // sunrise to sunset as % of 24 h
};

struct SunMoonState {
    // Sun
    double evaluationJulianDate = 0;     // UT Julian date of the middle of the clock hour
    double dayStartJulianDate = 0;       // evaluationJulianDate - 0.5
    float sunRightAscensionHours = 0;    // 0 to 24
    float sunDeclinationDegrees = 0;     // north positive
    double equationOfTimeMinutes = 0;    // apparent minus mean solar time; > 0 sundial ahead
    double equationOfTimeHours = 0;      // the same in hours
    float noRiseSet = 0;                 // 1 when the Sun neither rises nor sets today
    float sunriseAngle = 0;              // time angles, 2 pi = 24 h local clock time,
    float sunsetAngle = 0;               //   daylight saving included; up to 2 pi + 1 h
    float previousSunriseAngle = 0;      // the comparison day (normally yesterday)
    float previousSunsetAngle = 0;
    float sunriseHour = 0;               // 24-hour clock, 0..24 (not wrapped)
    float sunriseMinute = 0;             // 0..59
    float sunsetHour = 0;
    float sunsetMinute = 0;
    std::int16_t sunsetHour12 = 12;      // 1..12
    std::int16_t sunriseHour12 = 12;     // 1..12 (read by TLC35)
    float daylightPercent = 0;           // sunrise to sunset as % of 24 h
    float dayEclipticLongitude = 0;      // radians, the day Sun of local noon
    // Moon
    float moonRightAscensionHours = 0;   // 0 to 24
    float moonDeclinationDegrees = 0;    // north positive
    float moonIlluminatedPercent = 0;    // 0 to 100
    bool moonWaxing = true;              // the Moon less than 12 h of right ascension east of the Sun
    float moonAgeDays = 0;               // days since the last mean new moon, [0, 29.530589)

    // The rise and set shown: a day without them passes these on to the next
    // evaluation.
    RiseAndSet riseAndSet() const;
};

// Everything the almanac page prints, for one moment.
struct AlmanacFacts {
    ShownDateTime shown;        // the local date and time of the moment
    std::int16_t dayOfYear = 1;
    double julianDate = 0;      // almanacJulianDate of the moment
    int weekday = 0;            // of the local date, 0 = Sunday
    SeasonInfo season;
    SunMoonState sky;           // the map evaluation of the same moment
    Distances distances;        // at julianDate
};

// The Sun and Moon of a moment for a place. A day on which the Sun neither
// rises nor sets keeps `lastRiseAndSet` (noRiseSet says they do not apply):
// pass the riseAndSet() of the previous evaluation, or {} for the first.
SunMoonState evaluateSunAndMoon(const Moment& moment, const Place& place, const RiseAndSet& lastRiseAndSet);

// The almanac page's facts for a moment; its sky is evaluateSunAndMoon's.
AlmanacFacts almanacFacts(const Moment& moment, const Place& place, const RiseAndSet& lastRiseAndSet);


}  // namespace tellura::astro
