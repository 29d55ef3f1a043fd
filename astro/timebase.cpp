/*
 * Converts calendar dates to Julian dates and back, and moves instants between the observer's
 * clock and Universal Time. calendarToJulian is the forward path; splitJulian is the common
 * inverse, whose result julianToCalendar cuts to a date and splitLocalJulian to a date with hour
 * and minute. Both directions count the year from March, so the leap day ends it, and both change
 * calendar at 1582 October 15. Zones count westward, so the offset is added to reach Universal
 * Time and subtracted to leave it. The functions share no state, but the casts between float and
 * double affect their results.
 */
#include "astro/timebase.h"

#include <cmath>

namespace tellura::astro {

namespace {
// Single constants of the calendar methods.
constexpr float meeusMonthFactor = 30.6001f;
constexpr float meeusYearOffset = 122.1f;
}  // namespace

// Filled by position, so the order must follow the members of Place.
Place placeOf(const PresentSettings& settings) {
    return {settings.latitude, settings.longitude, settings.timeZone, settings.daylightSaving};
}

float degToRad(float degrees) {
    // The stored float is the rounding; a volatile keeps the compiler from
    // carrying the double product on.
    volatile float r = static_cast<float>(static_cast<double>(degrees) * 0.01745329252);
    return r;
}

float radToDeg(float radians) {
    volatile float r = static_cast<float>(static_cast<double>(radians) * 57.29577951);
    return r;
}

double reduceDegrees(double degrees) {
    const double turns = degrees / 360.0;
    // Floor rather than truncation brings negative input into range: -30 is -0.0833 turns, less -1
    // leaves 0.9167, which gives 330.
    return (turns - std::floor(turns)) * 360.0;
}

float fullCircleAngle(float y, float x) {
    float r;
    // The arctangent covers only -pi/2..pi/2, so a negative x adds half a turn below: y = -1, x =
    // -1 gives pi/4, then 5 pi/4. Zero x is handled apart to avoid the division.
    if (x != 0.0f) {
        r = std::atan(y / x);
    } else {
        r = pi / 2.0f;
        if (y < 0.0f) r = -r;
    }
    if (x < 0.0f) r += pi;
    if (r < 0.0f) r += twoPi;
    return r;
}

ClockTime angleToClock(float angle) {
    const float h = static_cast<float>(static_cast<double>(angle) * 24.0 / static_cast<double>(twoPi));
    ClockTime t;
    t.hours = std::floor(h);
    t.minutes = std::floor((h - t.hours) * 60.0f + 0.5f);
    // Rounding can reach 60: 6 h 59.7 min arrives here as 60 min and is carried to 7 h 0 min.
    if (t.minutes > 59.0f) {
        t.minutes = 0.0f;
        t.hours += 1.0f;
    }
    return t;
}

// 2000 January 1.5 becomes month 13 of 1999, so a = 19, b = -13, yearDays = 730134, monthDays =
// 428, and the sum is 2451545.0.
double calendarToJulian(double day, float month, float year) {
    float m = month;
    float y = year;
    if (m < 3.0f) {
        y -= 1.0f;
        m += 12.0f;
    }
    const float a = std::floor(y / 100.0f);
    float b = 0.0f;
    // Tested after the month shift: January 1583 is month 13 of 1582 here, matches none of the
    // three conditions and counts as Gregorian.
    const bool julianCalendar = y < 1582.0f || (y == 1582.0f && m < 10.0f) ||
                                (y == 1582.0f && m == 10.0f && day < 15.0);
    if (!julianCalendar) b = 2.0f - a + std::floor(a / 4.0f);
    const float yearDays = std::floor(365.25f * y);
    const float monthDays = std::floor(meeusMonthFactor + meeusMonthFactor * m);
    return static_cast<double>(b) + static_cast<double>(yearDays) + static_cast<double>(monthDays) +
           day + 1720994.5;
}

namespace {

// The inverse method up to the day with its fraction; shared by
// julianToCalendar and splitLocalJulian, which keeps the fraction.
struct SplitDate {
    double dayWithFraction;
    float e;
    float g;
};

// 2451545.0 gives z = 2451545, f = 0.5, alpha = 15, b = 2453082, g = 6715, d = 2452653, e = 14 and
// day 1.5, which monthOf and yearOf turn into January 2000.
SplitDate splitJulian(double julianDate) {
    const float z = static_cast<float>(std::floor(julianDate + 0.5));
    const float f = static_cast<float>(0.5 - static_cast<double>(z) + julianDate);
    float a = z;
    if (z >= 2299161.0f) {
        const float alpha = static_cast<float>(std::floor((static_cast<double>(z) - 1867216.25) / 36524.25));
        a = z + 1.0f + alpha - std::floor(alpha / 4.0f);
    }
    const float b = a + 1524.0f;
    // Wider than single inside: in single, B - 122.1 loses the tenth once B
    // passes 2^21, and 29 February comes out as 31 February of the next year.
    const float g = static_cast<float>(std::floor((static_cast<double>(b) - static_cast<double>(meeusYearOffset)) / 365.25));
    const float d = static_cast<float>(std::floor(365.25 * static_cast<double>(g)));
    const float e = static_cast<float>(
        std::floor((static_cast<double>(b) - static_cast<double>(d)) / static_cast<double>(meeusMonthFactor)));
    const double monthStart = std::floor(static_cast<double>(meeusMonthFactor) * static_cast<double>(e));
    const double dayWithFraction =
        static_cast<double>(b) - static_cast<double>(d) - monthStart + static_cast<double>(f);
    return {dayWithFraction, e, g};
}

// e is 4 for March up to 13 for December, then 14 and 15 for January and February, which yearOf
// moves into the following year.
std::int16_t monthOf(float e) { return static_cast<std::int16_t>(e < 13.5f ? e - 1.0f : e - 13.0f); }

std::int16_t yearOf(float g, std::int16_t month) {
    return static_cast<std::int16_t>(month > 2.5 ? g - 4716.0f : g - 4715.0f);
}

}  // namespace

CalendarDate julianToCalendar(double julianDate) {
    const SplitDate s = splitJulian(julianDate);
    CalendarDate c;
    c.day = static_cast<std::int16_t>(std::floor(s.dayWithFraction));
    c.month = monthOf(s.e);
    c.year = yearOf(s.g, c.month);
    return c;
}

ShownDateTime splitLocalJulian(double localJulianDate) {
    const SplitDate s = splitJulian(localJulianDate);
    ShownDateTime shown;
    const double day = std::floor(s.dayWithFraction);
    const double r = s.dayWithFraction - day;
    const double hours = 24.0 * r;
    const double hour = std::floor(hours);
    shown.day = static_cast<std::int16_t>(day);
    shown.hour = static_cast<std::int16_t>(hour);
    // Cut, not rounded; a caller wanting the nearest minute adds half a minute to the date first.
    shown.minute = static_cast<std::int16_t>(std::floor((hours - hour) * 60.0));
    shown.month = monthOf(s.e);
    shown.year = yearOf(s.g, shown.month);
    return shown;
}

double computeZoneOffset(float timeZone, float longitude) {
    float hours = timeZone;
    if (timeZone > 12.0f) hours = timeZone - 24.0f;
    if (timeZone == 12.0f) hours = longitude >= 0.0f ? 12.0f : -12.0f;
    return static_cast<double>(hours) / 24.0;
}

double daylightOffsetDays(const Place& place) { return static_cast<double>(place.daylightSaving) / 24.0; }

double universalJulianDate(double localJulianDate, const Place& place) {
    return localJulianDate + (computeZoneOffset(place.timeZone, place.longitude) - daylightOffsetDays(place));
}

double localNoonJulianDate(double day, float month, float year, const Place& place) {
    // The half day turns midnight into noon: 1994 June 21 in zone 5 with daylight saving is
    // 2449525.0 + 4/24 = 2449525.1667.
    return universalJulianDate(calendarToJulian(day + 0.5, month, year), place);
}

int weekdayIndex(double universalJulianDate, float timeZone, float longitude, float daylightSaving) {
    // The local instant counted in whole seconds from a noon-based epoch, so
    // that midnight itself belongs to the new day: a zone offset rounded to
    // single (or the date-line zone's 0.4999) would otherwise land a hair
    // before midnight and give the previous day's name.
    const double local = universalJulianDate - computeZoneOffset(timeZone, longitude) +
                         static_cast<double>(daylightSaving) / 24.0 + 0.5;
    const long long seconds = std::llround(local * 86400.0);
    long long days = seconds / 86400;
    // Integer division truncates toward zero, so a negative remainder needs one day less to act as
    // a floor.
    if (seconds % 86400 < 0) days -= 1;
    // The constant aligns the count with Sunday = 0: 2000 January 1 has days = 2451545, and
    // 4451544 % 7 = 6, Saturday.
    long long index = (days + 1999999) % 7;
    if (index < 0) index += 7;
    return static_cast<int>(index);
}

std::int16_t dayOfYear(const ShownDateTime& shown, double localJulianDate) {
    // Day 0 of January at the shown hour and minute, so the difference is the day number plus the
    // part of a minute the split dropped, which the floor removes.
    const double dayZero = calendarToJulian(
        static_cast<double>(shown.hour) / 24.0 + static_cast<double>(shown.minute) / 1440.0, 1.0f,
        static_cast<float>(shown.year));
    return static_cast<std::int16_t>(std::floor(localJulianDate - dayZero));
}

float wrapInto(float value, float low, float turn) {
    if (!std::isfinite(value)) return low;
    if (value < low - 4 * turn || value >= low + 5 * turn) {
        value = low + std::fmod(value - low, turn);
        // fmod keeps the sign of its first argument, so a value below low can still come out one
        // turn short.
        if (value < low) value += turn;
    }
    while (value < low) value += turn;
    while (value >= low + turn) value -= turn;
    return value;
}

float greenwichHours(const Place& place, int hour, int minute, int seconds) {
    float hours = place.timeZone - place.daylightSaving + static_cast<float>(hour) +
                  static_cast<float>(minute) / 60.0f + static_cast<float>(seconds) / 3600.0f;
    // Values between 23 and 24 also drop below zero here, and the next test brings them back: 23.5
    // to -0.5 to 23.5.
    if (hours > 23) hours -= 24;
    if (hours < 0) hours += 24;
    // A zone outside its range (no file holds one) is brought into the day.
    return hours >= 0 && hours < 24 ? hours : wrapInto(hours, 0, 24);
}

int twelveHour(int hour) {
    if (hour == 0) return 12;
    return hour > 12 ? hour - 12 : hour;
}

}  // namespace tellura::astro
