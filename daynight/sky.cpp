// The one place the picture meets the astronomical engine: the Sun and the
// Moon of a moment from the engine's public functions, taken the way the
// almanac takes them, and the calendar of the moment.
#include <algorithm>
#include <cmath>

#include "astro/engine.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/timebase.h"
#include "daynight/daynight.h"
#include "daynight/layout.h"

namespace tellura::daynight {

namespace {

// Right ascension and declination in degrees.
struct Equatorial {
    double rightAscension = 0;
    double declination = 0;
};

// The engine's Sun of an instant (the almanac's): the Meeus Sun, its
// obliquity, right ascension and declination in single as the engine forms
// them, and the equation of time in minutes.
struct SunOfMoment {
    Equatorial position;
    double equationOfTimeMinutes = 0;
    float trueLongitudeRadians = 0;
};

SunOfMoment sunOf(double julianDate) {
    const astro::SunOfInstant engine = astro::sunOfInstant(julianDate);
    SunOfMoment sun;
    sun.position.rightAscension = astro::radToDeg(engine.rightAscensionRadians);
    sun.position.declination = engine.declinationDegrees;
    sun.trueLongitudeRadians = engine.trueLongitudeRadians;
    sun.equationOfTimeMinutes = engine.equationOfTimeMinutes;
    return sun;
}

// The engine's Moon at the moment itself (the lunar theory counts days from
// JD 2444239.5), right ascension and declination as the almanac forms them.
struct MoonOfMoment {
    Equatorial position;
    float eclipticLongitude = 0;
};

MoonOfMoment moonOf(double julianDate) {
    using namespace tellura::astro;
    const MoonPosition moon = computeMoon(static_cast<float>(julianDate - daySunEpoch));
    const float lambda = moon.moonEclipticLongitude;
    const float beta = moon.moonEclipticLatitude;
    const float sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const float sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    const float sinEps = std::sin(fixedObliquity), cosEps = std::cos(fixedObliquity);
    const float rightAscension =
        fullCircleAngle(cosBeta * sinLambda * cosEps - sinBeta * sinEps, cosBeta * cosLambda);
    float declination = fullCircleAngle(cosBeta * sinLambda * sinEps + sinBeta * cosEps,
                                        cosBeta * cosLambda / std::cos(rightAscension));
    if (declination > pi) declination -= twoPi;
    MoonOfMoment m;
    m.position.rightAscension = radToDeg(rightAscension);
    m.position.declination = radToDeg(declination);
    m.eclipticLongitude = lambda;
    return m;
}


// Position angle of the bright limb (degrees from north through east) of a
// body lit by the Sun: the direction towards the Sun on the sky.
double brightLimbAngle(const Equatorial& sun, const Equatorial& moon) {
    const double ds = sun.declination / degreesPerRadian, dm = moon.declination / degreesPerRadian;
    const double dra = (sun.rightAscension - moon.rightAscension) / degreesPerRadian;
    const double y = std::cos(ds) * std::sin(dra);
    const double x = std::sin(ds) * std::cos(dm) - std::cos(ds) * std::sin(dm) * std::cos(dra);
    double angle = std::atan2(y, x) * degreesPerRadian;
    if (angle < 0) angle += 360.0;
    return angle;
}

}  // namespace

UniversalTime universalTimeOf(const tellura::Moment& utc) {
    const double day = utc.day + utc.hour / 24.0 + utc.minute / 1440.0 + utc.second / 86400.0;
    return {astro::calendarToJulian(day, static_cast<float>(utc.month), static_cast<float>(utc.year))};
}

UniversalTime universalTimeFromUnix(double seconds) { return {astro::julianDateOfUnixSeconds(seconds)}; }

Sky skyAt(UniversalTime moment) {
    const double jd = moment.julianDate;
    const SunOfMoment sun = sunOf(jd);
    const MoonOfMoment moon = moonOf(jd);

    // The Sun stands over the meridian where apparent solar time is noon.
    double dayFraction = std::fmod(jd + 0.5, 1.0);
    if (dayFraction < 0) dayFraction += 1.0;
    const double universalHours = dayFraction * 24.0;
    const double subSolarLongitude =
        wrapLongitude(15.0 * (12.0 - universalHours - sun.equationOfTimeMinutes / 60.0));
    // Greenwich's sidereal angle from the Sun's hour angle there, so the
    // Moon is placed in the same frame as the Sun.
    const double greenwichSidereal = sun.position.rightAscension - subSolarLongitude;

    Sky sky;
    sky.subSolar = {sun.position.declination, subSolarLongitude};
    sky.sunDeclination = sun.position.declination;
    sky.sunRightAscension = sun.position.rightAscension;
    sky.moonRightAscension = moon.position.rightAscension;
    sky.subLunar = {moon.position.declination, wrapLongitude(moon.position.rightAscension - greenwichSidereal)};
    sky.moonIlluminated =
        static_cast<double>(astro::moonIllumination(moon.eclipticLongitude, sun.trueLongitudeRadians)) / 100.0;
    double h = (moon.position.rightAscension - sun.position.rightAscension) / 15.0;
    if (h > 24.0) h -= 24.0;
    if (h < 0.0) h += 24.0;
    sky.moonWaxing = h < 12.0;
    sky.moonBrightLimb = brightLimbAngle(sun.position, moon.position);
    return sky;
}

double sunAltitude(const Sky& sky, GeoPoint place) {
    const double lat = place.latitude / degreesPerRadian;
    const double dec = sky.subSolar.latitude / degreesPerRadian;
    const double hourAngle = (place.longitude - sky.subSolar.longitude) / degreesPerRadian;
    const double s = std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
    return std::asin(std::clamp(s, -1.0, 1.0)) * degreesPerRadian;
}

}  // namespace tellura::daynight
