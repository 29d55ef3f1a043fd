/*
 * Computes where the Moon stands and how far away Moon and Sun are, by two separate series.
 * computeMoon adds a few periodic terms to a mean longitude that grows with the days, and
 * moonIllumination turns two longitudes into a lit percentage. distancesFor works from centuries
 * instead, summing a parallax series for the Moon and solving the Sun's orbit for its distance.
 * Where a value is rounded to single is part of the result, so reordering the sums or widening the
 * types changes the last digits.
 */
#include "astro/moon.h"

#include <cmath>

#include "astro/sun.h"
#include "astro/timebase.h"

namespace tellura::astro {

MoonPosition computeMoon(float d) {
    MoonPosition m;
    const double dd = d;
    // Each angle is a rate in radians a day plus its value at d = 0, and whole turns are left in.
    // The elongation's 0.212768711 completes a circle in about 29.53 days, one round of phases.
    m.moonMeanAnomaly = static_cast<float>(0.228027146 * dd + 1.5473615);
    m.sunMeanAnomaly = anomalyRate * d + anomalyAtEpoch;
    m.moonMeanLongitude = static_cast<float>(0.229971502 * dd + 1.3640104);
    m.moonElongation = static_cast<float>(0.212768711 * dd + 2.7634272);
    m.moonNodeDistance = static_cast<float>(0.230895721 * dd + 4.9960811);

    const float mp = m.moonMeanAnomaly;
    const float ms = m.sunMeanAnomaly;
    const double de = m.moonElongation;
    const double f = m.moonNodeDistance;
    const double mpd = mp;

    // Units of 0.000001 radian. Sines of single arguments are single, the
    // combined arguments are formed and taken in double; the running sum is
    // rounded to single after the second, fourth and sixth terms.
    float sum = static_cast<float>(109760.0 * static_cast<double>(std::sin(mp)) -
                                   22236.0 * std::sin(mpd - 2.0 * de));
    sum = static_cast<float>(static_cast<double>(sum) + 11490.0 * std::sin(2.0 * de) +
                             3728.0 * std::sin(2.0 * mpd));
    sum = static_cast<float>(static_cast<double>(sum) - 3232.0 * static_cast<double>(std::sin(ms)) -
                             1996.0 * std::sin(2.0 * f));
    // The factor brings the sum to radians: the first term alone reaches 109760 units, 0.10976
    // radian or about 6.3 degrees.
    m.moonEclipticLongitude =
        static_cast<float>(static_cast<double>(m.moonMeanLongitude) + static_cast<double>(sum) * 0.000001);

    const float fs = m.moonNodeDistance;
    // Here mp + fs and mp - fs are formed in single, while f - 2 de is formed in double. Nothing
    // is rounded between the terms, and the brackets fix the order in which they are added.
    const double latitudeSum =
        89503.0 * static_cast<double>(std::sin(fs)) + 4897.0 * static_cast<double>(std::sin(mp + fs)) +
        (4847.0 * static_cast<double>(std::sin(mp - fs)) - 3023.0 * std::sin(f - 2.0 * de));
    m.moonEclipticLatitude = static_cast<float>(latitudeSum * 0.000001);
    return m;
}

// Whole turns and the order of the two longitudes do not matter, because the cosine is even and
// periodic. A quarter circle apart, the cosine is 0 and the result is 50.
float moonIllumination(float moonLongitude, float sunLongitude) {
    return 100.0f - (1.0f - std::cos(pi - (moonLongitude - sunLongitude))) * 50.0f;
}

namespace {

float singleRadians(double degrees) {
    // Reducing in double comes first. An angle of 119300 degrees would be held only to about 0.008
    // degree in single, one below 360 far more finely.
    volatile float reduced = static_cast<float>(reduceDegrees(degrees));
    return degToRad(reduced);
}

// Leaves whole turns in, which suits its callers: they take a sine or cosine of the result, or
// pass a small angle such as the parallax.
float radiansOf(double degrees) {
    volatile float single = static_cast<float>(degrees);
    return degToRad(single);
}

// The second table row, for example, stands for 0.009531 cos(2D - M'). In each row
// eccentricityPower equals the size of the multiple of M, and a new row has to keep to that.
struct ParallaxTerm {
    double coefficient;      // degrees
    int d, mp, m, f;         // multiples of D, M', M, F in the argument
    int eccentricityPower;   // 0, 1 or 2
};

// Lunar parallax series, in the order summed.
constexpr ParallaxTerm parallaxTerms[] = {
    {+0.051818, 0, 1, 0, 0, 0},  {+0.009531, 2, -1, 0, 0, 0}, {+0.007843, 2, 0, 0, 0, 0},
    {+0.002824, 0, 2, 0, 0, 0},  {+0.000857, 2, 1, 0, 0, 0},  {+0.000533, 2, 0, -1, 0, 1},
    {+0.000401, 2, -1, -1, 0, 1}, {+0.000320, 0, 1, -1, 0, 1}, {-0.000271, 1, 0, 0, 0, 0},
    {-0.000264, 0, 1, 1, 0, 1},  {-0.000198, 0, -1, 0, 2, 0}, {+0.000173, 0, 3, 0, 0, 0},
    {+0.000167, 4, -1, 0, 0, 0}, {-0.000111, 0, 0, 1, 0, 1},  {+0.000103, 4, -2, 0, 0, 0},
    {-0.000084, -2, 2, 0, 0, 0}, {-0.000083, 2, 0, 1, 0, 1},  {+0.000079, 2, 2, 0, 0, 0},
    {+0.000072, 4, 0, 0, 0, 0},  {+0.000064, 2, 1, -1, 0, 1}, {-0.000063, 2, -1, 1, 0, 1},
    {+0.000041, 1, 0, 1, 0, 1},  {+0.000035, 0, 2, -1, 0, 1}, {-0.000033, -2, 3, 0, 0, 0},
    {-0.000030, 1, 1, 0, 0, 0},  {-0.000029, -2, 0, 0, 2, 0}, {-0.000029, 0, 2, 1, 0, 1},
    {+0.000026, 2, 0, -2, 0, 2}, {-0.000023, -2, 1, 0, 2, 0}, {+0.000019, 4, -1, -1, 0, 1},
};

}  // namespace

Distances distancesFor(double t, double t2, double t3) {
    // Gives a constant its single-rounded value inside double arithmetic; a plain double constant
    // would shift the last digits.
    auto single = [](float c) { return static_cast<double>(c); };

    const double a = single(0.003964f) *
                     static_cast<double>(std::sin(radiansOf(346.56 + 132.87 * t - 0.0091731 * t2)));
    const float nr = singleRadians(259.183275 - 1934.142 * t + 0.002078 * t2 + 0.0000022 * t3);
    const double sinNr = std::sin(nr);
    const float w = radiansOf(single(51.2f) + single(20.2f) * t);
    const double sinW = std::sin(w);
    const float nodeTerm = nr + radiansOf(single(275.05f) - single(2.3f) * t);

    const double fDeg = 11.250889 + 483202.0251 * t - 0.003211 * t2 - 0.0000003 * t3 -
                        single(0.024691f) * sinNr -
                        single(0.004328f) * static_cast<double>(std::sin(nodeTerm)) + a;
    const double dDeg = 445267.1142 * t - 0.001436 * t2 + 350.737486 + 0.0000019 * t3 +
                        single(0.002011f) * sinW + single(0.001964f) * sinNr + a;
    const double mpDeg = 477198.8491 * t + 296.104608 + 0.009192 * t2 + 0.0000144 * t3 +
                         single(0.000817f) * sinW + single(0.002541f) * sinNr + a;
    const double mDeg = 35999.0498 * t - 0.00015 * t2 - 0.0000033 * t3 + 358.475833 -
                        single(0.00177f) * sinW;

    const double f = singleRadians(fDeg);
    const double d = singleRadians(dDeg);
    const double mp = singleRadians(mpDeg);
    const double m = singleRadians(mDeg);

    const double e = 1.0 - 0.002495 * t - 0.00000752 * t2;
    double parallax = 0.950724;
    for (const ParallaxTerm& term : parallaxTerms) {
        const double argument = term.d * d + term.mp * mp + term.m * m + term.f * f;
        double value = term.coefficient * std::cos(argument);
        // Terms that contain the Sun's anomaly M shrink with the eccentricity of the Earth's
        // orbit, once for M and twice for 2M, so a power of 2 passes both tests.
        if (term.eccentricityPower >= 1) value *= e;
        if (term.eccentricityPower == 2) value *= e;
        parallax += value;
    }

    Distances out;
    // Distance is the Earth's radius over the sine of the parallax. The constant term 0.950724
    // degrees alone gives about 384400 km, so the percentage swings around 100.
    const double moonKm = 6378.14 / std::sin(static_cast<double>(radiansOf(parallax)));
    out.moonDistanceMiles = moonKm * 0.62137119;
    out.moonDistancePercent = static_cast<float>(moonKm * 100.0 / 384400.0);

    const double ms = radiansOf(35999.04975 * t - 0.00015 * t2 + 358.47583);
    // 2M and 3M are the lunar series' Sun anomaly, not Ms.
    const double centre =
        (single(1.91946f) - single(0.004789f) * t - single(0.000014f) * t2) * std::sin(ms) +
        (single(0.020094f) - single(0.0001f) * t) * std::sin(2.0 * m) +
        single(0.000293f) * std::sin(3.0 * m);
    const double trueAnomaly = ms + static_cast<double>(radiansOf(centre));
    const double ecc = 0.01675104 - 0.0000418 * t - 0.000000126 * t2;
    // The ellipse equation, in astronomical units. At a true anomaly of 0 and e = 0.01675 it gives
    // about 0.98325, or 147.1 million km, which is 98.3 percent.
    const double radius = 1.0000002 * (1.0 - ecc * ecc) / (1.0 + ecc * std::cos(trueAnomaly));
    const double sunKm = radius * 149597890.0;
    out.sunDistanceMiles = sunKm * 0.62137119;
    out.sunDistancePercent = static_cast<float>(sunKm * 100.0 / 149600000.0);
    return out;
}

Distances distancesAt(double julianDate) {
    const SunPosition p = sunPositionAt(julianDate);
    return distancesFor(p.centuries, p.centuriesSquared, p.centuriesCubed);
}

}  // namespace tellura::astro
