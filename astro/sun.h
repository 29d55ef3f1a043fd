// The Sun: the Meeus model of the instant (right ascension, declination,
// equation of time, seasons, distance) and the low-precision model of one
// day (sunrise and sunset, the Sun the Moon's phase is measured against).
#pragma once

#include <cstdint>

#include "astro/timebase.h"

namespace tellura::astro {

// Constants of the day model (radians unless said), epoch JD 2444239.5.
inline constexpr double daySunEpoch = 2444239.5;       // 1980 January 1, 0 h UT
inline constexpr float anomalyAtEpoch = 6.234712f;
inline constexpr float anomalyRate = 0.01720197f;      // per day
inline constexpr float longitudeAtEpoch = 4.883766f;
inline constexpr float longitudeRate = 0.01720279f;    // per day
inline constexpr float orbitEccentricity = 0.016728f;
inline constexpr float halfMinuteAngle = 0.00218f;     // added to every rise and set
inline constexpr float fixedObliquity = 0.409095f;

// Working values of the Meeus Sun for one instant.
struct SunPosition {
    double centuries = 0;            // T, Julian centuries from JD 2415020.0
    double centuriesSquared = 0;     // T^2
    double centuriesCubed = 0;       // T^3
    double meanLongitude = 0;        // L0, degrees, not reduced
    float meanLongitudeRadians = 0;  // degToRad(L0), single
    double meanAnomaly = 0;          // M, degrees, not reduced
    float meanAnomalyRadians = 0;    // degToRad(M), single
    double centreCorrection = 0;     // degrees
    double trueLongitude = 0;        // degrees, not reduced
    double apparentLongitude = 0;    // degrees, not reduced
};

// Meeus Sun of a Julian date (Universal Time).
SunPosition sunPositionAt(double julianDate);

// The Sun of one day (all single, radians).
struct DaySun {
    float meanLongitude = 0;       // [0, 2 pi)
    float eclipticLongitude = 0;   // not reduced
    float declination = 0;         // (-pi, pi]
    float rightAscension = 0;      // [0, 2 pi)
};

// d: days since daySunEpoch, single.
DaySun computeSunForDay(float d);

// The observer of one evaluation: the place turned into radians once.
struct Observer {
    float latitudeRadians = 0;       // north positive
    float longitudeRadians = 0;      // west positive
    float zoneMeridianRadians = 0;   // degToRad(15 timeZone)
    float daylightSaving = 0;        // 1 or 0
};
Observer observerOf(const Place& place);

// Local clock time (daylight saving included) of the event at signed hour
// angle h on that day, as a time angle: [0, 2 pi + one hour), not reduced.
float eventTimeAngle(float hourAngle, const DaySun& day, const Observer& observer);

struct RiseSetHourAngle {
    float cosine = 0;       // cos H; |cos H| > 1 means no rise or set that day
    float hourAngle = 0;    // H in [0, pi] when |cos H| <= 1, else 0
};
RiseSetHourAngle riseSetHourAngle(const DaySun& day, float latitudeRadians);

// For a day whose Sun neither rises nor sets: how many of the days before it
// surely have no rise or set either, from how far its rise-set cosine lies
// outside [-1, 1] and the day Sun's declination moving less than 0.0075
// radians a day. Latitude and declination in radians.
int daysSurelyWithoutSunrise(float declination, float latitudeRadians);

}  // namespace tellura::astro
