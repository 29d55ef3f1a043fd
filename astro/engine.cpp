/*
 * Turns one clock reading and a place into the positions, times and percentages of Sun and Moon.
 * The clock's minute and the user's offset give the shown date and hour, and evaluateSunAndMoon
 * works from those. It uses two instants: the middle of the shown hour for the positions, and
 * local noon for rise and set; the Moon's illuminated part is taken against the noon Sun.
 * almanacFacts adds the calendar, season and distances at the exact minute. Nothing is remembered
 * between calls, so the caller passes in the last known rise and set.
 */
#include "astro/engine.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <optional>

namespace tellura::astro {

namespace {

constexpr double moonEpochOffset = 2444239.4;   // the Moon is taken 0.1 day after the Sun
// Serves as the zero point of the Moon's age; only the fraction of a month since it counts, not
// the number of months.
constexpr double referenceNewMoon = 2443192.6511;
constexpr double synodicMonth = 29.530589;
// A search for the last day with a sunrise gives up after a year.
constexpr int comparisonSearchDays = 366;

// Gives no value when the Sun stays up or down all day: the cosine of the hour angle then lies
// outside -1 to 1 and no angle belongs to it. Otherwise sunrise is the event at minus the hour
// angle and sunset the one at plus.
std::optional<RiseAndSet> riseAndSetOf(const DaySun& day, const Observer& observer) {
    const RiseSetHourAngle rs = riseSetHourAngle(day, observer.latitudeRadians);
    if (std::fabs(rs.cosine) > 1.0f) return std::nullopt;
    RiseAndSet r;
    // The half minute stays in the stored angle, so the angle and the clock time read from it
    // describe the same instant.
    r.sunriseAngle = eventTimeAngle(-rs.hourAngle, day, observer) + halfMinuteAngle;
    const ClockTime rise = angleToClock(r.sunriseAngle);
    r.sunriseHour = rise.hours;
    r.sunriseMinute = rise.minutes;
    r.sunsetAngle = eventTimeAngle(rs.hourAngle, day, observer) + halfMinuteAngle;
    const ClockTime set = angleToClock(r.sunsetAngle);
    r.sunsetHour = set.hours;
    r.sunsetMinute = set.minutes;
    r.sunsetHour12 = static_cast<std::int16_t>(twelveHour(static_cast<int>(std::floor(r.sunsetHour))));
    r.sunriseHour12 = static_cast<std::int16_t>(twelveHour(static_cast<int>(std::floor(r.sunriseHour))));
    // Comes after the clock fields, which are taken from the angle before a turn is added. Sunrise
    // at 5.5 and sunset at 1.5 radians make the sunset 7.78, so daylight is 2.28 of 6.28, about 36
    // percent.
    if (r.sunsetAngle < r.sunriseAngle) r.sunsetAngle += twoPi;
    r.daylightPercent = (r.sunsetAngle - r.sunriseAngle) * 100.0f / twoPi;
    return r;
}

// Rise and set time angles of the comparison day.
struct EventAngles {
    float sunrise = 0, sunset = 0;
};

// The comparison day: the last day before day d (days since daySunEpoch,
// single) that had a sunrise, searched back at most a year; none only at
// the poles.
std::optional<EventAngles> lastRiseAndSetBefore(float d, const Observer& observer) {
    for (int back = 1; back <= comparisonSearchDays; ++back) {
        d = d - 1.0f;
        const DaySun earlier = computeSunForDay(d);
        const RiseSetHourAngle ers = riseSetHourAngle(earlier, observer.latitudeRadians);
        if (std::fabs(ers.cosine) > 1.0f) {
            // Step over the days that cannot qualify, one subtraction each as
            // the day-by-day search would, so d keeps its exact value.
            const int skip = std::min(daysSurelyWithoutSunrise(earlier.declination, observer.latitudeRadians),
                                      comparisonSearchDays - back);
            for (int i = 0; i < skip; ++i) d = d - 1.0f;
            // Keeps back equal to the days stepped so far. With back at 1 and 30 days skipped, d
            // lies 31 days before the start and the loop goes on with day 32. The cap on skip
            // keeps the search inside its year.
            back += skip;
            continue;
        }
        // Both angles carry the same half minute as today's in riseAndSetOf, so it drops out when
        // the two days are compared.
        return EventAngles{eventTimeAngle(-ers.hourAngle, earlier, observer) + halfMinuteAngle,
                           eventTimeAngle(ers.hourAngle, earlier, observer) + halfMinuteAngle};
    }
    return std::nullopt;
}

// The Moon of an instant; its phase against the day Sun, its trend against
// the Sun of the instant.
struct MoonOfInstant {
    float rightAscensionHours = 0;
    float declinationDegrees = 0;
    float illuminatedPercent = 0;
    bool waxing = true;
    float ageDays = 0;
};

MoonOfInstant moonOfInstant(double julianDate, float dayEclipticLongitude, float sunRightAscensionHours) {
    MoonOfInstant m;
    // The difference is formed in double and only then narrowed. A whole Julian date of about 2.4
    // million would keep only quarter days in single, while a difference of 16000 days keeps about
    // a thousandth.
    const float d = static_cast<float>(julianDate - moonEpochOffset);
    const MoonPosition moon = computeMoon(d);
    const float lambda = moon.moonEclipticLongitude;
    const float beta = moon.moonEclipticLatitude;
    const float sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const float sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    const float sinEps = std::sin(fixedObliquity), cosEps = std::cos(fixedObliquity);

    // Turns ecliptic into equatorial coordinates. The two arguments are the y and x parts of the
    // Moon's direction in the plane of the equator; having both settles the quadrant.
    const float rightAscension =
        fullCircleAngle(cosBeta * sinLambda * cosEps - sinBeta * sinEps, cosBeta * cosLambda);
    m.rightAscensionHours = radToDeg(rightAscension) / 15.0f;

    // Dividing x by the cosine of the right ascension gives the length of the direction's
    // projection on the equator, which is the cosine of the declination.
    float declination = fullCircleAngle(cosBeta * sinLambda * sinEps + sinBeta * cosEps,
                                        cosBeta * cosLambda / std::cos(rightAscension));
    // A southern declination comes back as an angle just short of a full circle: 6.0 becomes
    // -0.283 radian, about 16 degrees south.
    if (declination > pi) declination -= twoPi;
    m.declinationDegrees = radToDeg(declination);

    m.illuminatedPercent = moonIllumination(lambda, dayEclipticLongitude);

    // Hours the Moon stands east of the Sun, brought into one day. With the Moon at 1 h and the
    // Sun at 23 h, -22 becomes 2, so the Moon is waxing.
    float h = m.rightAscensionHours - sunRightAscensionHours;
    if (h > 24.0f) h -= 24.0f;
    if (h < 0.0f) h += 24.0f;
    m.waxing = h < 12.0f;

    // Taking off the floor keeps the age from going negative before the reference too: 40 days
    // after it gives 10.47, one day before it gives 28.53.
    const double x = (julianDate - referenceNewMoon) / synodicMonth;
    m.ageDays = static_cast<float>((x - std::floor(x)) * synodicMonth);
    return m;
}

}  // namespace

SunOfInstant sunOfInstant(double julianDate) {
    SunOfInstant sun;
    const SunPosition p = sunPositionAt(julianDate);
    const double t = p.centuries, t2 = p.centuriesSquared, t3 = p.centuriesCubed;

    // The volatile store forces the sum to single before it is turned to radians, so no extra
    // precision slips into the later results. The constants with an f suffix likewise keep their
    // single-rounded values.
    volatile float obliquityDegrees =
        static_cast<float>(23.452294 - static_cast<double>(0.0130125f) * t -
                           static_cast<double>(0.00000164f) * t2 + static_cast<double>(0.000000503f) * t3);
    const double obliquity = degToRad(obliquityDegrees);

    volatile float trueLongitudeDegrees = static_cast<float>(p.trueLongitude);
    const float lambda = degToRad(trueLongitudeDegrees);
    sun.trueLongitudeRadians = lambda;
    const float sinLambda = std::sin(lambda);
    const float cosLambda = std::cos(lambda);
    const float raY = static_cast<float>(std::cos(obliquity) * static_cast<double>(sinLambda));
    const float rightAscension = fullCircleAngle(raY, cosLambda);
    sun.rightAscensionRadians = rightAscension;
    sun.rightAscensionHours = radToDeg(rightAscension) / 15.0f;

    // This is the arcsine written as an arctangent. The sine cannot exceed that of the obliquity,
    // about 0.4, so the root stays well away from zero.
    const float sd = static_cast<float>(std::sin(obliquity) * static_cast<double>(sinLambda));
    sun.declinationDegrees = radToDeg(std::atan(sd / std::sqrt(1.0f - sd * sd)));

    const double e = 0.01675104 - 0.0000418 * t - 0.000000126 * t2;
    const double tanHalf = std::tan(obliquity / 2.0);
    const double y = tanHalf * tanHalf;
    const double l0 = p.meanLongitudeRadians;
    const double m = p.meanAnomalyRadians;
    // A series in the orbit's eccentricity e and in y, the squared tangent of half the obliquity
    // (about 0.043); the result is in radians.
    const double eot = y * std::sin(2.0 * l0) - 2.0 * e * std::sin(m) +
                       4.0 * e * y * std::sin(m) * std::cos(2.0 * l0) -
                       0.5 * y * y * std::sin(4.0 * l0) - 1.25 * e * e * std::sin(2.0 * m);
    // The sky turns one degree in four minutes: 0.05 radian is 2.865 degrees, or 11.46 minutes.
    sun.equationOfTimeMinutes = static_cast<double>(radToDeg(static_cast<float>(eot))) * 4.0;
    return sun;
}

// Clock texts "MM-DD-YYYY" and "HH:MM:SS".
Moment readClock(SystemClock& clock, double clockOffsetDays) {
    const ClockReading reading = clock.now();
    Moment m;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const bool dateRead = std::sscanf(reading.date.c_str(), "%2d-%2d-%4d", &month, &day, &year) == 3 &&
                          month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 0 && year <= 9999;
    // Hour and minute are enough, so a text such as "12:30" still counts as read.
    const bool timeRead = std::sscanf(reading.time.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) >= 2 &&
                          hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    // Date and time are taken together or not at all. A good date beside an unreadable time leaves
    // all five fields at their defaults, never a mixture of the two.
    if (dateRead && timeRead) {
        m.month = month;
        m.day = day;
        m.year = year;
        m.hour = hour;
        m.minute = minute;
    }
    // Does not depend on the checks above: "12:30:45" gives 45 from its seventh character on, and
    // a text too short for seconds gives 0.
    m.second = reading.time.size() >= 8 ? std::atoi(reading.time.c_str() + 6) : 0;
    m.secondsOfDay = reading.seconds;
    m.clockOffsetDays = clockOffsetDays;
    return m;
}

namespace {

// The clock's minute as a local Julian date, from `minuteOffset` of the
// minute on (0: its start, 0.5: its middle).
double clockMinuteJulianDate(const Moment& m, double minuteOffset) {
    // The time of day becomes a fraction of the day: 6:30 on the 14th with a minuteOffset of 0.5
    // is 14 + 0.25 + 30.5/1440, about 14.2712.
    const double day = m.day + m.hour / 24.0 + (m.minute + minuteOffset) / 1440.0;
    return calendarToJulian(day, static_cast<float>(m.month), static_cast<float>(m.year));
}

}  // namespace

double clockJulianDate(const Moment& moment) { return clockMinuteJulianDate(moment, 0.0); }

// Aiming at the middle of the minute keeps rounding in the later split from landing in the minute
// before, as long as the offset is a whole number of minutes.
double localJulianDate(const Moment& moment) { return clockMinuteJulianDate(moment, 0.5) + moment.clockOffsetDays; }

ShownDateTime shownDateTime(const Moment& moment) { return splitLocalJulian(localJulianDate(moment)); }

double almanacJulianDate(const Moment& moment, const Place& place) {
    return universalJulianDate(clockJulianDate(moment) + moment.clockOffsetDays, place);
}

RiseAndSet SunMoonState::riseAndSet() const {
    // The values go in by position and must follow the member order of RiseAndSet, where
    // sunsetHour12 stands before sunriseHour12. Swapping those two would still compile.
    return {sunriseAngle, sunsetAngle,   sunriseHour,   sunriseMinute,  sunsetHour,
            sunsetMinute, sunsetHour12, sunriseHour12, daylightPercent};
}

SunMoonState evaluateSunAndMoon(const Moment& moment, const Place& place, const RiseAndSet& lastRiseAndSet) {
    SunMoonState s;
    const Observer observer = observerOf(place);
    // The offset can move the date as well as the hour, so everything below starts from the shown
    // time. Within one shown hour the instant is the same: 14:05 and 14:55 both use 14:30.
    const ShownDateTime shown = shownDateTime(moment);

    const float month = shown.month;
    const float year = shown.year;
    // The middle of the clock hour; the minutes are not used.
    s.evaluationJulianDate = universalJulianDate(
        calendarToJulian(shown.day + shown.hour / 24.0 + static_cast<double>(0.020833334f), month, year), place);
    s.dayStartJulianDate = s.evaluationJulianDate - 0.5;

    const SunOfInstant sun = sunOfInstant(s.evaluationJulianDate);
    s.sunRightAscensionHours = sun.rightAscensionHours;
    s.sunDeclinationDegrees = sun.declinationDegrees;
    s.equationOfTimeMinutes = sun.equationOfTimeMinutes;
    s.equationOfTimeHours = s.equationOfTimeMinutes / 60.0;

    // Rise and set use the Sun of local noon of the shown date.
    const double noon = localNoonJulianDate(shown.day, month, year, place);
    // The search for the comparison day starts from this same value, so it steps back in whole
    // days from today's noon.
    const float d = static_cast<float>(noon - daySunEpoch);
    const DaySun today = computeSunForDay(d);
    s.dayEclipticLongitude = today.eclipticLongitude;
    // A day without rise or set keeps the times of the last evaluated day
    // that had them; noRiseSet says they do not apply.
    const std::optional<RiseAndSet> riseSet = riseAndSetOf(today, observer);
    s.noRiseSet = riseSet ? 0.0f : 1.0f;
    // If the first evaluation falls on such a day and got {}, the angles and hours read zero and
    // both 12-hour fields read 12.
    const RiseAndSet& shownRiseSet = riseSet ? *riseSet : lastRiseAndSet;
    s.sunriseAngle = shownRiseSet.sunriseAngle;
    s.sunsetAngle = shownRiseSet.sunsetAngle;
    s.sunriseHour = shownRiseSet.sunriseHour;
    s.sunriseMinute = shownRiseSet.sunriseMinute;
    s.sunsetHour = shownRiseSet.sunsetHour;
    s.sunsetMinute = shownRiseSet.sunsetMinute;
    s.sunriseHour12 = shownRiseSet.sunriseHour12;
    s.sunsetHour12 = shownRiseSet.sunsetHour12;
    s.daylightPercent = shownRiseSet.daylightPercent;

    // Needs the noon Sun's longitude and the Sun's right ascension, so both must be set before
    // this call.
    const MoonOfInstant moon = moonOfInstant(s.evaluationJulianDate, s.dayEclipticLongitude, s.sunRightAscensionHours);
    s.moonRightAscensionHours = moon.rightAscensionHours;
    s.moonDeclinationDegrees = moon.declinationDegrees;
    s.moonIlluminatedPercent = moon.illuminatedPercent;
    s.moonWaxing = moon.waxing;
    s.moonAgeDays = moon.ageDays;

    // Without a comparison day the comparison takes today's angles, so the
    // changes read zero.
    const EventAngles before =
        lastRiseAndSetBefore(d, observer).value_or(EventAngles{s.sunriseAngle, s.sunsetAngle});
    s.previousSunriseAngle = before.sunrise;
    s.previousSunsetAngle = before.sunset;
    return s;
}

AlmanacFacts almanacFacts(const Moment& moment, const Place& place, const RiseAndSet& lastRiseAndSet) {
    AlmanacFacts facts;
    facts.shown = shownDateTime(moment);
    facts.sky = evaluateSunAndMoon(moment, place, lastRiseAndSet);
    facts.dayOfYear = dayOfYear(facts.shown, localJulianDate(moment));
    // Weekday, season and distances share this instant, while the sky keeps its mid-hour one: at
    // 14:00 with no offset, the sky is that of 14:30.
    facts.julianDate = almanacJulianDate(moment, place);
    facts.weekday = weekdayIndex(facts.julianDate, place.timeZone, place.longitude, place.daylightSaving);
    facts.season = computeSeason(place.latitude, facts.shown, facts.julianDate);
    facts.distances = distancesAt(facts.julianDate);
    return facts;
}

}  // namespace tellura::astro
