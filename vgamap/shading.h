// The shading image: attribute 8 (plane 3 only) on the day side of the
// frame, 0 on the night side, with the panel's Sun and Moon icons. Drawn once
// an hour with a black palette and kept in memory for every redraw.
#pragma once

#include <array>

#include "core/pc.h"

namespace tellura::vgamap {

// Four planes of a whole screen (0 blue, 1 green, 2 red, 3 intensity).
struct PlaneSet {
    std::array<VgaScreen::Plane, 4> planes{};
};

void savePlanes(const VgaScreen& vga, PlaneSet& out);
void loadPlanes(VgaScreen& vga, const PlaneSet& in);

// Latitude of the day/night boundary (degrees) at time of day `hours`, for
// tan(declination) and the equation of time in hours.
float terminatorLatitude(float tanDeclination, float hours, double equationOfTimeHours);

struct ShadingInputs {
    float sunDeclinationDegrees = 0;
    double equationOfTimeHours = 0;
    float moonAgeDays = 0;
};

// Draws the image on the screen (clearing it) and saves its planes.
void drawShadingImage(VgaScreen& vga, const ShadingInputs& inputs, PlaneSet& out);

}  // namespace tellura::vgamap
