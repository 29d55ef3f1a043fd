// The shading image: attribute 8 (plane 3 only) on the day side of the
// frame, 0 on the night side, with the panel's Sun and Moon icons. Drawn once
// an hour with a black palette and kept in memory for every redraw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/pc.h"

namespace tellura::vgamap {

// The four planes of a whole screen, held as the attribute of each pixel
// (plane p is bit p), so that saving and loading all four is one copy.
struct ScreenImage {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t(VgaScreen::Width) * VgaScreen::Height);

    // The four planes from their 38400-byte images (blue, green, red,
    // intensity), leftmost pixel in the high bit.
    void setPlanes(const std::array<VgaScreen::Plane, 4>& planes);
};

void saveScreen(const VgaScreen& vga, ScreenImage& out);
void loadScreen(VgaScreen& vga, const ScreenImage& in);

// Latitude of the day/night boundary (degrees) at time of day `hours`, for
// tan(declination) and the equation of time in hours.
float terminatorLatitude(float tanDeclination, float hours, double equationOfTimeHours);

struct ShadingInputs {
    float sunDeclinationDegrees = 0;
    double equationOfTimeHours = 0;
    float moonAgeDays = 0;

    // The same bits: the image drawn for one is the other's.
    bool sameAs(const ShadingInputs& other) const;
};

// Draws the image on the screen (clearing it) and saves its planes.
void drawShadingImage(VgaScreen& vga, const ShadingInputs& inputs, ScreenImage& out);

}  // namespace tellura::vgamap
