#include "vgamap/geometry.h"

#include <cmath>

#include "astro/timebase.h"
#include "screens/mapshared.h"

namespace tellura::vgamap {

namespace {
// Projection constants, held as singles like the rest of the geometry.
constexpr float LatitudeScale = -0.0277203675f;
const float ScaleOverLn10 = LatitudeScale / 2.302585093f;
const float RowOfEquator = 48.0f - LatitudeScale * 8365.2002f;
}  // namespace

int columnOfLongitude(float longitude) {
    float column = (0.5f - longitude / 360.0f) * 576.0f + 63.5f;
    return screens::wholePixel(std::floor(column));
}

float columnOfTime(float hours) { return 63.0f + 576.0f * hours / 24.0f; }

int rowOfLatitude(float latitude) {
    // The poles lie infinitely far up and down the projection.
    if (!(latitude < 90)) return -screens::FarOffPixels;
    if (!(latitude > -90)) return screens::FarOffPixels;
    float meridional = std::log(std::tan((latitude / 2.0f + 45.0f) * astro::pi / 180.0f));
    float flattening = std::sin(latitude * astro::pi / 180.0f);
    double row = 0.5 + RowOfEquator + double(ScaleOverLn10) * meridional * 7915.704468 +
                 double(ScaleOverLn10) * flattening * 23.268932;
    return screens::wholePixel(std::floor(row));
}

int pixelOf(float coordinate) { return screens::wholePixel(std::nearbyint(coordinate)); }

MapShift computeShift(int hour, int minute, float zoneHours, float daylightHour) {
    MapShift shift;
    float h = float(hour) + float(minute) / 60.0f - daylightHour - (12.0f - zoneHours);
    if (h < 0) h += 24.0f;
    if (h >= 24.0f) h -= 24.0f;
    h = wrapInto(h, 0, 24);
    shift.hours = h;
    shift.shift = static_cast<int>(std::floor(63.0f + 24.0f * h));
    if (shift.shift > 638) shift.shift = 638;   // h just below 24 rounding up
    shift.split = 701 - shift.shift;
    return shift;
}

int shiftedColumnOfLongitude(float longitude, int split) {
    float column = 413.0f - float(split) - 1.6f * longitude;
    // Adding 576 to a column of 1E+38 changes nothing: such are reduced first.
    if (!(column > -4 * 576.0f && column < 639.5f)) column = wrapInto(column, 63, 576);
    while (column < 63.0f) column += 576.0f;
    return pixelOf(column);
}

}  // namespace tellura::vgamap
