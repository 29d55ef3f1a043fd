#include "cgamap/geometry.h"

#include <cmath>

namespace tellura::cgamap {

float hourToColumn(float hours) { return hours * 288.0f / 24.0f + 30.0f; }

float longitudeToColumn(float longitude) {
    return (0.5f - longitude / 360.0f) * 288.0f + 30.0f;
}

int latitudeToRow(float latitude) {
    // The meridional parts' two multipliers are doubles; the functions see
    // single arguments.
    const float tangentAngle = (latitude / 2.0f + 45.0f) * Pi / 180.0f;
    const float latitudeAngle = latitude * Pi / 180.0f;
    const double parts = 7915.704468 * static_cast<double>(std::log(std::tan(tangentAngle))) +
                         23.268932 * static_cast<double>(std::sin(latitudeAngle));
    const double row = static_cast<double>(MercatorTop) + 0.5 +
                       static_cast<double>(MercatorFactor) * parts;
    return static_cast<int>(std::floor(row));
}

int pixelOf(double coordinate) { return static_cast<int>(std::nearbyint(coordinate)); }

}  // namespace tellura::cgamap
