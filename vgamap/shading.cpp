#include "vgamap/shading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "astro/timebase.h"
#include "core/bitspread.h"
#include "vgamap/figures.h"
#include "vgamap/geometry.h"

namespace tellura::vgamap {

namespace {
constexpr int Day = 8;
// Centres of the panel icons, under the words SUN and MOON.
constexpr int SunIconX = 195, MoonIconX = 439, IconY = FrameBottom + 25;
}  // namespace

// Eight pixels at a time: the plane's bit cleared, then set from the table.
void ScreenImage::setPlanes(const std::array<VgaScreen::Plane, 4>& planes) {
    for (std::size_t i = 0; i < planes[0].size(); ++i) {
        std::uint64_t eight = 0;
        for (int plane = 0; plane < 4; ++plane) {
            std::uint64_t bits;
            std::memcpy(&bits, bitSpread[planes[plane][i]].data(), 8);
            eight |= bits << plane;
        }
        std::memcpy(&pixels[i * 8], &eight, 8);
    }
}

bool ShadingInputs::sameAs(const ShadingInputs& other) const {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return same(sunDeclinationDegrees, other.sunDeclinationDegrees) &&
           same(equationOfTimeHours, other.equationOfTimeHours) && same(moonAgeDays, other.moonAgeDays);
}

void saveScreen(const VgaScreen& vga, ScreenImage& out) {
    std::copy_n(vga.attributes(), out.pixels.size(), out.pixels.begin());
}

void loadScreen(VgaScreen& vga, const ScreenImage& in) {
    std::copy(in.pixels.begin(), in.pixels.end(), vga.attributes());
    vga.touch();
}

float terminatorLatitude(float tanDeclination, float hours, double equationOfTimeHours) {
    float hourAngle = float((180.0 - (double(hours) + equationOfTimeHours) * 15.0) / double(180.0f / astro::pi));
    float c = std::cos(hourAngle);
    float phi = 0;
    // With no declination the boundary is the meridian circle through the
    // poles; the limit below puts it on the southern frame edge.
    if (tanDeclination != 0.0f) phi = std::atan(tanDeclination / c) * 180.0f / astro::pi;
    if (phi < 0) phi += 180.0f;
    if (phi < 20.0f) phi = 20.0f;
    if (phi > 170.0f) phi = 170.0f;
    return phi - 90.0f;
}

void drawShadingImage(VgaScreen& vga, const ShadingInputs& inputs, ScreenImage& out) {
    vga.clear();
    vga.rectangle(FrameLeft, FrameTop, FrameRight, FrameBottom, Day);

    float t = std::tan(inputs.sunDeclinationDegrees * astro::pi / 180.0f);
    bool first = true;
    // A single-precision sweep, as the stepping itself decides the last point.
    for (float h = 0; h <= 24.2f; h += 0.1f) {
        float latitude = terminatorLatitude(t, h, inputs.equationOfTimeHours);
        int x = pixelOf(columnOfTime(h));
        int y = rowOfLatitude(latitude);
        if (first) vga.setPixel(x, y, Day);
        else vga.lineFromPen(x, y, Day);
        first = false;
    }
    vga.floodFill(350, 180, Day, Day);

    vga.rectangle(FrameLeft, FrameTop, FrameRight, FrameBottom, 0);
    vga.filledRectangle(FrameLeft, FrameTop, FrameLeft + 2, FrameBottom, 0);

    drawSunFigure(vga, SunIconX, IconY);
    drawMoonFigure(vga, MoonIconX, IconY, inputs.moonAgeDays);
    saveScreen(vga, out);
}

}  // namespace tellura::vgamap
