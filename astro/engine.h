// The astronomical engine of one program run: the name tables, the offsets
// and local Julian date of the last clock reading, the Meeus Sun working
// values with their counter, and SunMoonState, the record the almanac and
// both maps read. One Engine per program; no globals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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
    std::string moonTrendUpper = "WAXING";   // "WAXING" or "WANING"
    std::string moonTrend = "waxing";        // "waxing" or "waning"
    float moonAgeDays = 0;               // days since the last mean new moon, [0, 29.530589)
    // Set only by computeDistances
    double moonDistanceMiles = 0;
    float moonDistancePercent = 0;       // of 384400 km
    double sunDistanceMiles = 0;
    float sunDistancePercent = 0;        // of 149600000 km
};

class Engine {
public:
    explicit Engine(Pc& pc);
    explicit Engine(SystemClock& clock);

    // Name tables. monthNames and monthAbbreviations are indexed 1..12
    // (entry 0 is empty); the fifth abbreviation is "May" in mixed case.
    const std::array<std::string_view, 7> weekdayNames;
    const std::array<std::string_view, 13> monthNames;
    const std::array<std::string_view, 13> monthAbbreviations;
    const std::array<std::string_view, 24> hourLabels;

    // Reads the computer's clock, adds the clock offset and fills `shown`
    // and localJulianDate(). The instant is the middle of the clock minute.
    void readCurrentTime(const PresentSettings& settings, ShownDateTime& shown);
    // The clock's exact minute as a Julian date (local time, no half minute,
    // no clock offset).
    double readClockJulianDate();
    // Universal-Time Julian date of the exact clock minute plus the clock
    // offset; also sets zoneOffsetDays and daylightOffsetDays.
    double almanacJulianDate(const PresentSettings& settings);

    // Sets zoneOffsetDays() from the settings' zone and longitude.
    void computeZoneOffset(const PresentSettings& settings);
    // Sets daylightOffsetDays() = daylightSaving / 24.
    void computeDaylightOffset(const PresentSettings& settings);

    double localJulianDate() const { return localJulianDate_; }
    double zoneOffsetDays() const { return zoneOffsetDays_; }
    double daylightOffsetDays() const { return daylightOffsetDays_; }

    // Meeus Sun of the instant; keeps it as sunPosition() and adds 1 to
    // sunEvaluations().
    const SunPosition& computeSunPosition(double julianDate);
    const SunPosition& sunPosition() const { return sunPosition_; }
    std::int16_t sunEvaluations() const { return sunEvaluations_; }

    // Reads the clock and fills every Sun and Moon field of state() except
    // the four distances. `shown` receives the clock reading.
    void evaluateSunAndMoon(const PresentSettings& settings, ShownDateTime& shown);
    // Fills the four distance fields from the last computeSunPosition.
    void computeDistances();

    // Season for the almanac instant (UT) in the year of `shown`; uses and
    // leaves changed the Sun working values and their counter.
    SeasonInfo computeSeason(const PresentSettings& settings, const ShownDateTime& shown,
                             double almanacJulianDate);
    // The five refined event instants (UT) for `year` (see SeasonEvents).
    SeasonEvents seasonEvents(float year);

    const SunMoonState& state() const { return state_; }

private:
    double refineSeasonEvent(double meanInstant, float targetLongitude);
    void evaluateMoon(float dayEclipticLongitude);

    SystemClock& clock_;
    SunMoonState state_;
    SunPosition sunPosition_;
    std::int16_t sunEvaluations_ = 0;
    double zoneOffsetDays_ = 0;
    double daylightOffsetDays_ = 0;
    double localJulianDate_ = 0;
};

}  // namespace tellura::astro
