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

// Eight pixels at a time: each plane's byte spread from the table. Bytes
// every image has go without a check of their ends.
void ScreenImage::setPlanes(const std::array<std::span<const std::uint8_t>, 4>& planes) {
    constexpr std::size_t Bytes = VgaScreen::PlaneBytes;
    std::size_t common = Bytes;
    for (const auto& plane : planes) common = std::min(common, plane.size());
    auto spread = [](std::uint8_t byte) {
        std::uint64_t bits;
        std::memcpy(&bits, bitSpread[byte].data(), 8);
        return bits;
    };
    const std::uint8_t *b = planes[0].data(), *g = planes[1].data(), *r = planes[2].data(), *n = planes[3].data();
    std::uint8_t* out = pixels.data();
    for (std::size_t i = 0; i < common; ++i) {
        const std::uint64_t eight = spread(b[i]) | spread(g[i]) << 1 | spread(r[i]) << 2 | spread(n[i]) << 3;
        std::memcpy(out + i * 8, &eight, 8);
    }
    for (std::size_t i = common; i < Bytes; ++i) {
        std::uint64_t eight = 0;
        for (int plane = 0; plane < 4; ++plane)
            if (i < planes[plane].size()) eight |= spread(planes[plane][i]) << plane;
        std::memcpy(out + i * 8, &eight, 8);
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
