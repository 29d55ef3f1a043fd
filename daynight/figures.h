// The Sun and the Moon as small figures over the map, anti-aliased.
#pragma once

#include "daynight/daynight.h"

namespace tellura::daynight {

// The figures' radius in pixels for a picture of that size.
double figureRadius(int width, int height);

void drawSun(RgbaImage& image, PixelPoint centre, double radius);

// illuminated: lit fraction 0..1; brightLimb: position angle of the bright
// limb, degrees from north through east, drawn as the sky shows it (north
// up, east to the left).
void drawMoon(RgbaImage& image, PixelPoint centre, double radius, double illuminated, double brightLimb);

}  // namespace tellura::daynight
