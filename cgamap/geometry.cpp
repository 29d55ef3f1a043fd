#include "cgamap/geometry.h"

#include <cmath>

#include "astro/timebase.h"

namespace tellura::cgamap {

float columnOfTime(float hours) { return hours * 288.0f / 24.0f + 30.0f; }

float columnOfLongitude(float longitude) {
    return (0.5f - longitude / 360.0f) * 288.0f + 30.0f;
}

namespace {

// Coordinates far off the screen (a pole, a value no file should hold) are
// held at this distance: still off it, and safe to add to.
constexpr double farOff = 100000;

int wholeOf(double coordinate) {
    if (!(coordinate > -farOff)) return -int(farOff);   // NaN too
    if (coordinate > farOff) return int(farOff);
    return static_cast<int>(coordinate);
}

}  // namespace

int rowOfLatitude(float latitude) {
    // The poles lie infinitely far up and down the projection.
    if (!(latitude < 90)) return -int(farOff);
    if (!(latitude > -90)) return int(farOff);
    // The meridional parts' two multipliers are doubles; the functions see
    // single arguments.
    const float tangentAngle = (latitude / 2.0f + 45.0f) * astro::pi / 180.0f;
    const float latitudeAngle = latitude * astro::pi / 180.0f;
    const double parts = 7915.704468 * static_cast<double>(std::log(std::tan(tangentAngle))) +
                         23.268932 * static_cast<double>(std::sin(latitudeAngle));
    const double row = static_cast<double>(MercatorTop) + 0.5 +
                       static_cast<double>(MercatorFactor) * parts;
    return wholeOf(std::floor(row));
}

int pixelOf(double coordinate) { return wholeOf(std::nearbyint(coordinate)); }

}  // namespace tellura::cgamap
