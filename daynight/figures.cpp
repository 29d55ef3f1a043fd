/*
 * Paints the Sun and Moon figures straight into the RGBA picture. Both drawing functions walk the
 * pixels around a centre through forEachPixelNear, derive a colour and a coverage from the
 * distance to that centre, and lay them down with blendPixel. At the rim of a disc the coverage
 * falls from 1 to 0 over one pixel, which smooths the edge.
 */
#include "daynight/figures.h"

#include <algorithm>
#include <cmath>

#include "daynight/layout.h"

namespace tellura::daynight {

namespace {

struct Colour {
    double r, g, b;
};

// Lays a colour over one pixel with coverage 0..1.
void blendPixel(RgbaImage& image, int x, int y, Colour c, double alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0) return;
    alpha = std::min(alpha, 1.0);
    std::uint8_t* p = image.row(y) + 4 * x;
    const auto mix = [alpha](std::uint8_t under, double over) {
        return static_cast<std::uint8_t>(std::lround(under + (over - under) * alpha));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = 255;
}

// Calls shade(x, y, dx, dy, distance) for every pixel within reach of the
// centre (dx, dy from the centre to the pixel's middle, y down).
template <typename Shade>
void forEachPixelNear(const RgbaImage& image, PixelPoint centre, double reach, Shade shade) {
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - reach)));
    const int x1 = std::min(image.width - 1, static_cast<int>(std::ceil(centre.x + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - reach)));
    const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(centre.y + reach)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
            shade(x, y, dx, dy, std::sqrt(dx * dx + dy * dy));
        }
}

}  // namespace

// At 1920 x 1080 this is 1080 / 60 = 18 pixels; the floor of 4 holds below 240 pixels on the
// shorter side, the cap of 48 above 2880.
double figureRadius(int width, int height) { return std::clamp(std::min(width, height) / 60.0, 4.0, 48.0); }

void drawSun(RgbaImage& image, PixelPoint centre, double radius) {
    const double glow = 2.2 * radius;
    forEachPixelNear(image, centre, glow, [&](int x, int y, double, double, double d) {
        if (d > radius) {
            // t falls from 1 at the disc's rim to 0 at the glow's edge; halfway out the alpha is
            // 0.55 * 0.25, about 0.14.
            const double t = 1.0 - (d - radius) / (glow - radius);
            if (t > 0) blendPixel(image, x, y, {255, 214, 96}, 0.55 * t * t);
        }
        blendPixel(image, x, y, {255, 246, 204}, radius - d + 0.5);
    });
}

void drawMoon(RgbaImage& image, PixelPoint centre, double radius, double illuminated, double brightLimb) {
    const double chi = brightLimb * radiansPerDegree;
    // Towards the bright limb on the picture: north up, east left.
    const double towardsX = -std::sin(chi), towardsY = -std::cos(chi);
    // Half lit gives cosPhase 0 and sinPhase 1, so the terminator is the line u = 0; fully lit
    // gives 1 and 0.
    const double cosPhase = std::clamp(2.0 * illuminated - 1.0, -1.0, 1.0);
    const double sinPhase = std::sqrt(1.0 - cosPhase * cosPhase);
    const Colour lit{238, 236, 224}, dark{44, 46, 56}, rim{128, 130, 140};
    forEachPixelNear(image, centre, radius + 1.0, [&](int x, int y, double dx, double dy, double d) {
        const double coverage = radius - d + 0.5;
        if (coverage <= 0) return;
        const double u = (dx * towardsX + dy * towardsY) / radius;
        const double v = (dx * towardsY - dy * towardsX) / radius;
        // Partly covered rim pixels can lie just outside the sphere, where the root's argument
        // would be negative.
        const double z = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
        // The Sun's light on the sphere, the terminator about a pixel wide.
        const double light = std::clamp((u * sinPhase + z * cosPhase) * radius * 0.8 + 0.5, 0.0, 1.0);
        // The rim colour grows from 1.5 to 0.5 pixels inside the edge and fades with the light, so
        // it outlines the unlit side.
        const double edge = std::clamp(d - (radius - 1.5), 0.0, 1.0) * (1.0 - light);
        Colour c{dark.r + (lit.r - dark.r) * light, dark.g + (lit.g - dark.g) * light,
                 dark.b + (lit.b - dark.b) * light};
        c = {c.r + (rim.r - c.r) * edge, c.g + (rim.g - c.g) * edge, c.b + (rim.b - c.b) * edge};
        blendPixel(image, x, y, c, coverage);
    });
}

}  // namespace tellura::daynight
