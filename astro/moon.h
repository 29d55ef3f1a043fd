// The Moon: the low-precision lunar theory of the map, almanac and solunar
// table, its illuminated percentage, and the Meeus distances of Moon and Sun.
#pragma once

namespace tellura::astro {

// Position of the Moon (all single, radians, not reduced).
struct MoonPosition {
    float moonMeanAnomaly = 0;        // M'
    float sunMeanAnomaly = 0;         // M
    float moonMeanLongitude = 0;      // L'
    float moonElongation = 0;         // D
    float moonNodeDistance = 0;       // F
    float moonEclipticLongitude = 0;  // lambda
    float moonEclipticLatitude = 0;   // beta
};

// d: days since JD 2444239.5 as the caller forms them, single.
MoonPosition computeMoon(float d);

// Illuminated percentage 0..100 of the disc for the two ecliptic longitudes
// (single radians): 0 when equal, 100 when they differ by pi.
float moonIllumination(float moonLongitude, float sunLongitude);

struct Distances {
    double moonDistanceMiles = 0;
    float moonDistancePercent = 0;   // of 384400 km
    double sunDistanceMiles = 0;
    float sunDistancePercent = 0;    // of 149600000 km
};

// From the centuries T, T^2, T^3 of a SunPosition.
Distances distancesFor(double centuries, double centuriesSquared, double centuriesCubed);
// At a UT Julian date, by the centuries of its Meeus Sun.
Distances distancesAt(double julianDate);

}  // namespace tellura::astro
