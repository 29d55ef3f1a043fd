// Making the maps fit a size: a separable tent filter (bilinear when
// enlarging, an average over the covered source pixels when reducing), the
// longitude wrapping round and the poles held at the edge rows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "daynight/layout.h"

namespace tellura::daynight {

namespace {

// The source pixels and weights of each output pixel along one axis.
struct Taps {
    // Output pixel i owns the entries from i * perOutput up to (i + 1) * perOutput in both arrays.
    int perOutput = 0;
    std::vector<int> index;      // perOutput a pixel
    std::vector<float> weight;   // summing to 1
};

Taps tapsFor(int source, int output, bool wrap) {
    const double ratio = static_cast<double>(source) / output;
    // Never below 1, so enlarging still blends two neighbours, and some source pixel always lies
    // near enough to keep the total above zero.
    const double halfWidth = std::max(1.0, ratio);
    Taps t;
    // Source pixels strictly inside (centre - halfWidth, centre + halfWidth).
    t.perOutput = static_cast<int>(std::ceil(2.0 * halfWidth));
    t.index.assign(static_cast<std::size_t>(output) * t.perOutput, 0);
    t.weight.assign(t.index.size(), 0.0f);
    for (int i = 0; i < output; ++i) {
        // Pixel centres sit at half steps in both grids, hence the shift by a half before and
        // after scaling. Enlarging 4 to 8, output 1 falls at 0.25 and weighs pixels 0 and 1 by
        // 0.75 and 0.25.
        const double centre = (i + 0.5) * ratio - 0.5;
        const int first = static_cast<int>(std::floor(centre - halfWidth)) + 1;
        double total = 0;
        // The raw weights are summed first because their total varies with the centre's position
        // at fractional ratios. Dividing by it keeps a uniform area at its brightness.
        for (int k = 0; k < t.perOutput; ++k) total += std::max(0.0, 1.0 - std::fabs(first + k - centre) / halfWidth);
        for (int k = 0; k < t.perOutput; ++k) {
            int j = first + k;
            // C++'s remainder keeps the sign of a negative j, so the source size is added before
            // the second remainder. Several taps may name the same pixel; their weights then
            // simply add up.
            j = wrap ? ((j % source) + source) % source : std::clamp(j, 0, source - 1);
            const std::size_t at = static_cast<std::size_t>(i) * t.perOutput + k;
            t.index[at] = j;
            t.weight[at] = static_cast<float>(std::max(0.0, 1.0 - std::fabs(first + k - centre) / halfWidth) / total);
        }
    }
    return t;
}

// Weighted sums are never negative; rounding by adding a half.
inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::min(255.0f, v + 0.5f)); }

// Copying the bytes fixes their order in memory as R, G, B, A whatever the machine's byte order;
// alpha is always opaque.
inline std::uint32_t packed(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t bytes[4] = {r, g, b, 255};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// The texture resampled to width x height, as RGBA words: each output row
// first down the source columns (contiguous, so as vectors), then across.
std::vector<std::uint32_t> resample(const Texture& source, int width, int height, const BandRunner* bands) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    // At equal sizes the filter would give each pixel weight 1 on itself, so a plain copy has the
    // same result for less work.
    if (width == source.width && height == source.height) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = packed(source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]);
        return out;
    }
    const Taps across = tapsFor(source.width, width, true);
    const Taps down = tapsFor(source.height, height, false);
    const std::size_t sourceRow = static_cast<std::size_t>(source.width) * 3;

    // Writes only its own output rows and uses its own column buffer, while the taps and the
    // source are just read, so bands do not depend on one another.
    const auto rows = [&](int begin, int end) {
        std::vector<float> column(sourceRow);
        for (int y = begin; y < end; ++y) {
            // The buffer is reused from row to row and the loop below accumulates into it, so it
            // must start at zero.
            std::fill(column.begin(), column.end(), 0.0f);
            for (int k = 0; k < down.perOutput; ++k) {
                const std::size_t at = static_cast<std::size_t>(y) * down.perOutput + k;
                const float w = down.weight[at];
                // A tap on the tent's edge or beyond it weighs nothing; skipping it saves a pass
                // over a whole source row.
                if (w == 0.0f) continue;
                const std::uint8_t* in = source.rgb.data() + static_cast<std::size_t>(down.index[at]) * sourceRow;
                // The sums stay in floats until both directions are done, so each channel is
                // rounded only once, by toByte.
                for (std::size_t i = 0; i < sourceRow; ++i) column[i] += w * static_cast<float>(in[i]);
            }
            std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                float r = 0, g = 0, b = 0;
                for (int k = 0; k < across.perOutput; ++k) {
                    const std::size_t at = static_cast<std::size_t>(x) * across.perOutput + k;
                    const float w = across.weight[at];
                    const float* p = column.data() + static_cast<std::size_t>(across.index[at]) * 3;
                    r += w * p[0];
                    g += w * p[1];
                    b += w * p[2];
                }
                o[x] = packed(toByte(r), toByte(g), toByte(b));
            }
        }
    };
    if (!bands) {
        rows(0, height);
        return out;
    }
    const int count = std::max(1, bands->bands());
    bands->run(count, [&](int band) {
        // Each band ends where the next begins, so every row is made exactly once: 10 rows in 4
        // bands split at 0, 2, 5, 7 and 10. The product is taken in 64 bits so that it cannot
        // overflow an int.
        rows(static_cast<int>(static_cast<long long>(height) * band / count),
             static_cast<int>(static_cast<long long>(height) * (band + 1) / count));
    });
    return out;
}

// The pixel count must match exactly, because resample indexes the data by width and height
// without further checks.
void checkTexture(const Texture& t, const char* which) {
    if (t.width <= 0 || t.height <= 0 || t.rgb.size() != static_cast<std::size_t>(t.width) * t.height * 3)
        throw std::invalid_argument(std::string("the ") + which + " map is empty or not RGB");
    // One pixel of slack admits odd widths, such as 1025x512.
    if (std::abs(t.width - 2 * t.height) > 1)
        throw std::invalid_argument(std::string("the ") + which + " map is " + std::to_string(t.width) + "x" +
                                    std::to_string(t.height) + ", not twice as wide as high");
}

}  // namespace

// The size and both textures are checked before anything is resampled, so bad input throws without
// partial work. Day and night come out at the same map size, whatever their own sizes, as the
// result holds a single mapWidth and mapHeight. Only the tables for the requested kind are filled.
PreparedTextures prepareTextures(const Texture& day, const Texture& night, Size size, const BandRunner* bands) {
    checkSize(size.kind, size.width, size.height);
    checkTexture(day, "day");
    checkTexture(night, "night");
    PreparedTextures p;
    p.kind = size.kind;
    p.width = size.width;
    p.height = size.height;
    if (size.kind == Projection::Kind::flat) {
        p.mapWidth = size.width;
        p.mapHeight = flatMapHeight(size.width);
        p.day = resample(day, p.mapWidth, p.mapHeight, bands);
        p.night = resample(night, p.mapWidth, p.mapHeight, bands);
        p.rowSin.resize(p.mapHeight);
        p.rowCos.resize(p.mapHeight);
        for (int j = 0; j < p.mapHeight; ++j) {
            // Latitude is taken at the row's middle, from north to south: with 180 rows the first
            // is 89.5 and the last -89.5, so no row lies on a pole.
            const double lat = (90.0 - (j + 0.5) * 180.0 / p.mapHeight) * radiansPerDegree;
            p.rowSin[j] = static_cast<float>(std::sin(lat));
            p.rowCos[j] = static_cast<float>(std::cos(lat));
        }
        p.columnLongitude.resize(p.mapWidth);
        // Longitudes here are radians counted east from the map's left edge, from just above 0 to
        // just below 2 pi, not signed from Greenwich.
        for (int i = 0; i < p.mapWidth; ++i)
            p.columnLongitude[i] = static_cast<float>((i + 0.5) * 360.0 / p.mapWidth * radiansPerDegree);
    } else {
        const Disc disc = discOf(size.width, size.height);
        // The day map's own width is the ceiling, since enlarging it would add no detail. The
        // night map follows this width even if it has to be enlarged.
        const int width = std::min(day.width, globeMapWidth(size.width, size.height));
        p.mapWidth = width;
        p.mapHeight = width / 2;
        p.day = resample(day, p.mapWidth, p.mapHeight, bands);
        p.night = resample(night, p.mapWidth, p.mapHeight, bands);
        p.discX.resize(size.width);
        p.discY.resize(size.height);
        // Pixel centres in units of the disc's radius, so the disc spans -1 to 1 and pixels beside
        // it fall beyond that.
        for (int i = 0; i < size.width; ++i) p.discX[i] = static_cast<float>((i + 0.5 - disc.centreX) / disc.radius);
        // The sign is turned so that y grows upwards: with the centre at 100 and a radius of 80,
        // row 20 gives 79.5 / 80, about 0.994.
        for (int j = 0; j < size.height; ++j) p.discY[j] = static_cast<float>((disc.centreY - (j + 0.5)) / disc.radius);
    }
    return p;
}

}  // namespace tellura::daynight
