#include "astro/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tellura::astro {

namespace {

// Clock texts "MM-DD-YYYY" and "HH:MM:SS". A clock whose texts cannot be
// read counts as the PC's unset clock, 1 January 1980, 0:00.
struct ClockFields {
    int month = 1, day = 1, year = 1980, hour = 0, minute = 0;
};

ClockFields parseClock(const ClockReading& reading) {
    ClockFields c;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const bool dateRead = std::sscanf(reading.date.c_str(), "%2d-%2d-%4d", &month, &day, &year) == 3 &&
                          month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 0 && year <= 9999;
    const bool timeRead = std::sscanf(reading.time.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) >= 2 &&
                          hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    if (dateRead && timeRead) {
        c.month = month;
        c.day = day;
        c.year = year;
        c.hour = hour;
        c.minute = minute;
    }
    return c;
}

constexpr double moonEpochOffset = 2444239.4;   // the Moon is taken 0.1 day after the Sun
constexpr double referenceNewMoon = 2443192.6511;
constexpr double synodicMonth = 29.530589;
// A search for the last day with a sunrise gives up after a year.
constexpr int comparisonSearchDays = 366;


}  // namespace

Engine::Engine(Pc& pc) : Engine(pc.clock) {}

Engine::Engine(SystemClock& clock)
    : weekdayNames{"Sunday,", "Monday,", "Tuesday,", "Wednesday,", "Thursday,", "Friday,", "Saturday,"},
      monthNames{"",     "January", "February",  "March",   "April",    "May",     "June",
                 "July", "August",  "September", "October", "November", "December"},
      monthAbbreviations{"", "JAN", "FEB", "MAR", "APR", "May", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
      hourLabels{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                 "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"},
      clock_(clock) {}

void Engine::readCurrentTime(const PresentSettings& settings, ShownDateTime& shown) {
    const ClockFields c = parseClock(clock_.now());
    const double day = c.day + c.hour / 24.0 + (c.minute + 0.5) / 1440.0;
    localJulianDate_ = calendarToJulian(day, static_cast<float>(c.month), static_cast<float>(c.year)) +
                       settings.clockOffsetDays;
    shown = splitLocalJulian(localJulianDate_);
}

double Engine::readClockJulianDate() {
    const ClockFields c = parseClock(clock_.now());
    const double day = c.day + c.hour / 24.0 + c.minute / 1440.0;
    return calendarToJulian(day, static_cast<float>(c.month), static_cast<float>(c.year));
}

double Engine::almanacJulianDate(const PresentSettings& settings) {
    const double x = readClockJulianDate();
    computeZoneOffset(settings);
    computeDaylightOffset(settings);
    return x + settings.clockOffsetDays + (zoneOffsetDays_ - daylightOffsetDays_);
}

void Engine::computeZoneOffset(const PresentSettings& settings) {
    zoneOffsetDays_ = astro::computeZoneOffset(settings.timeZone, settings.longitude);
}

void Engine::computeDaylightOffset(const PresentSettings& settings) {
    daylightOffsetDays_ = static_cast<double>(settings.daylightSaving) / 24.0;
}

const SunPosition& Engine::computeSunPosition(double julianDate) {
    sunPosition_ = sunPositionAt(julianDate);
    ++sunEvaluations_;
    return sunPosition_;
}

void Engine::evaluateSunAndMoon(const PresentSettings& settings, ShownDateTime& shown) {
    SunMoonState& s = state_;
    const Observer observer = observerOf(settings);
    computeZoneOffset(settings);
    computeDaylightOffset(settings);
    readCurrentTime(settings, shown);

    const float month = shown.month;
    const float year = shown.year;
    // The middle of the clock hour; the minutes are not used.
    s.evaluationJulianDate =
        zoneOffsetDays_ - daylightOffsetDays_ +
        calendarToJulian(shown.day + shown.hour / 24.0 + static_cast<double>(0.020833334f), month, year);
    s.dayStartJulianDate = s.evaluationJulianDate - 0.5;

    const SunPosition& p = computeSunPosition(s.evaluationJulianDate);
    const double t = p.centuries, t2 = p.centuriesSquared, t3 = p.centuriesCubed;

    volatile float obliquityDegrees =
        static_cast<float>(23.452294 - static_cast<double>(0.0130125f) * t -
                           static_cast<double>(0.00000164f) * t2 + static_cast<double>(0.000000503f) * t3);
    const double obliquity = degToRad(obliquityDegrees);

    volatile float trueLongitudeDegrees = static_cast<float>(p.trueLongitude);
    const float lambda = degToRad(trueLongitudeDegrees);
    const float sinLambda = std::sin(lambda);
    const float cosLambda = std::cos(lambda);
    const float raY = static_cast<float>(std::cos(obliquity) * static_cast<double>(sinLambda));
    const float rightAscension = fullCircleAngle(raY, cosLambda);
    s.sunRightAscensionHours = radToDeg(rightAscension) / 15.0f;

    const float sd = static_cast<float>(std::sin(obliquity) * static_cast<double>(sinLambda));
    s.sunDeclinationDegrees = radToDeg(std::atan(sd / std::sqrt(1.0f - sd * sd)));

    {
        const double e = 0.01675104 - 0.0000418 * t - 0.000000126 * t2;
        const double tanHalf = std::tan(obliquity / 2.0);
        const double y = tanHalf * tanHalf;
        const double l0 = p.meanLongitudeRadians;
        const double m = p.meanAnomalyRadians;
        const double eot = y * std::sin(2.0 * l0) - 2.0 * e * std::sin(m) +
                           4.0 * e * y * std::sin(m) * std::cos(2.0 * l0) -
                           0.5 * y * y * std::sin(4.0 * l0) - 1.25 * e * e * std::sin(2.0 * m);
        s.equationOfTimeMinutes = static_cast<double>(radToDeg(static_cast<float>(eot))) * 4.0;
        s.equationOfTimeHours = s.equationOfTimeMinutes / 60.0;
    }

    // Rise and set use the Sun of local noon of the shown date.
    const double noon = zoneOffsetDays_ - daylightOffsetDays_ + calendarToJulian(shown.day + 0.5, month, year);
    float d = static_cast<float>(noon - daySunEpoch);
    s.noRiseSet = 0.0f;

    const DaySun today = computeSunForDay(d);
    s.dayEclipticLongitude = today.eclipticLongitude;
    const RiseSetHourAngle rs = riseSetHourAngle(today, observer.latitudeRadians);
    if (std::fabs(rs.cosine) > 1.0f) {
        s.noRiseSet = 1.0f;
    } else {
        s.sunriseAngle = eventTimeAngle(-rs.hourAngle, today, observer) + halfMinuteAngle;
        const ClockTime rise = angleToClock(s.sunriseAngle);
        s.sunriseHour = rise.hours;
        s.sunriseMinute = rise.minutes;
        s.sunsetAngle = eventTimeAngle(rs.hourAngle, today, observer) + halfMinuteAngle;
        const ClockTime set = angleToClock(s.sunsetAngle);
        s.sunsetHour = set.hours;
        s.sunsetMinute = set.minutes;
        auto twelveHour = [](float hour) {
            auto h = static_cast<std::int16_t>(std::floor(hour));
            if (h > 12) h = static_cast<std::int16_t>(h - 12);
            if (h == 0) h = 12;
            return h;
        };
        s.sunsetHour12 = twelveHour(s.sunsetHour);
        s.sunriseHour12 = twelveHour(s.sunriseHour);
        if (s.sunsetAngle < s.sunriseAngle) s.sunsetAngle += twoPi;
        s.daylightPercent = (s.sunsetAngle - s.sunriseAngle) * 100.0f / twoPi;
    }

    evaluateMoon(s.dayEclipticLongitude);

    // The comparison day: the last day before today that had a sunrise,
    // searched back at most a year. When there is none (only at the poles)
    // the comparison takes today's angles, so the changes read zero.
    s.previousSunriseAngle = s.sunriseAngle;
    s.previousSunsetAngle = s.sunsetAngle;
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
            back += skip;
            continue;
        }
        s.previousSunriseAngle = eventTimeAngle(-ers.hourAngle, earlier, observer) + halfMinuteAngle;
        s.previousSunsetAngle = eventTimeAngle(ers.hourAngle, earlier, observer) + halfMinuteAngle;
        break;
    }
}

void Engine::evaluateMoon(float dayEclipticLongitude) {
    SunMoonState& s = state_;
    const float d = static_cast<float>(s.evaluationJulianDate - moonEpochOffset);
    const MoonPosition moon = computeMoon(d);
    const float lambda = moon.moonEclipticLongitude;
    const float beta = moon.moonEclipticLatitude;
    const float sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const float sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    const float sinEps = std::sin(fixedObliquity), cosEps = std::cos(fixedObliquity);

    const float rightAscension =
        fullCircleAngle(cosBeta * sinLambda * cosEps - sinBeta * sinEps, cosBeta * cosLambda);
    s.moonRightAscensionHours = radToDeg(rightAscension) / 15.0f;

    float declination = fullCircleAngle(cosBeta * sinLambda * sinEps + sinBeta * cosEps,
                                        cosBeta * cosLambda / std::cos(rightAscension));
    if (declination > pi) declination -= twoPi;
    s.moonDeclinationDegrees = radToDeg(declination);

    s.moonIlluminatedPercent = moonIllumination(lambda, dayEclipticLongitude);

    float h = s.moonRightAscensionHours - s.sunRightAscensionHours;
    if (h > 24.0f) h -= 24.0f;
    if (h < 0.0f) h += 24.0f;
    const bool waxing = h < 12.0f;
    s.moonTrendUpper = waxing ? "WAXING" : "WANING";
    s.moonTrend = waxing ? "waxing" : "waning";

    const double x = (s.evaluationJulianDate - referenceNewMoon) / synodicMonth;
    s.moonAgeDays = static_cast<float>((x - std::floor(x)) * synodicMonth);
}

void Engine::computeDistances() {
    const Distances d =
        distancesFor(sunPosition_.centuries, sunPosition_.centuriesSquared, sunPosition_.centuriesCubed);
    state_.moonDistanceMiles = d.moonDistanceMiles;
    state_.moonDistancePercent = d.moonDistancePercent;
    state_.sunDistanceMiles = d.sunDistanceMiles;
    state_.sunDistancePercent = d.sunDistancePercent;
}

}  // namespace tellura::astro
