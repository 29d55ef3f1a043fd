// The astronomical engine of one program run: the offsets and local Julian
// date of the last clock reading, and SunMoonState, the record both maps
// read. The almanac page gets its own value, AlmanacFacts, from one clock
// reading. One Engine per program; no globals.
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
};

// Everything the almanac page prints, from one reading of the clock.
struct AlmanacFacts {
    ShownDateTime shown;        // the local date and time of the reading
    std::int16_t dayOfYear = 1;
    double julianDate = 0;      // UT of the exact clock minute plus the clock offset
    int weekday = 0;            // of the local date, 0 = Sunday
    SeasonInfo season;
    SunMoonState sky;           // the map evaluation of the same reading
    Distances distances;        // at julianDate
};

class Engine {
public:
    explicit Engine(Pc& pc);
    explicit Engine(SystemClock& clock);

    // Reads the computer's clock, adds the clock offset and fills `shown`
    // and localJulianDate(). The instant is the middle of the clock minute.
    void readCurrentTime(const PresentSettings& settings, ShownDateTime& shown);
    // The clock's exact minute as a Julian date (local time, no half minute,
    // no clock offset).
    double readClockJulianDate();
    // Universal-Time Julian date of the exact clock minute plus the clock
    // offset; also sets zoneOffsetDays and daylightOffsetDays.
    double almanacJulianDate(const PresentSettings& settings);

    // Of the last clock reading: the local Julian date (with the half
    // minute and the clock offset), and the zone and daylight offsets.
    double localJulianDate() const { return localJulianDate_; }
    double zoneOffsetDays() const { return zoneOffsetDays_; }
    double daylightOffsetDays() const { return daylightOffsetDays_; }

    // Reads the clock and fills every field of state(). `shown` receives the
    // clock reading.
    void evaluateSunAndMoon(const PresentSettings& settings, ShownDateTime& shown);

    // Reads the clock once and evaluates for that reading: state() and the
    // offsets change as evaluateSunAndMoon changes them.
    AlmanacFacts almanac(const PresentSettings& settings);

    const SunMoonState& state() const { return state_; }

private:
    // The clock texts as numbers.
    struct ClockFields {
        int month = 1, day = 1, year = 1980, hour = 0, minute = 0;
    };
    ClockFields readClock();
    void takeReading(const PresentSettings& settings, const ClockFields& clock, ShownDateTime& shown);
    void setOffsets(const PresentSettings& settings);
    void evaluateAt(const PresentSettings& settings, const ClockFields& clock, ShownDateTime& shown);

    SystemClock& clock_;
    SunMoonState state_;
    double zoneOffsetDays_ = 0;
    double daylightOffsetDays_ = 0;
    double localJulianDate_ = 0;
};

}  // namespace tellura::astro
