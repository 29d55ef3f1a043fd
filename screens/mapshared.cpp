/*
 * Small conversions and a fixed table for the map code, with no state that changes: zone order,
 * frame edges, longitudes and fill points.
 */
#include "screens/mapshared.h"

namespace tellura::screens {

int zoneOfTrial(int trial) {
    // Trial 12 gives zone 0; trial 13 gives -1, which wraps to 23, and trial 24 gives -12, which
    // wraps to 12.
    const int zone = 12 - trial;
    return zone < 0 ? zone + 24 : zone;
}

int insideFrame(int coordinate, int first, int last) {
    if (coordinate == first) return first + 1;
    if (coordinate == last) return last - 1;
    return coordinate;
}

// Exactly 180 stays as it is, and only one turn is taken off.
float acrossDateLine(float longitude) { return longitude > 180 ? longitude - 360 : longitude; }

namespace {
constexpr bool Yes = true, No = false;
constexpr ZoneFillSeed seeds[] = {
    // zone, longitude, latitude, VGA, CGA
    {22, -27, 63, Yes, Yes},
    {21, -30, 55, Yes, Yes},
    {19, -75, 75, Yes, Yes},
    {17, -90, 60, Yes, Yes},
    {15, -120, 70, Yes, Yes},
    {14, -135, 70, Yes, Yes},
    {13, -150, 70, Yes, Yes},
    {12, -165, 60, Yes, Yes},
    {12, 178, 78, Yes, Yes},
    {12, 178, -30, Yes, Yes},
    {11, 165, 78, Yes, Yes},
    {11, -178, 65, Yes, Yes},
    {10, -178, 54, Yes, Yes},
    {10, 178, 54, No, Yes},
    {10, 150, 78, Yes, Yes},
    {5, 75, 30, Yes, Yes},
    {2, 25, 78, Yes, Yes},
    {1, 15, 78, Yes, No},
    {0, 0, 75, Yes, Yes},
};
}  // namespace

// The span refers to the static table, so it stays valid throughout the run.
std::span<const ZoneFillSeed> zoneFillSeeds() { return seeds; }

}  // namespace tellura::screens
