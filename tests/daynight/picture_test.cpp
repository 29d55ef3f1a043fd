// The picture at a fixed moment with the real maps, checked where the
// answer is known; and the layout of both projections.
#include <gtest/gtest.h>

#include <string>

#include "daynight/layout.h"
#include "daynight/texture_file.h"
#include "daynight/threads.h"
#include "daynight/twilight.h"
#include "fixtures.h"

namespace tellura::daynight::testing {
namespace {

const Texture& realDay() {
    static const Texture t = readTexture(std::string(TELLURA_DATA_DIR) + "/" + dayTextureFile, 1024);
    return t;
}
const Texture& realNight() {
    static const Texture t = readTexture(std::string(TELLURA_DATA_DIR) + "/" + nightTextureFile, 1024);
    return t;
}

Options flatOptions(int width, int height) {
    Options o;
    o.width = width;
    o.height = height;
    o.labels = false;
    return o;
}

Rgb at(const Frame& f, GeoPoint g) {
    const std::optional<PixelPoint> p = f.projection.toPixel(g);
    EXPECT_TRUE(p.has_value());
    return pixel(f.image, static_cast<int>(p->x), static_cast<int>(p->y));
}

// 2026-12-26 06:00 UT: the Sun over the Indian Ocean, the Americas at night.
TEST(RealMaps, OceanBlueByDayCityLightsByNight) {
    const PreparedTextures p = prepareTextures(realDay(), realNight(), {Projection::Kind::flat, 1024, 512});
    Scene scene;
    scene.moment = universalTimeOf({2026, 12, 26, 6, 0, 0});
    const Frame f = render(scene, flatOptions(1024, 512), p);
    ASSERT_GT(sunAltitude(f.sky, {-20, 75}), 60);

    const Rgb ocean = at(f, {-20, 75});   // Indian Ocean under a high Sun
    EXPECT_GT(ocean.b, ocean.r + 20) << ocean.r << "," << ocean.g << "," << ocean.b;
    EXPECT_GT(ocean.b, ocean.g);
    EXPECT_GT(ocean.b, 25);   // the deep ocean is a dark blue

    // New York at one in the morning: full night, its lights far brighter
    // than the dark Atlantic beside it.
    ASSERT_LT(sunAltitude(f.sky, {40.7, -74.0}), -18);
    Rgb city{0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)   // the brightest pixel of the city's few
        for (int dx = -1; dx <= 1; ++dx) {
            const Rgb c = at(f, {40.7 + dy * 0.35, -74.0 + dx * 0.35});
            if (c.r + c.g + c.b > city.r + city.g + city.b) city = c;
        }
    const Rgb atlantic = at(f, {35, -50});
    EXPECT_GT(city.r + city.g + city.b, 3 * (atlantic.r + atlantic.g + atlantic.b) + 100)
        << city.r << "," << city.g << "," << city.b << " against " << atlantic.r << "," << atlantic.g << ","
        << atlantic.b;
}

// On the equator at the equinox the pixel where the Sun stands 6 degrees
// down is the day and night maps mixed by the twilight weight there.
TEST(RealMaps, CivilTwilightAtTheExpectedLongitudeOnTheEquator) {
    const int width = 2048, height = 1024;
    const Texture day = uniformTexture(64, 200, 180, 160), night = uniformTexture(64, 10, 20, 40);
    const PreparedTextures p = prepareTextures(day, night, {Projection::Kind::flat, width, height});
    Scene scene;
    scene.moment = universalTimeOf({2026, 3, 20, 14, 46, 0});
    const Frame f = render(scene, flatOptions(width, height), p);
    const IndependentSun sun = independentSun(scene.moment.julianDate);
    const int row = height / 2;   // centre 0.09 degrees south of the equator
    const double latitude = f.projection.toGeo({0.5, row + 0.5})->latitude;
    // Evening: east of the Sun, where cos H = sin(-6 deg) / (cos lat cos dec).
    const double hourAngle =
        std::acos((std::sin(-6 * degree) - std::sin(latitude * degree) * std::sin(sun.declination * degree)) /
                  (std::cos(latitude * degree) * std::cos(sun.declination * degree))) / degree;
    for (double side : {+1.0, -1.0}) {
        const std::optional<PixelPoint> px = f.projection.toPixel({latitude, sun.subSolarLongitude + side * hourAngle});
        ASSERT_TRUE(px.has_value());
        const int x = static_cast<int>(px->x);
        const GeoPoint centre = *f.projection.toGeo({x + 0.5, row + 0.5});
        const double altitude = independentAltitude(sun, centre.latitude, centre.longitude);
        ASSERT_NEAR(altitude, -6.0, 0.2);
        const double w = dayWeight(altitude);
        const Rgb c = pixel(f.image, x, row);
        EXPECT_NEAR(c.r, 10 + (200 - 10) * w, 2.0) << side;
        EXPECT_NEAR(c.g, 20 + (180 - 20) * w, 2.0) << side;
        EXPECT_NEAR(c.b, 40 + (160 - 40) * w, 2.0) << side;
    }
}

// The flat map fills the width; a taller picture has bands above and below,
// a wider one loses the polar rows evenly.
TEST(FlatLayout, PadsTallerAndCropsWiderPictures) {
    struct Case {
        int width, height, mapTop, mapHeight;
    };
    const Case cases[] = {{3840, 2160, 120, 1920}, {1920, 1080, 60, 960}, {320, 200, 20, 160},
                          {2000, 1000, 0, 1000}, {3000, 1000, -250, 1500}, {7680, 200, -1820, 3840}};
    const Texture day = uniformTexture(64, 0, 200, 0), night = uniformTexture(64, 0, 200, 0);
    for (const Case& c : cases) {
        const PreparedTextures p = prepareTextures(day, night, {Projection::Kind::flat, c.width, c.height});
        const Frame f = render(Scene{}, flatOptions(c.width, c.height), p);
        EXPECT_EQ(f.projection.mapTop, c.mapTop) << c.width << "x" << c.height;
        EXPECT_EQ(f.projection.mapHeight, c.mapHeight) << c.width << "x" << c.height;
        for (int y : {0, c.mapTop - 1, c.mapTop, c.height / 2, c.mapTop + c.mapHeight - 1, c.mapTop + c.mapHeight,
                      c.height - 1}) {
            if (y < 0 || y >= c.height) continue;
            const bool onMap = y >= c.mapTop && y < c.mapTop + c.mapHeight;
            EXPECT_EQ(pixel(f.image, c.width / 3, y).g, onMap ? 200 : 24) << c.width << "x" << c.height << " row " << y;
        }
        // The equator in the middle either way.
        EXPECT_NEAR(f.projection.toPixel({0, 0})->y, c.height / 2.0, 0.5) << c.width << "x" << c.height;
    }
}

// Each pixel shows the map at the place the projection gives for it, for
// both projections and several centres (the coordinate map's colours).
TEST(Projections, EveryPixelShowsThePlaceItsProjectionNames) {
    struct Case {
        Projection::Kind kind;
        int width, height;
        double centreLongitude;
        GeoPoint lookFrom;
    };
    const Case cases[] = {{Projection::Kind::flat, 1024, 600, 0, {}},
                          {Projection::Kind::flat, 1000, 400, 150, {}},
                          {Projection::Kind::flat, 900, 450, -97.3, {}},
                          {Projection::Kind::globe, 800, 600, 0, {41.5, -81.7}},
                          {Projection::Kind::globe, 600, 800, 0, {-33.9, 151.2}},
                          {Projection::Kind::globe, 700, 700, 0, {0, 179.5}},
                          {Projection::Kind::globe, 700, 700, 0, {89, 20}}};
    const Texture coordinates = coordinateTexture(2048);
    for (const Case& c : cases) {
        const PreparedTextures p = prepareTextures(coordinates, coordinates, {c.kind, c.width, c.height});
        Options o = flatOptions(c.width, c.height);
        o.projection = c.kind;
        o.centreLongitude = c.centreLongitude;
        o.lookFrom = Options::LookFrom::point;
        o.lookFromPoint = c.lookFrom;
        const Frame f = render(Scene{}, o, p);
        int checked = 0;
        for (int y = 3; y < c.height; y += 17)
            for (int x = 5; x < c.width; x += 13) {
                const std::optional<GeoPoint> g = f.projection.toGeo({x + 0.5, y + 0.5});
                if (!g) continue;
                // Away from the map's seam, its edge rows and the globe's limb.
                if (std::fabs(g->longitude) > 178 || std::fabs(g->latitude) > 88) continue;
                if (c.kind == Projection::Kind::globe &&
                    std::hypot(x + 0.5 - f.projection.discCentreX, y + 0.5 - f.projection.discCentreY) >
                        f.projection.discRadius - 2)
                    continue;
                const Rgb px = pixel(f.image, x, y);
                EXPECT_NEAR(px.r, (g->longitude + 180) / 360 * 256 - 0.5, 1.5) << x << "," << y;
                EXPECT_NEAR(px.g, (90 - g->latitude) / 180 * 256 - 0.5, 1.5) << x << "," << y;
                ++checked;
            }
        EXPECT_GT(checked, 500) << c.width << "x" << c.height;
    }
}

// A view sampled once gives the same picture as sampling while drawing;
// another view on the same prepared maps is not taken from it.
TEST(Projections, APreparedGlobeViewDrawsTheSamePicture) {
    const PreparedTextures plain = prepareTextures(realDay(), realNight(), {Projection::Kind::globe, 640, 480});
    PreparedTextures withView = plain;
    prepareGlobeView(withView, {41.5, -81.7});
    Scene scene;
    scene.moment = universalTimeOf({2026, 6, 21, 22, 0, 0});
    scene.observer.where = {41.5, -81.7};
    Options o;
    o.projection = Projection::Kind::globe;
    o.width = 640;
    o.height = 480;
    for (Options::LookFrom from : {Options::LookFrom::observer, Options::LookFrom::sun}) {
        o.lookFrom = from;
        const Frame a = render(scene, o, plain), b = render(scene, o, withView);
        EXPECT_EQ(a.image.pixels, b.image.pixels) << static_cast<int>(from);
    }
    PreparedTextures flat = prepareTextures(realDay(), realNight(), {Projection::Kind::flat, 640, 480});
    EXPECT_THROW(prepareGlobeView(flat, {0, 0}), std::invalid_argument);
}

// Rows in bands on threads give the very same picture.
TEST(Projections, BandsOnThreadsDrawTheSamePicture) {
    Scene scene;
    scene.moment = universalTimeOf({2026, 9, 23, 0, 5, 0});
    scene.observer.where = {-33.9, 151.2};
    for (Projection::Kind kind : {Projection::Kind::flat, Projection::Kind::globe}) {
        const PreparedTextures p = prepareTextures(realDay(), realNight(), {kind, 700, 501});
        Options o;
        o.projection = kind;
        o.width = 700;
        o.height = 501;
        const Frame alone = render(scene, o, p);
        for (int threads : {1, 3, 8}) {
            const ThreadBands bands(threads);
            o.bands = &bands;
            EXPECT_EQ(render(scene, o, p).image.pixels, alone.image.pixels) << threads;
        }
        o.bands = nullptr;
    }
}

TEST(Projections, PixelAndPlaceRoundTrip) {
    Options o;
    o.width = 1000;
    o.height = 700;
    o.centreLongitude = 150;
    Sky sky;
    sky.subSolar = {-23.4, 90};
    sky.subLunar = {20, -56};
    Observer observer;
    observer.where = {41.5, -81.7};
    const GeoPoint places[] = {{0, 0}, {41.5, -81.7}, {-33.9, 151.2}, {64.1, -21.9}, {-77.8, 166.7}, {10, 179.9}};

    for (Projection::Kind kind : {Projection::Kind::flat, Projection::Kind::globe}) {
        o.projection = kind;
        o.lookFrom = Options::LookFrom::observer;
        const Projection p = projectionFor(o, sky, observer);
        for (const GeoPoint& g : places) {
            const std::optional<PixelPoint> px = p.toPixel(g);
            if (!px) {
                // Only the globe hides places: those on its far side.
                ASSERT_EQ(kind, Projection::Kind::globe);
                double a[3], b[3];
                unitVector(g, a);
                unitVector(observer.where, b);
                EXPECT_LT(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], 0) << g.latitude << "," << g.longitude;
                continue;
            }
            const std::optional<GeoPoint> back = p.toGeo(*px);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(back->latitude, g.latitude, 1e-9);
            double dl = back->longitude - g.longitude;
            dl -= 360 * std::round(dl / 360);
            EXPECT_NEAR(dl, 0, 1e-9);
        }
    }
}

TEST(Projections, CentresAndViewpointsFollowTheirChoice) {
    Sky sky;
    sky.subSolar = {-23.4, 90.13};
    sky.subLunar = {20.5, -56.8};
    Observer observer;
    observer.where = {41.5, -81.7};
    Options o;
    o.width = 3600;   // a tenth of a degree a column
    o.height = 1800;
    const double column = 0.1;

    o.centre = Options::Centre::sun;
    EXPECT_NEAR(projectionFor(o, sky, observer).centreLongitude, 90.13, column / 2);
    o.centre = Options::Centre::observer;
    EXPECT_NEAR(projectionFor(o, sky, observer).centreLongitude, -81.7, column / 2);
    o.centre = Options::Centre::longitude;
    o.centreLongitude = 540.04;   // wraps round to 180, taken as -180
    EXPECT_NEAR(std::fabs(projectionFor(o, sky, observer).centreLongitude), 180.0, column / 2);

    o.projection = Projection::Kind::globe;
    const struct {
        Options::LookFrom from;
        GeoPoint expected;
    } views[] = {{Options::LookFrom::observer, {41.5, -81.7}},
                 {Options::LookFrom::sun, {-23.4, 90.13}},
                 {Options::LookFrom::moon, {20.5, -56.8}},
                 {Options::LookFrom::point, {-10, 200}}};
    o.lookFromPoint = {-10, 200};
    for (const auto& v : views) {
        o.lookFrom = v.from;
        const Projection p = projectionFor(o, sky, observer);
        EXPECT_NEAR(p.centre.latitude, v.expected.latitude, 1e-12);
        double dl = p.centre.longitude - v.expected.longitude;
        dl -= 360 * std::round(dl / 360);
        EXPECT_NEAR(dl, 0, 1e-12);
        // The point below the viewer is the disc's middle.
        const PixelPoint middle = *p.toPixel(p.centre);
        EXPECT_NEAR(middle.x, 1800, 1e-9);
        EXPECT_NEAR(middle.y, 900, 1e-9);
    }
}

}  // namespace
}  // namespace tellura::daynight::testing
