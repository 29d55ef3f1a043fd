// Where the picture is half-way between day and night, against an
// independent calculation of where the Sun's centre stands at -0.833
// degrees; the Sun's place against the independent one; the twilight
// curve itself.
#include <gtest/gtest.h>

#include <vector>

#include "daynight/twilight.h"
#include "fixtures.h"

namespace tellura::daynight::testing {
namespace {

struct TerminatorCase {
    const char* name;
    tellura::Moment utc;   // Julian calendar before 1582
};

const TerminatorCase terminatorCases[] = {
    {"March equinox 2026", {2026, 3, 20, 14, 46, 0}},
    {"June solstice 2026", {2026, 6, 21, 8, 24, 0}},
    {"September equinox 2026", {2026, 9, 23, 0, 5, 0}},
    {"December solstice 2026", {2026, 12, 21, 20, 50, 0}},
    {"J2000", {2000, 1, 1, 12, 0, 0}},
    {"spring 1000", {1000, 3, 15, 12, 0, 0}},
    {"summer 1000", {1000, 6, 16, 3, 30, 0}},
    {"winter 1000", {1000, 12, 14, 21, 0, 0}},
    {"equinox 2500", {2500, 3, 20, 6, 0, 0}},
    {"solstice 2500", {2500, 6, 21, 18, 15, 0}},
    {"autumn 2500", {2500, 10, 2, 9, 40, 0}},
};

// The flat picture 3840 wide, day white and night black.
constexpr int width = 3840, height = 1920;
constexpr double halfWay = -0.833;

class Terminator : public ::testing::TestWithParam<TerminatorCase> {
protected:
    static const PreparedTextures& prepared() {
        static const PreparedTextures p = prepareTextures(uniformTexture(256, 255, 255, 255),
                                                          uniformTexture(256, 0, 0, 0),
                                                          {Projection::Kind::flat, width, height});
        return p;
    }
    static Frame renderCase(const TerminatorCase& c) {
        Scene scene;
        scene.moment = universalTimeOf(c.utc);
        Options options;
        options.width = width;
        options.height = height;
        options.labels = false;
        return render(scene, options, prepared());
    }
};

// Degrees at a (fractional) picture position of the flat map.
GeoPoint placeAt(const Projection& p, double x, double y) {
    return {90.0 - (y - p.mapTop) * 180.0 / p.mapHeight, p.centreLongitude - 180.0 + x * 360.0 / p.width};
}

TEST_P(Terminator, HalfWayWithinOnePixelOfTheIndependentSunrise) {
    const TerminatorCase& c = GetParam();
    const Frame frame = renderCase(c);
    const IndependentSun sun = independentSun(universalTimeOf(c.utc).julianDate);
    int rowsChecked = 0;
    for (int y = 0; y < height; ++y) {
        const double latitude = placeAt(frame.projection, 0, y + 0.5).latitude;
        const double cosHourAngle =
            (std::sin(halfWay * degree) - std::sin(latitude * degree) * std::sin(sun.declination * degree)) /
            (std::cos(latitude * degree) * std::cos(sun.declination * degree));
        // Crossings of the middle grey along the row, the seam included.
        std::vector<double> crossings;
        for (int x = 0; x < width; ++x) {
            const int next = (x + 1) % width;
            const double a = pixel(frame.image, x, y).r - 127.5, b = pixel(frame.image, next, y).r - 127.5;
            if ((a < 0) != (b < 0)) crossings.push_back(x + 0.5 + a / (a - b));
        }
        if (std::fabs(cosHourAngle) > 1.01) {
            EXPECT_TRUE(crossings.empty()) << c.name << " row " << y << " latitude " << latitude;
            continue;
        }
        if (std::fabs(cosHourAngle) > 0.99) continue;   // where the terminator grazes the row
        ASSERT_EQ(crossings.size(), 2u) << c.name << " row " << y << " latitude " << latitude;
        ++rowsChecked;
        for (double xc : crossings) {
            // The altitude's miss turned into pixels by its gradient there.
            const double yc = y + 0.5;
            const auto altitudeAt = [&](double px, double py) {
                const GeoPoint g = placeAt(frame.projection, px, py);
                return independentAltitude(sun, g.latitude, g.longitude);
            };
            const double gx = (altitudeAt(xc + 0.5, yc) - altitudeAt(xc - 0.5, yc));
            const double gy = (altitudeAt(xc, yc + 0.5) - altitudeAt(xc, yc - 0.5));
            const double pixels = std::fabs(altitudeAt(xc, yc) - halfWay) / std::hypot(gx, gy);
            EXPECT_LE(pixels, 1.0) << c.name << " row " << y << " latitude " << latitude << " column " << xc;
        }
    }
    EXPECT_GT(rowsChecked, height / 2) << c.name;
}

TEST_P(Terminator, SubSolarPointWithinOnePixelOfTheIndependentOne) {
    const TerminatorCase& c = GetParam();
    const Sky sky = skyAt(universalTimeOf(c.utc));
    const IndependentSun sun = independentSun(universalTimeOf(c.utc).julianDate);
    const double pixel = 360.0 / width;
    EXPECT_NEAR(sky.subSolar.latitude, sun.declination, pixel) << c.name;
    double dl = sky.subSolar.longitude - sun.subSolarLongitude;
    dl -= 360.0 * std::round(dl / 360.0);
    EXPECT_NEAR(dl, 0.0, pixel) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Moments, Terminator, ::testing::ValuesIn(terminatorCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(TwilightCurve, PassesThroughItsPointsAndNeverTurnsBack) {
    struct Point {
        double altitude, weight, tolerance;
    };
    const Point points[] = {{-90, 0, 0},     {-18, 0, 0},      {-12, 0.06, 1e-12}, {-6, 0.2, 1e-12},
                            {-0.833, 0.5, 1e-12}, {3, 1, 0}, {45, 1, 0}};
    for (const Point& p : points) EXPECT_NEAR(dayWeight(p.altitude), p.weight, p.tolerance) << p.altitude;
    double previous = 0;
    for (double a = -20; a <= 5; a += 0.001) {
        const double w = dayWeight(a);
        EXPECT_GE(w, previous - 1e-15) << a;
        // Smooth: no step between neighbouring altitudes.
        EXPECT_LT(w - previous, 0.001) << a;
        previous = w;
    }
}

// A row across the terminator on the equator at an equinox: the grey
// changes by at most a few levels a pixel and never turns back (no bands).
TEST(TwilightCurve, NoBandingAcrossTheTerminator) {
    const PreparedTextures p = prepareTextures(uniformTexture(256, 255, 255, 255), uniformTexture(256, 0, 0, 0),
                                               {Projection::Kind::flat, 3840, 1920});
    Scene scene;
    scene.moment = universalTimeOf({2026, 3, 20, 12, 0, 0});
    Options options;
    options.width = 3840;
    options.height = 1920;
    options.labels = false;
    const Frame frame = render(scene, options, p);
    const int y = 960;   // just south of the equator
    // Evening side: east of the sub-solar point the grey falls to black.
    const int start = static_cast<int>(frame.projection.toPixel({0, frame.sky.subSolar.longitude + 80})->x);
    int previous = pixel(frame.image, start, y).r, levels = 1;
    for (int x = start + 1; x < start + 400; ++x) {
        const int v = pixel(frame.image, x % 3840, y).r;
        EXPECT_LE(v, previous) << x;
        EXPECT_LE(previous - v, 6) << x;
        if (v != previous) ++levels;
        previous = v;
    }
    EXPECT_EQ(previous, 0);
    // From 3 to -18 degrees is about 224 pixels here; the steep middle of
    // the curve skips a level or two a pixel, the rest takes every one.
    EXPECT_GT(levels, 120);
}

}  // namespace
}  // namespace tellura::daynight::testing
