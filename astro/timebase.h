// Calendar and time base: Julian dates both ways, zone and daylight offsets,
// weekday and day of the year, and the small angle helpers every other
// astronomical routine uses. Widths (float / double) are part of the results.
#pragma once

#include <cstdint>

#include "core/settings.h"

namespace tellura::astro {

// Where the observer stands and the clock they keep, as plain numbers.
struct Place {
    float latitude = 0;         // degrees, north positive
    float longitude = 0;        // degrees, west positive
    float timeZone = 0;         // 0..23, hours westward from Greenwich
    float daylightSaving = 0;   // 1 on daylight-saving time, else 0
};
Place placeOf(const PresentSettings& settings);

// The circle constants are the single-precision roundings of pi and 2 pi.
inline constexpr float pi = 3.1415927410125732f;
inline constexpr float twoPi = 6.2831854820251465f;

// Degrees to radians by the double factor 0.01745329252, rounded to single.
float degToRad(float degrees);
// Radians to degrees by 57.29577951, rounded to single.
float radToDeg(float radians);
// Degrees reduced to [0, 360).
double reduceDegrees(double degrees);
// Angle in [0, 2 pi) whose tangent is y/x, quadrant from the signs; pi/2 for
// (0, 0) and any x = 0 with y >= 0, 3 pi/2 for x = 0 with y < 0.
float fullCircleAngle(float y, float x);

// A time angle (2 pi = 24 h) as hours and minutes rounded to the nearest
// minute. Hours are not wrapped: 23 h 59.6 min gives 24 h 0 min.
struct ClockTime {
    float hours = 0;     // 0..24
    float minutes = 0;   // 0..59
};
ClockTime angleToClock(float angle);

// A value moved by whole turns into [low, low + turn). Values within a few
// turns take the single steps they always took (the pixels depend on those
// roundings); values far beyond, and only those, are reduced at once, and
// one that is not a number becomes low.
float wrapInto(float value, float low, float turn);

// Greenwich time in hours of a local clock reading: zone - daylight + hour
// + minute / 60 + seconds / 3600, brought into 0..24 by one day either way
// (by whole days when that is not enough).
float greenwichHours(const Place& place, int hour, int minute, int seconds);

// An hour of the 24-hour clock (0..24) on the 12-hour clock: 0 and 12 are 12,
// 13 is 1.
int twelveHour(int hour);

// Julian date of a calendar date (Julian calendar before 1582 October 15).
// day may carry a fraction of a day; years 0..3000.
double calendarToJulian(double day, float month, float year);

struct CalendarDate {
    std::int16_t day = 1;     // 1..31, the day's fraction dropped
    std::int16_t month = 1;   // 1..12
    std::int16_t year = 0;    // 0..3000
};
CalendarDate julianToCalendar(double julianDate);

// Universal-Time Julian dates and the computer's time, in seconds since
// 1970-01-01 0:00 UT.
constexpr double unixEpochJulianDate = 2440587.5;
inline double julianDateOfUnixSeconds(double seconds) { return unixEpochJulianDate + seconds / 86400.0; }
inline double unixSecondsOfJulianDate(double julianDate) { return (julianDate - unixEpochJulianDate) * 86400.0; }

// The same method keeping the day's fraction: the date and the clock hour
// and minute of a local Julian date.
ShownDateTime splitLocalJulian(double localJulianDate);

// Signed zone offset in days: Universal Time = local standard time + offset.
// Zones 13..23 count as east of Greenwich (negative); zone 12 takes the side
// of the longitude (west positive gives +12 h).
double computeZoneOffset(float timeZone, float longitude);

// The daylight-saving hour in days (1/24 or 0).
double daylightOffsetDays(const Place& place);

// A local clock Julian date as Universal Time: plus the zone offset, less
// the daylight-saving hour.
double universalJulianDate(double localJulianDate, const Place& place);

// Universal-Time Julian date of noon on the local clock of a calendar date:
// the instant whose Sun gives the day's rise and set.
double localNoonJulianDate(double day, float month, float year, const Place& place);

// Weekday 0..6 (0 = Sunday, index into weekdayNames) of the local clock date
// belonging to a Universal-Time Julian date.
int weekdayIndex(double universalJulianDate, float timeZone, float longitude,
                 float daylightSaving);

// Day of the year 1..366 of the shown date; localJulianDate is the one the
// date was split from (it carries the half minute).
std::int16_t dayOfYear(const ShownDateTime& shown, double localJulianDate);

}  // namespace tellura::astro
