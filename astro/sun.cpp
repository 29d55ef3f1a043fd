#include "astro/sun.h"

#include <cmath>

#include "astro/timebase.h"

namespace tellura::astro {

SunPosition sunPositionAt(double julianDate) {
    SunPosition p;
    const double t = (julianDate - 2415020.0) / 36525.0;
    const double t2 = t * t;
    const double t3 = t * t2;
    p.centuries = t;
    p.centuriesSquared = t2;
    p.centuriesCubed = t3;

    p.meanLongitude = 36000.76892 * t + 279.69668 + static_cast<double>(0.0003025f) * t2;
    // Explicit single temporaries: the degree values are rounded to single
    // before conversion, which a vectorised pair of conversions once lost.
    volatile float meanLongitudeSingle = static_cast<float>(p.meanLongitude);
    p.meanLongitudeRadians = degToRad(meanLongitudeSingle);

    p.meanAnomaly = 35999.04975 * t - static_cast<double>(0.00015f) * t2 -
                    static_cast<double>(0.0000033f) * t3 + 358.47583;
    volatile float meanAnomalySingle = static_cast<float>(p.meanAnomaly);
    p.meanAnomalyRadians = degToRad(meanAnomalySingle);

    const double m = p.meanAnomalyRadians;
    p.centreCorrection =
        (static_cast<double>(1.91946f) - static_cast<double>(0.004789f) * t -
         static_cast<double>(0.000014f) * t2) * std::sin(m) +
        (static_cast<double>(0.020094f) - static_cast<double>(0.0001f) * t) * std::sin(2.0 * m) +
        static_cast<double>(0.000293f) * std::sin(3.0 * m);
    p.trueLongitude = p.meanLongitude + p.centreCorrection;

    // The node's sine is taken of its value in degrees, as the method has it.
    const float node = static_cast<float>(static_cast<double>(259.18f) - static_cast<double>(1934.142f) * t);
    p.apparentLongitude = p.trueLongitude - static_cast<double>(0.00569f) -
                          static_cast<double>(0.00479f) * static_cast<double>(std::sin(node));
    return p;
}

DaySun computeSunForDay(float d) {
    DaySun s;
    const float g = d * anomalyRate + anomalyAtEpoch;
    float l = d * longitudeRate + longitudeAtEpoch;
    l = fullCircleAngle(std::sin(l), std::cos(l));
    s.meanLongitude = l;
    s.eclipticLongitude = orbitEccentricity * (2.0f * std::sin(g)) +
                          orbitEccentricity * orbitEccentricity * std::sin(2.0f * g) * 1.25f + l;
    const float sinLongitude = std::sin(s.eclipticLongitude);
    const float sd = sinLongitude * std::sin(fixedObliquity);
    float declination = fullCircleAngle(sd, std::sqrt(1.0f - sd * sd));
    if (declination > pi) declination -= twoPi;
    s.declination = declination;
    s.rightAscension = fullCircleAngle(sinLongitude * std::cos(fixedObliquity),
                                       std::cos(s.eclipticLongitude));
    return s;
}

Observer observerOf(const Place& place) {
    Observer o;
    o.latitudeRadians = degToRad(place.latitude);
    o.longitudeRadians = degToRad(place.longitude);
    o.zoneMeridianRadians = degToRad(15.0f * place.timeZone);
    o.daylightSaving = place.daylightSaving;
    return o;
}

float eventTimeAngle(float hourAngle, const DaySun& day, const Observer& observer) {
    const float x = (hourAngle + day.rightAscension) +
                    (observer.longitudeRadians - observer.zoneMeridianRadians - day.meanLongitude - pi);
    const float t = fullCircleAngle(std::sin(x), std::cos(x));
    return t + twoPi * observer.daylightSaving / 24.0f;
}

// The rise-set cosine N / D leaves [-1, 1] when |N| > |D|. From one day to
// the next N and D move by at most |sin latitude| and |cos latitude| times
// the declination's daily motion, so the gap |N| - |D| closes by at most
// their sum times that motion a day.
int daysSurelyWithoutSunrise(float declination, float latitude) {
    constexpr double dailyMotion = 0.0075, safety = 1e-4;
    const double phi = latitude, delta = declination;
    const double n = -0.0143 - std::sin(phi) * std::sin(delta);
    const double d = std::cos(delta) * std::cos(phi);
    const double gap = std::fabs(n) - std::fabs(d);
    const double closing = (std::fabs(std::sin(phi)) + std::fabs(std::cos(phi))) * dailyMotion;
    return gap > safety ? static_cast<int>((gap - safety) / closing) : 0;
}

RiseSetHourAngle riseSetHourAngle(const DaySun& day, float latitudeRadians) {
    RiseSetHourAngle r;
    r.cosine = (-0.0143f - std::sin(latitudeRadians) * std::sin(day.declination)) /
               (std::cos(day.declination) * std::cos(latitudeRadians));
    if (std::fabs(r.cosine) <= 1.0f)
        r.hourAngle = fullCircleAngle(std::sqrt(1.0f - r.cosine * r.cosine), r.cosine);
    return r;
}

}  // namespace tellura::astro
