// The layers of the CGA map in local-mean-time position: the clock values
// that place them, the hour labels and date bars drawn on the unshifted map,
// the shift itself, and the compose that lays panel, day fill, figures,
// analemma and places over the shifted map.
#pragma once

#include <array>
#include <utility>

#include "astro/engine.h"
#include "cgamap/imageblocks.h"
#include "core/pc.h"
#include "core/settings.h"

namespace tellura::cgamap {

// Greenwich time in hours 0..24 from the zone, daylight flag, the shown hour
// and minute and the computer clock's seconds.

// Column of a longitude (degrees, west positive) on the shifted map.
float localTimeColumn(float longitude, float greenwichHours);

// The split column S of the shift, 31..319.
int splitColumn(float greenwichHours);
// The midnight column M of the date bars.
float midnightColumn(float greenwichHours);

// Equation of time in minutes and the Sun's declination in degrees.
inline constexpr std::array<std::pair<float, float>, 14> analemmaTable{{
    {-1.8f, 23.4f}, {3.3f, 16.0f}, {-5.4f, 16.0f}, {-0.5f, 9.3f}, {-5.4f, 2.8f},
    {4.8f, 2.9f}, {-10.3f, -4.0f}, {10.6f, -3.8f}, {-13.9f, -10.9f}, {15.4f, -10.9f},
    {-13.3f, -18.1f}, {15.7f, -18.0f}, {-5.3f, -22.6f}, {6.1f, -22.9f},
}};

// Drawn on the unshifted map, so that they move with it.
void drawHourLabels(CgaScreen& screen, float greenwichHours);
void drawDateBars(CgaScreen& screen, float greenwichHours);

// Turns the geographic map on the screen into local-mean-time position,
// leaving body and last column in the blocks.
void shiftMap(CgaScreen& screen, ImageBlocks& blocks, float greenwichHours);
// Moves the world one pixel to the right (the last column wraps round).
void shiftOnePixel(CgaScreen& screen, ImageBlocks& blocks);

// What the compose draws beside the blocks.
struct ComposeData {
    float declinationDegrees;
    double equationOfTimeHours;
    const HighlightedLocations& places;
    float greenwichHours;
};
// Over the shifted map: panel, day fill inside terminator and frame, the
// terminator taken out again, frame, figures, analemma, places.
void composeLayers(CgaScreen& screen, const ImageBlocks& blocks, const ComposeData& data);

void drawFrame(CgaScreen& screen);
void drawAnalemma(CgaScreen& screen);
void drawPlaces(CgaScreen& screen, const HighlightedLocations& places, float greenwichHours);

}  // namespace tellura::cgamap
