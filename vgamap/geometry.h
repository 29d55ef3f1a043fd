// Where things stand on the 640 x 480 world map: columns of longitudes and
// times of day, rows of latitudes (Mercator meridional parts), the frame and
// the sideways shift that keeps the mean Sun over column 351.
#pragma once

#include "astro/timebase.h"

namespace tellura::vgamap {

// The map frame: latitudes +80 and -70, times 0 h and 24 h.
inline constexpr int FrameTop = 47;
inline constexpr int FrameBottom = 446;
inline constexpr int FrameLeft = 63;
inline constexpr int FrameRight = 639;

// Column of a longitude (degrees, west positive): 180 W is 63, 0 is 351.
int columnOfLongitude(float longitude);
// Column of a time of day (hours 0..24), not rounded: 63 + 24 h.
float columnOfTime(float hours);
// Row of a latitude (degrees, north positive): +80 is 47, 0 is 280, -70 is 446;
// the poles and beyond are held 100000 rows off the screen.
int rowOfLatitude(float latitude);

// Rows of latitudes within the map's frame; places beyond it (the map
// ends at 80 N and 70 S) get no marker.
inline bool onMapRows(int row) { return row >= FrameTop && row <= FrameBottom; }

// A fractional coordinate as the pixel the graphics layer draws it on.
// Those far off the screen (beyond 100000) are held there.
int pixelOf(float coordinate);

// Both maps wrap by the time base's rule.
using astro::wrapInto;

// The sideways shift of one build.
struct MapShift {
    float hours = 0;   // Greenwich time minus 12 hours, 0 <= h < 24, no seconds
    int shift = 63;    // s: the screen column showing the 180 meridian, 63..638
    int split = 638;   // X = 701 - s: the last map column moved to the right part
};

// From the program clock hour and minute, zone hours (west positive) and
// daylight hour.
MapShift computeShift(int hour, int minute, float zoneHours, float daylightHour);

// Screen column of a place on the shifted map: 413 - X - 1.6 lon, wrapped
// into the frame.
int shiftedColumnOfLongitude(float longitude, int split);

}  // namespace tellura::vgamap
