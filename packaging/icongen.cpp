// tellura-icongen: the desktop icon, drawn from the elevation map at build
// time. The map is wrapped round a globe seen from above the Atlantic, the
// half turned away from a low Sun in the map's night colours, as the live
// map dims the dark half of the Earth.
//   tellura-icongen DATA_DIR SIZE OUT.png|OUT.svg|OUT.cpp
// OUT.svg holds the globe as one square a pixel, in a circle; OUT.cpp the
// pixels for the window's own icon.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/pc.h"
#include "platform/headless/png.h"
#include "vgamap/geometry.h"
#include "vgamap/mapinstall.h"
#include "vgamap/palettes.h"

namespace {

using namespace tellura;

constexpr int Map = 1, Brightness = 15;
constexpr double CentreLatitude = 25, CentreLongitude = 20;   // degrees, west positive
constexpr int Subsamples = 4;                                  // per side, per pixel

struct Planes {
    std::array<VgaScreen::Plane, 4> plane{};
    int attribute(int x, int y) const {
        const std::size_t byte = std::size_t(y) * 80 + std::size_t(x / 8);
        const int bit = 7 - x % 8;
        int a = 0;
        for (int p = 0; p < 4; ++p) a |= ((plane[p][byte] >> bit) & 1) << p;
        return a;
    }
};

// The PNG through the project's writer, the alpha channel kept.
bool writeRgba(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> argb(std::size_t(size) * size);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        argb[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return emu::writePng(path, size, size, argb, emu::PngAlpha::Kept);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The globe as vector squares, one a pixel, clipped to its circle: it scales
// to any size without a blur of its own. Rows of one colour are one rect.
bool writeSvg(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!-- Made by tellura-icongen from map 1; do not edit. -->\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                 "shape-rendering=\"crispEdges\">\n"
                 "<defs><clipPath id=\"globe\"><circle cx=\"%g\" cy=\"%g\" r=\"%g\"/></clipPath></defs>\n"
                 "<g clip-path=\"url(#globe)\">\n",
                 size, size, size, size, size / 2.0, size / 2.0, size * 0.47);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size;) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * size + x) * 4];
            int run = 1;
            while (x + run < size && std::equal(p, p + 3, p + run * 4) && p[run * 4 + 3] != 0) ++run;
            if (p[3] != 0)
                std::fprintf(file, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n", x, y,
                             run, p[0], p[1], p[2]);
            x += run;
        }
    }
    std::fprintf(file, "</g>\n</svg>\n");
    return std::fclose(file) == 0;
}

// The window's icon: 0xAARRGGBB a pixel.
bool writeSource(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file,
                 "// Made by tellura-icongen from map 1; do not edit.\n"
                 "#include <cstdint>\n\n"
                 "namespace tellura {\n"
                 "extern const int windowIconSize = %d;\n"
                 "extern const std::uint32_t windowIcon[] = {\n",
                 size);
    for (std::size_t i = 0; i < std::size_t(size) * size; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        std::fprintf(file, "0x%02x%02x%02x%02xu,%s", p[3], p[0], p[1], p[2], i % 8 == 7 ? "\n" : " ");
    }
    std::fprintf(file, "};\n}  // namespace tellura\n");
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tellura-icongen DATA_DIR SIZE OUT.png|OUT.svg|OUT.cpp\n");
        return 2;
    }
    const std::string data = argv[1];
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "tellura-icongen: SIZE must be 16 to 1024\n");
        return 2;
    }
    Planes map;
    for (int p = 0; p < 4; ++p) vgamap::readPlaneImage(data + "/" + vgamap::mapPlaneFileName(Map, p), map.plane[p]);
    const vgamap::PaletteRow day = vgamap::paletteRow(Map, true, Brightness);
    const vgamap::PaletteRow night = vgamap::paletteRow(Map, false, Brightness);

    const double rad = M_PI / 180;
    const double lat0 = CentreLatitude * rad, lon0 = -CentreLongitude * rad;   // east positive here
    // The Sun low in the upper left of the picture.
    const double sx = -0.8, sy = 0.45, sz = 0.4;
    const double radius = size * 0.47, centre = size / 2.0;

    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4, 0);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0;
            int inside = 0;
            for (int sy2 = 0; sy2 < Subsamples; ++sy2) {
                for (int sx2 = 0; sx2 < Subsamples; ++sx2) {
                    const double x = (px + (sx2 + 0.5) / Subsamples - centre) / radius;
                    const double y = (centre - (py + (sy2 + 0.5) / Subsamples)) / radius;
                    const double rho2 = x * x + y * y;
                    if (rho2 > 1) continue;
                    const double z = std::sqrt(1 - rho2);
                    // Inverse orthographic projection about (lat0, lon0).
                    const double lat = std::asin(z * std::sin(lat0) + y * std::cos(lat0));
                    const double lon = lon0 + std::atan2(x, z * std::cos(lat0) - y * std::sin(lat0));
                    const double latDeg = std::clamp(lat / rad, -70.0, 80.0);
                    double westDeg = -lon / rad;
                    westDeg = std::fmod(westDeg + 540.0, 360.0) - 180.0;
                    const int column = std::clamp(vgamap::columnOfLongitude(float(westDeg)), vgamap::FrameLeft,
                                                  vgamap::FrameRight);
                    const int row = std::clamp(vgamap::rowOfLatitude(float(latDeg)), vgamap::FrameTop,
                                               vgamap::FrameBottom);
                    const int colour = map.attribute(column, row) & 7;
                    const bool lit = x * sx + y * sy + z * sz > 0;
                    const vgamap::Rgb c = (lit ? day : night)[std::size_t(colour)];
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++inside;
                }
            }
            if (inside == 0) continue;
            std::uint8_t* out = &rgba[(std::size_t(py) * size + px) * 4];
            // 0..63 components to 0..255, as the DAC's six bits widen.
            out[0] = std::uint8_t(std::lround(r / inside * 255 / 63));
            out[1] = std::uint8_t(std::lround(g / inside * 255 / 63));
            out[2] = std::uint8_t(std::lround(b / inside * 255 / 63));
            out[3] = std::uint8_t(std::lround(255.0 * inside / (Subsamples * Subsamples)));
        }
    }
    const std::string out = argv[3];
    const bool written = endsWith(out, ".svg")   ? writeSvg(out, size, rgba)
                         : endsWith(out, ".cpp") ? writeSource(out, size, rgba)
                                                 : writeRgba(out, size, rgba);
    if (!written) {
        std::fprintf(stderr, "tellura-icongen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
