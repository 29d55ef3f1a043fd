// The picture: per pixel the sine of the Sun's altitude from a few
// multiply-adds over prepared rows and columns, the twilight weight from a
// table, and the day and night maps blended by it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "daynight/figures.h"
#include "daynight/layout.h"
#include "daynight/twilight.h"

namespace tellura::daynight {

namespace {

constexpr std::uint8_t backgroundColour[4] = {24, 24, 24, 255};   // beside a flat map
constexpr std::uint8_t skyColour[4] = {0, 0, 0, 255};              // round the globe
constexpr float piF = 3.14159265358979f;

// Night and day words mixed with a weight of 0..one (15 bits).
inline std::uint32_t blend(std::uint32_t day, std::uint32_t night, int weight) {
    std::uint32_t out = 0xFF000000u & night;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((day >> shift) & 0xFFu), n = static_cast<int>((night >> shift) & 0xFFu);
        const int c = n + (((d - n) * weight + (TwilightTable::one / 2)) >> 15);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// The words hold R, G, B, A in memory order, A in the top byte.
bool littleEndian() {
    const std::uint32_t one = 1;
    std::uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

void fillRow(std::uint8_t* row, int width, const std::uint8_t colour[4]) {
    for (int x = 0; x < width; ++x) std::memcpy(row + 4 * x, colour, 4);
}

void renderFlat(RgbaImage& image, const Projection& projection, const Sky& sky, const PreparedTextures& p) {
    const int width = p.width;
    const TwilightTable& table = twilightTable();
    const double declination = sky.subSolar.latitude * radiansPerDegree;
    const float sinDec = static_cast<float>(std::sin(declination));
    const float cosDec = static_cast<float>(std::cos(declination));

    // Map column k shows longitude -180 + (k + 0.5) 360 / width; picture
    // column x shows map column x + shift.
    int shift = static_cast<int>(std::lround(projection.centreLongitude * width / 360.0)) % width;
    if (shift < 0) shift += width;
    std::vector<float> hourCos(width);
    const double sunLongitude = sky.subSolar.longitude * radiansPerDegree;
    for (int x = 0; x < width; ++x) {
        const int k = (x + shift) % width;
        hourCos[x] = static_cast<float>(std::cos(p.columnLongitude[k] - 3.141592653589793 - sunLongitude));
    }

    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* out = image.row(y);
        const int j = y - projection.mapTop;
        if (j < 0 || j >= p.mapHeight) {
            fillRow(out, width, backgroundColour);
            continue;
        }
        const float a = p.rowSin[j] * sinDec, b = p.rowCos[j] * cosDec;
        const std::uint32_t* dayRow = p.day.data() + static_cast<std::size_t>(j) * width;
        const std::uint32_t* nightRow = p.night.data() + static_cast<std::size_t>(j) * width;
        // Two runs, before and after the map's seam.
        for (int run = 0; run < 2; ++run) {
            const int x0 = run == 0 ? 0 : width - shift;
            const int x1 = run == 0 ? width - shift : width;
            const int offset = run == 0 ? shift : shift - width;
            for (int x = x0; x < x1; ++x) {
                const float s = a + b * hourCos[x];
                const int k = x + offset;
                std::uint32_t c;
                if (s >= table.highSine) c = dayRow[k];
                else if (s <= table.lowSine) c = nightRow[k];
                else c = blend(dayRow[k], nightRow[k], table.weightAt(s));
                std::memcpy(out + 4 * x, &c, 4);
            }
        }
    }
}

// atan2 to about 1e-5 radians, enough to pick a texel; without branches,
// so that a row of them is computed as vectors.
inline float fastAtan2(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float big = std::max(ax, ay), small = std::min(ax, ay);
    const float a = small / std::max(big, 1e-30f);
    const float s = a * a;
    float r = a * (0.99997726f +
                   s * (-0.33262347f + s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f + s * -0.01172120f)))));
    r = ay > ax ? piF / 2 - r : r;
    r = x < 0 ? piF - r : r;
    return y < 0 ? -r : r;
}

// Bilinear sample of a map at texel (x, y) and the next ones right and
// down, weights fx, fy of 0..256 towards them; two channels at a time in
// one word (red and blue, green and alpha), each lane 16 bits wide.
struct Sampler {
    const std::uint32_t* texels;
    int width, height;

    std::uint32_t at(int x, int y, int fx, int fy) const {
        const int xb = x + 1 == width ? 0 : x + 1;
        const std::uint32_t* r0 = texels + static_cast<std::size_t>(y) * width;
        const std::uint32_t* r1 = y + 1 < height ? r0 + width : r0;
        const std::uint32_t c00 = r0[x], c01 = r0[xb], c10 = r1[x], c11 = r1[xb];
        const std::uint32_t wx = static_cast<std::uint32_t>(fx), wy = static_cast<std::uint32_t>(fy);
        const auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t w) {
            return ((a * (256 - w) + b * w) >> 8) & 0x00FF00FFu;
        };
        const std::uint32_t rbTop = lerp(c00 & 0x00FF00FFu, c01 & 0x00FF00FFu, wx);
        const std::uint32_t rbBottom = lerp(c10 & 0x00FF00FFu, c11 & 0x00FF00FFu, wx);
        const std::uint32_t gaTop = lerp((c00 >> 8) & 0x00FF00FFu, (c01 >> 8) & 0x00FF00FFu, wx);
        const std::uint32_t gaBottom = lerp((c10 >> 8) & 0x00FF00FFu, (c11 >> 8) & 0x00FF00FFu, wx);
        return lerp(rbTop, rbBottom, wy) | (lerp(gaTop, gaBottom, wy) << 8);
    }
};

void renderGlobe(RgbaImage& image, const Projection& projection, const Sky& sky, const PreparedTextures& p) {
    const TwilightTable& table = twilightTable();
    const View view = viewFrom(projection.centre);
    double sun[3];
    unitVector(sky.subSolar, sun);
    const auto dot = [](const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const float sunEast = static_cast<float>(dot(view.east, sun));
    const float sunNorth = static_cast<float>(dot(view.north, sun));
    const float sunToViewer = static_cast<float>(dot(view.toViewer, sun));
    const float e[3] = {static_cast<float>(view.east[0]), static_cast<float>(view.east[1]), static_cast<float>(view.east[2])};
    const float n[3] = {static_cast<float>(view.north[0]), static_cast<float>(view.north[1]), static_cast<float>(view.north[2])};
    const float t[3] = {static_cast<float>(view.toViewer[0]), static_cast<float>(view.toViewer[1]), static_cast<float>(view.toViewer[2])};
    const Sampler day{p.day.data(), p.mapWidth, p.mapHeight}, night{p.night.data(), p.mapWidth, p.mapHeight};
    const float uScale = p.mapWidth / (2.0f * piF), vScale = p.mapHeight / piF;
    const float radius = static_cast<float>(projection.discRadius);
    const float edge = 1.0f + 1.0f / radius;   // the limb's anti-aliased ring reaches this far
    const float uLimit = p.mapWidth - 0.5f, vLimit = p.mapHeight - 0.5f;
    std::vector<float> sine(image.width);
    std::vector<int> texelX(image.width), texelY(image.width), fractionX(image.width), fractionY(image.width);

    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* o = image.row(y);
        const float yy = p.discY[y];
        const float reach2 = edge * edge - yy * yy;
        if (reach2 <= 0.0f) {
            fillRow(image.row(y), image.width, skyColour);
            continue;
        }
        const float yNorth[3] = {yy * n[0], yy * n[1], yy * n[2]};
        const float ySun = yy * sunNorth;
        // The columns the disc (with its anti-aliased ring) covers on this row.
        const float half = std::sqrt(reach2) * radius;
        const int first = std::clamp(static_cast<int>(std::floor(projection.discCentreX - half)), 0, image.width);
        const int last = std::clamp(static_cast<int>(std::ceil(projection.discCentreX + half)), first, image.width);
        for (int x = 0; x < first; ++x) std::memcpy(o + 4 * x, skyColour, 4);
        for (int x = last; x < image.width; ++x) std::memcpy(o + 4 * x, skyColour, 4);
        // First the geometry of the row's pixels, as vectors: the sine of
        // the Sun's altitude and the map position; then the maps.
        for (int x = first; x < last; ++x) {
            const float xx = p.discX[x];
            const float r2 = std::min(xx * xx + yy * yy, 1.0f);
            const float z = std::sqrt(1.0f - r2);
            sine[x] = xx * sunEast + ySun + z * sunToViewer;
            const float px = xx * e[0] + yNorth[0] + z * t[0];
            const float py = xx * e[1] + yNorth[1] + z * t[1];
            const float pz = xx * e[2] + yNorth[2] + z * t[2];
            const float lon = fastAtan2(py, px);
            const float lat = fastAtan2(pz, std::sqrt(px * px + py * py));
            // Texel centres at whole numbers; one added so the conversion
            // truncates a positive number.
            const float u = std::clamp((lon + piF) * uScale - 0.5f, -0.5f, uLimit) + 1.0f;
            const float v = std::clamp((piF / 2 - lat) * vScale - 0.5f, 0.0f, vLimit) + 1.0f;
            const int iu = static_cast<int>(u), iv = static_cast<int>(v);
            texelX[x] = iu - 1;
            texelY[x] = iv - 1;
            fractionX[x] = static_cast<int>((u - static_cast<float>(iu)) * 256.0f);
            fractionY[x] = static_cast<int>((v - static_cast<float>(iv)) * 256.0f);
        }
        const float inner = (1.0f - 1.0f / radius) * (1.0f - 1.0f / radius);
        for (int x = first; x < last; ++x) {
            const float xx = p.discX[x];
            const float r2 = xx * xx + yy * yy;
            if (r2 >= edge * edge) {
                std::memcpy(o + 4 * x, skyColour, 4);
                continue;
            }
            const float s = sine[x];
            int tx = texelX[x];
            if (tx < 0) tx += p.mapWidth;
            const int ty = texelY[x], fx = fractionX[x], fy = fractionY[x];
            std::uint32_t c;
            if (s >= table.highSine) c = day.at(tx, ty, fx, fy);
            else if (s <= table.lowSine) c = night.at(tx, ty, fx, fy);
            else c = blend(day.at(tx, ty, fx, fy), night.at(tx, ty, fx, fy), table.weightAt(s));
            if (r2 > inner) {
                // The limb: the part of the pixel inside the disc.
                const float cover = std::clamp((1.0f - std::sqrt(r2)) * radius + 0.5f, 0.0f, 1.0f);
                c = blend(c, 0xFF000000u, static_cast<int>(cover * TwilightTable::one));
            }
            std::memcpy(o + 4 * x, &c, 4);
        }
    }
}

void drawFigures(RgbaImage& image, const Projection& projection, const Sky& sky, const PreparedTextures&) {
    const double radius = figureRadius(image.width, image.height);
    const auto place = [&](GeoPoint at, auto draw) {
        const std::optional<PixelPoint> c = projection.toPixel(at);
        if (!c) return;
        draw(*c);
        // A flat map wraps round: a figure at one edge shows at the other.
        if (projection.kind == Projection::Kind::flat) {
            if (c->x < 3 * radius) draw(PixelPoint{c->x + image.width, c->y});
            if (c->x > image.width - 3 * radius) draw(PixelPoint{c->x - image.width, c->y});
        }
    };
    place(sky.subSolar, [&](PixelPoint c) { drawSun(image, c, radius); });
    place(sky.subLunar, [&](PixelPoint c) { drawMoon(image, c, radius, sky.moonIlluminated, sky.moonBrightLimb); });
}

}  // namespace

void renderInto(Frame& frame, const Scene& scene, const Options& options, const PreparedTextures& prepared) {
    checkSize(options.projection, options.width, options.height);
    if (prepared.kind != options.projection || prepared.width != options.width || prepared.height != options.height)
        throw std::invalid_argument("the textures were prepared for another size or projection");
    if (!littleEndian()) throw std::logic_error("the picture's pixel words assume a little-endian machine");
    frame.sky = skyAt(scene.moment);
    frame.projection = projectionFor(options, frame.sky, scene.observer);
    if (frame.image.width != options.width || frame.image.height != options.height)
        frame.image = RgbaImage(options.width, options.height);
    if (options.projection == Projection::Kind::flat) renderFlat(frame.image, frame.projection, frame.sky, prepared);
    else renderGlobe(frame.image, frame.projection, frame.sky, prepared);
    if (!options.labels) return;
    drawFigures(frame.image, frame.projection, frame.sky, prepared);
    if (options.painter) options.painter->paint(frame.image, frame.projection, frame.sky, scene);
}

Frame render(const Scene& scene, const Options& options, const PreparedTextures& prepared) {
    Frame frame;
    renderInto(frame, scene, options, prepared);
    return frame;
}

}  // namespace tellura::daynight
