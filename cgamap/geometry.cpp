#include "cgamap/geometry.h"

#include <cmath>

#include "astro/timebase.h"
#include "screens/mapshared.h"

namespace tellura::cgamap {

float columnOfTime(float hours) { return hours * 288.0f / 24.0f + 30.0f; }

float columnOfLongitude(float longitude) {
    return (0.5f - longitude / 360.0f) * 288.0f + 30.0f;
}

int rowOfLatitude(float latitude) {
    // The poles lie infinitely far up and down the projection.
    if (!(latitude < 90)) return -screens::FarOffPixels;
    if (!(latitude > -90)) return screens::FarOffPixels;
    // The meridional parts' two multipliers are doubles; the functions see
    // single arguments.
    const float tangentAngle = (latitude / 2.0f + 45.0f) * astro::pi / 180.0f;
    const float latitudeAngle = latitude * astro::pi / 180.0f;
    const double parts = 7915.704468 * static_cast<double>(std::log(std::tan(tangentAngle))) +
                         23.268932 * static_cast<double>(std::sin(latitudeAngle));
    const double row = static_cast<double>(MercatorTop) + 0.5 +
                       static_cast<double>(MercatorFactor) * parts;
    return screens::wholePixel(std::floor(row));
}

int pixelOf(double coordinate) { return screens::wholePixel(std::nearbyint(coordinate)); }

}  // namespace tellura::cgamap
