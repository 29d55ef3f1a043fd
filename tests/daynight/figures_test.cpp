// The Sun and Moon figures: where they stand on the picture, the Moon's
// lit part, and what labels on and off draw.
#include <gtest/gtest.h>

#include "daynight/figures.h"
#include "fixtures.h"

namespace tellura::daynight::testing {
namespace {

// The Moon drawn alone: how much of its disc is lit and on which side.
TEST(MoonFigure, LitFractionAndLimbAsTheSkyShowsThem) {
    struct Case {
        double illuminated, brightLimb;   // position angle, from north through east
        int towardsX, towardsY;           // the lit side on the picture (east is left)
    };
    const Case cases[] = {
        {0.5, 270, +1, 0},    // first quarter seen from the north: lit on the right
        {0.5, 90, -1, 0},     // last quarter: lit on the left
        {0.25, 0, 0, -1},     // crescent lit at the top
        {0.9, 180, 0, +1},    // gibbous lit at the bottom
        {0.1, 240, +1, +1},   // thin crescent lit towards the lower right
        {1.0, 0, 0, 0},       // full
        {0.0, 0, 0, 0},       // new
    };
    for (const Case& c : cases) {
        RgbaImage image(120, 120);
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
        drawMoon(image, {60, 60}, 50, c.illuminated, c.brightLimb);
        int disc = 0, lit = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const double dx = x + 0.5 - 60, dy = y + 0.5 - 60;
                if (dx * dx + dy * dy > 48 * 48) continue;   // inside, clear of the rim
                ++disc;
                if (pixel(image, x, y).r > 140) {
                    ++lit;
                    sx += dx;
                    sy += dy;
                }
            }
        EXPECT_NEAR(static_cast<double>(lit) / disc, c.illuminated, 0.04) << c.illuminated << " " << c.brightLimb;
        if (c.towardsX != 0 || c.towardsY != 0) {
            // The lit part's centre lies on the bright limb's side.
            const double len = std::hypot(sx, sy);
            ASSERT_GT(len, 0);
            const double ex = c.towardsX / std::hypot(c.towardsX, c.towardsY);
            const double ey = c.towardsY / std::hypot(c.towardsX, c.towardsY);
            EXPECT_GT((sx * ex + sy * ey) / len, 0.95) << c.illuminated << " " << c.brightLimb;
        }
    }
}

class Recorder : public LabelPainter {
public:
    mutable int calls = 0;
    mutable Projection seen;
    void paint(RgbaImage& image, const Projection& projection, const Sky&, const Scene& scene) const override {
        ++calls;
        seen = projection;
        // A mark at the observer, to show the layer lands on the picture.
        const PixelPoint p = *projection.toPixel(scene.observer.where);
        std::uint8_t* px = image.row(static_cast<int>(p.y)) + 4 * static_cast<int>(p.x);
        px[0] = 255;
        px[1] = 0;
        px[2] = 255;
    }
};

// Everything below the figures black, so what they draw stands out.
struct BlackPicture {
    Scene scene;
    Options options;
    PreparedTextures prepared;
    explicit BlackPicture(Projection::Kind kind, int width, int height) {
        // A full moon (2026-12-24) a few hours after the sub-lunar point left the seam.
        scene.moment = universalTimeOf({2026, 12, 24, 12, 0, 0});
        scene.observer.where = {10, 20};
        options.projection = kind;
        options.width = width;
        options.height = height;
        options.lookFrom = Options::LookFrom::point;
        options.lookFromPoint = {0, 0};
        const Texture black = uniformTexture(64, 0, 0, 0);
        prepared = prepareTextures(black, black, {kind, width, height});
    }
};

// The centre of the pixels of a figure near a point (any drawn colour).
std::optional<PixelPoint> figureCentre(const RgbaImage& image, PixelPoint near, double reach, bool sunOnly) {
    double sx = 0, sy = 0, total = 0;
    for (int y = std::max(0, static_cast<int>(near.y - reach)); y < std::min(image.height, static_cast<int>(near.y + reach)); ++y)
        for (int x = std::max(0, static_cast<int>(near.x - reach)); x < std::min(image.width, static_cast<int>(near.x + reach)); ++x) {
            const Rgb c = pixel(image, x, y);
            const bool counted = sunOnly ? c.r >= 250 : (c.b > 30 && c.r < 250);
            if (!counted) continue;
            sx += x + 0.5;
            sy += y + 0.5;
            total += 1;
        }
    if (total == 0) return std::nullopt;
    return PixelPoint{sx / total, sy / total};
}

TEST(Figures, StandAtTheSubSolarAndSubLunarPoints) {
    for (Projection::Kind kind : {Projection::Kind::flat, Projection::Kind::globe}) {
        BlackPicture picture(kind, 1600, 1000);
        if (kind == Projection::Kind::globe) {
            // Near first quarter, seen from halfway between the two.
            picture.scene.moment = universalTimeOf({2026, 12, 17, 12, 0, 0});
            const Sky sky = skyAt(picture.scene.moment);
            double apart = sky.subLunar.longitude - sky.subSolar.longitude;
            apart -= 360 * std::round(apart / 360);
            picture.options.lookFromPoint = {(sky.subSolar.latitude + sky.subLunar.latitude) / 2,
                                             sky.subSolar.longitude + apart / 2};
        }
        const Frame f = render(picture.scene, picture.options, picture.prepared);
        const double r = figureRadius(1600, 1000);
        const std::optional<PixelPoint> sun = f.projection.toPixel(f.sky.subSolar);
        const std::optional<PixelPoint> moon = f.projection.toPixel(f.sky.subLunar);
        ASSERT_TRUE(sun && moon);
        const std::optional<PixelPoint> sunDrawn = figureCentre(f.image, *sun, r + 2, true);
        const std::optional<PixelPoint> moonDrawn = figureCentre(f.image, *moon, r + 2, false);
        ASSERT_TRUE(sunDrawn && moonDrawn);
        EXPECT_NEAR(sunDrawn->x, sun->x, 1.0);
        EXPECT_NEAR(sunDrawn->y, sun->y, 1.0);
        EXPECT_NEAR(moonDrawn->x, moon->x, 1.0);
        EXPECT_NEAR(moonDrawn->y, moon->y, 1.0);
    }
}

TEST(Figures, LabelsOffDrawsNeitherFiguresNorThePainter) {
    BlackPicture picture(Projection::Kind::flat, 800, 400);
    Recorder recorder;
    picture.options.painter = &recorder;

    picture.options.labels = false;
    const Frame bare = render(picture.scene, picture.options, picture.prepared);
    EXPECT_EQ(recorder.calls, 0);
    for (std::size_t i = 0; i < bare.image.pixels.size(); i += 4)
        ASSERT_EQ(bare.image.pixels[i] + bare.image.pixels[i + 1] + bare.image.pixels[i + 2], 0) << i / 4;

    picture.options.labels = true;
    const Frame labelled = render(picture.scene, picture.options, picture.prepared);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.seen.width, 800);
    const PixelPoint mark = *labelled.projection.toPixel(picture.scene.observer.where);
    const Rgb c = pixel(labelled.image, static_cast<int>(mark.x), static_cast<int>(mark.y));
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
}

// A figure at one edge of a flat map shows on the other edge as well.
TEST(Figures, WrapRoundTheFlatMapsSeam) {
    BlackPicture picture(Projection::Kind::flat, 800, 400);
    const Sky sky = skyAt(picture.scene.moment);
    picture.options.centreLongitude = sky.subSolar.longitude + 180;   // the Sun on the seam
    const Frame f = render(picture.scene, picture.options, picture.prepared);
    const int y = static_cast<int>(f.projection.toPixel(sky.subSolar)->y);
    EXPECT_GE(pixel(f.image, 0, y).r, 250);
    EXPECT_GE(pixel(f.image, 799, y).r, 250);
}

}  // namespace
}  // namespace tellura::daynight::testing
