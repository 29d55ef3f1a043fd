// Where things stand on the 320 x 200 CGA world map: columns of hours and
// longitudes, rows of latitudes by Mercator meridional parts, and the map's
// edges. All single precision, as the pixels depend on it.
#pragma once

#include "astro/timebase.h"

namespace tellura::cgamap {

// Mercator scale (negative: north is up), its base-10 factor, and the top
// offset that puts 80 N on row 18.
inline constexpr float MercatorScale = -0.011730533f;
inline constexpr float MercatorFactor = MercatorScale / 2.302585093f;
inline constexpr float MercatorTop = 18.0f - MercatorScale * 8365.2002f;

// The map frame (the names the VGA map uses): latitudes +80 and -70, times
// 0 h and 24 h.
inline constexpr int FrameTop = 18;      // 80 N
inline constexpr int FrameBottom = 186;  // 70 S
inline constexpr int FrameLeft = 30;     // hour 0, 180 W
inline constexpr int FrameRight = 318;   // hour 24, 180 E

// Column of a time of day, hours 0..24: 0 is column 30, 12 is 174, 24 is 318.
float columnOfTime(float hours);
// Column of a longitude, degrees west positive: 180 W is 30, 0 is 174,
// 180 E is 318 (0.8 pixel per degree).
float columnOfLongitude(float longitude);
// Row of a latitude, degrees north positive: 80 N is 18, 0 is 116, 70 S is 186;
// the poles and beyond are held 100000 rows off the screen.
int rowOfLatitude(float latitude);
// Rows within the map's frame; places beyond it get no mark.
inline bool onMapRows(int row) { return row >= FrameTop && row <= FrameBottom; }

// A fractional coordinate as the pixel the graphics layer draws it on
// (to nearest, halves to even); those beyond 100000 are held there.
int pixelOf(double coordinate);

// Both maps wrap by the time base's rule.
using astro::wrapInto;

}  // namespace tellura::cgamap
