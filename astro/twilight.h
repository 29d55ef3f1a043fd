// Twilight: when the day Sun's centre stands 6, 12 or 18 degrees below the
// horizon, by the same model of the day's Sun as sunrise and sunset.
#pragma once

#include "astro/sun.h"

namespace tellura::astro {

enum class Twilight {
    Civil,          // 6 degrees below the horizon
    Nautical,       // 12 degrees
    Astronomical,   // 18 degrees
};

// Sine of the Sun's altitude at which that twilight begins and ends
// (single): sin -6, sin -12, sin -18 degrees.
float twilightAltitudeSine(Twilight kind);

// cos H and the hour angle H in [0, pi] of the Sun's centre at the
// twilight's altitude on that day; |cos H| > 1 when the Sun never reaches
// it (stays above it all day, cos H < -1, or below it, cos H > 1).
// Latitude in radians, north positive. Dawn is at eventTimeAngle(-H),
// dusk at eventTimeAngle(+H).
RiseSetHourAngle twilightHourAngle(const DaySun& day, float latitudeRadians, Twilight kind);

}  // namespace tellura::astro
