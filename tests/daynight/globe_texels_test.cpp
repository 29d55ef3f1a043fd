// The globe's map positions, interpolated over cells, against the exact
// geometry in double precision at every pixel of the disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "daynight/globe_texels.h"
#include "fixtures.h"

namespace tellura::daynight::testing {
namespace {

TEST(GlobeTexels, StayWithinAFractionOfATexelOfTheExactPlace) {
    struct Case {
        int width, height, mapWidth;
        GeoPoint view;
    };
    // A pole in view, the map's seam through the middle, views from the
    // tropics, a small and a large disc, a map coarser than the disc.
    const Case cases[] = {{2160, 2160, 4096, {41.5, -81.7}}, {2160, 2160, 4096, {90, 0}},
                          {2160, 2160, 4096, {-89.5, 30}},   {1500, 1100, 4096, {0, 180}},
                          {1500, 1100, 4096, {-23.4, 90.13}}, {640, 480, 2048, {60, -179.9}},
                          {3000, 3000, 1024, {10, 45}}};
    for (const Case& c : cases) {
        Texture map;
        map.width = c.mapWidth;
        map.height = c.mapWidth / 2;
        map.rgb.assign(static_cast<std::size_t>(map.width) * map.height * 3, 0);
        const PreparedTextures p = prepareTextures(map, map, {Projection::Kind::globe, c.width, c.height});
        Options o;
        o.projection = Projection::Kind::globe;
        o.width = c.width;
        o.height = c.height;
        o.lookFrom = Options::LookFrom::point;
        o.lookFromPoint = c.view;
        const Projection projection = projectionFor(o, Sky{}, Observer{});
        const View view = viewFrom(projection.centre);
        GlobeTexels texels(projection, p);
        std::vector<float> u(c.width), v(c.width);
        double worstU = 0, worstV = 0;
        long pixels = 0, interpolated = 0;
        for (int y = 0; y < c.height; ++y) {
            const double yy = p.discY[y];
            if (yy * yy >= 1) continue;
            const double half = std::sqrt(1 - yy * yy) * projection.discRadius;
            const int first = std::max(0, static_cast<int>(std::ceil(projection.discCentreX - half)));
            const int last = std::min(c.width, static_cast<int>(std::floor(projection.discCentreX + half)));
            if (first >= last) continue;
            texels.row(y, first, last, u.data(), v.data());
            for (int x = first; x < last; ++x) {
                const double xx = p.discX[x];
                const double z = std::sqrt(std::max(0.0, 1 - xx * xx - yy * yy));
                double q[3];
                for (int k = 0; k < 3; ++k) q[k] = xx * view.east[k] + yy * view.north[k] + z * view.toViewer[k];
                const double lon = std::atan2(q[1], q[0]), lat = std::asin(std::clamp(q[2], -1.0, 1.0));
                const double exactU = (lon + M_PI) * p.mapWidth / (2 * M_PI) - 0.5;
                const double exactV = (M_PI / 2 - lat) * p.mapHeight / M_PI - 0.5;
                // Within two texel rows of a pole every longitude is the same place.
                if (exactV < 1.5 || exactV > p.mapHeight - 2.5) continue;
                double du = std::fmod(std::fabs(u[x] - exactU), p.mapWidth);
                du = std::min(du, p.mapWidth - du);
                worstU = std::max(worstU, du);
                worstV = std::max(worstV, std::fabs(v[x] - exactV));
                const MapPosition alone = texels.exact(x, y);
                pixels += 1;
                interpolated += alone.u != u[x] || alone.v != v[x];
            }
        }
        // The interpolation's own tolerance, and the arctangent's and
        // single precision's share.
        const double bound = GlobeTexels::interpolationTolerance + 0.03;
        EXPECT_LE(worstU, bound) << c.width << "x" << c.height << " from " << c.view.latitude << "," << c.view.longitude;
        EXPECT_LE(worstV, bound) << c.width << "x" << c.height << " from " << c.view.latitude << "," << c.view.longitude;
        // A good part of the disc is interpolated (most of it on the large
        // discs), or the approximation buys nothing.
        EXPECT_GT(interpolated, pixels / 4) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace tellura::daynight::testing
