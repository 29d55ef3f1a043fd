// What the two editions' maps share: the order the zone finders try the
// zones in and the points they fill from, how a place on the map frame is
// moved inside it, longitudes past the date line, and coordinates far off
// the screen.
#pragma once

#include <span>

#include "core/settings.h"

namespace tellura::screens {

inline constexpr int ZoneCount = 24;

// The zone of a trial 1..24: 11, 10, ..., 0, 23, ..., 12.
int zoneOfTrial(int trial);

// Where a zone finder fills a zone's area from besides the zone's column at
// the foot of the map: the pieces of zones that fall apart on the map. The
// two editions' outlines differ a little, so a seed may serve one only.
struct ZoneFillSeed {
    int zone;
    float longitude, latitude;   // degrees, west and north positive
    bool vga, cga;               // the editions whose finder fills from it

    bool serves(Edition edition) const { return edition == Edition::VGA ? vga : cga; }
};
std::span<const ZoneFillSeed> zoneFillSeeds();

// A coordinate on one of the frame's two lines (`first`, `last`), moved one
// pixel inward; any other coordinate as it is.
int insideFrame(int coordinate, int first, int last);

// A longitude (degrees, west positive) beyond 180 W counted from the other
// side: 190 becomes -170. The outlines and a typed position may run past it.
float acrossDateLine(float longitude);

// Coordinates far off the screen (a pole, a value no file should hold) are
// held at this distance: still off it, and safe to add to.
inline constexpr int FarOffPixels = 100000;

// A coordinate already rounded as its whole pixel, held within
// +-FarOffPixels (a coordinate that is not a number goes to -FarOffPixels).
// Inline: the maps convert every point they draw.
inline int wholePixel(double coordinate) {
    constexpr double farOff = FarOffPixels;
    if (!(coordinate > -farOff)) return -FarOffPixels;   // NaN too
    if (coordinate > farOff) return FarOffPixels;
    return static_cast<int>(coordinate);
}

}  // namespace tellura::screens
