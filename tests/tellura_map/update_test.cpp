// A frame brought to a later moment in part must be the very picture a
// whole render gives at that moment, and the boxes it reports must hold
// every pixel that changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "daynight/labels/labels.h"
#include "../daynight/fixtures.h"

namespace tellura::daynight {
namespace {

using testing::coordinateTexture;
using testing::uniformTexture;

UniversalTime plusSeconds(UniversalTime t, double seconds) { return {t.julianDate + seconds / 86400.0}; }

// The first pixel where two pictures differ, as text; empty when none.
std::string firstDifference(const RgbaImage& a, const RgbaImage& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (a.row(y)[4 * x + c] != b.row(y)[4 * x + c])
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c) +
                           ": " + std::to_string(a.row(y)[4 * x + c]) + " against " + std::to_string(b.row(y)[4 * x + c]);
    return {};
}

// The first pixel that changed between two pictures outside every box.
std::string changedOutside(const RgbaImage& before, const RgbaImage& after, const std::vector<PixelBox>& boxes) {
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            if (std::memcmp(before.row(y) + 4 * x, after.row(y) + 4 * x, 4) == 0) continue;
            bool inside = false;
            for (const PixelBox& b : boxes)
                inside = inside || (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height);
            if (!inside) return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

long long area(const std::vector<PixelBox>& boxes) {
    long long sum = 0;
    for (const PixelBox& b : boxes) sum += static_cast<long long>(b.width) * b.height;
    return sum;
}

class UpdatedFrames : public ::testing::Test {
protected:
    // Day and night differ everywhere, and the day map differs from pixel
    // to pixel, so a pixel left from an older moment shows.
    UpdatedFrames()
        : day(coordinateTexture(1024)), night(uniformTexture(1024, 10, 20, 90)), labels(defaultLabelFont()) {
        scene.observer.where = {52.5, 179.95};   // beside the seam, so its labels wrap round
        scene.observer.utcOffsetHours = 12;
        scene.places = {{{-33.9, 151.2}, "Sydney"},      {{64.1, -21.9}, "Reykjavík"},
                        {{78.2, 15.6}, "Longyearbyen"}, {{-0.2, -179.9}, "Seam"},
                        {{-77.8, 166.7}, "McMurdo"},    {{40.7, -74.0}, "New York"}};
    }

    Texture day, night;
    MapLabels labels;
    Scene scene;
};

TEST_F(UpdatedFrames, MatchAWholeRenderAtTheNewMoment) {
    struct Case {
        const char* what;
        int width, height;
        Options::Centre centre;
        double centreLongitude;
        bool labelled;
        Moment start;
        std::vector<double> steps;   // seconds after the start, in turn
    };
    const std::vector<Case> cases = {
        {"window's size, a minute of half-pixel steps", 2560, 1440, Options::Centre::longitude, 0, true,
         {2026, 3, 20, 14, 46, 0}, {17, 34, 51, 60, 77}},
        {"the June solstice, the midnight sun's edge", 1920, 1080, Options::Centre::longitude, 0, true,
         {2026, 6, 21, 8, 24, 59}, {1, 18, 300}},
        {"the December solstice, a map centred off Greenwich", 1600, 900, Options::Centre::longitude, 137.5, true,
         {2026, 12, 21, 23, 59, 30}, {29, 46, 90}},
        {"wider than 2:1, the hours on a shaded strip", 3840, 1200, Options::Centre::longitude, -75, true,
         {2026, 9, 23, 0, 5, 0}, {17, 600}},
        {"taller than 2:1, bands above and below", 800, 1200, Options::Centre::longitude, 0, true,
         {2026, 2, 1, 12, 0, 0}, {43, 86}},
        {"centred on the observer", 1280, 800, Options::Centre::observer, 0, true, {2026, 5, 5, 18, 0, 0}, {30, 60}},
        {"the smallest size", 320, 200, Options::Centre::longitude, 0, true, {2026, 8, 1, 3, 0, 0}, {90, 180}},
        {"no labels", 2560, 1440, Options::Centre::longitude, 0, false, {2026, 3, 20, 5, 0, 0}, {17, 34}},
        {"the year 1000", 1920, 1080, Options::Centre::longitude, 0, true, {1000, 6, 21, 12, 0, 0}, {17, 61}},
        {"two hours on: drawn whole", 1920, 1080, Options::Centre::longitude, 0, true,
         {2026, 3, 20, 14, 46, 0}, {7200, 7217}},
        {"centred on the Sun: drawn whole", 1920, 1080, Options::Centre::sun, 0, true, {2026, 3, 20, 14, 46, 0}, {17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.width = c.width;
        options.height = c.height;
        options.centre = c.centre;
        options.centreLongitude = c.centreLongitude;
        options.labels = c.labelled;
        options.painter = &labels;
        const PreparedTextures prepared = prepareTextures(day, night, {Projection::Kind::flat, c.width, c.height});

        Scene s = scene;
        const UniversalTime start = universalTimeOf(c.start);
        s.moment = start;
        Frame frame = render(s, options, prepared);
        for (double step : c.steps) {
            SCOPED_TRACE(step);
            s.moment = plusSeconds(start, step);
            const RgbaImage before = frame.image;
            const std::vector<PixelBox> boxes = updateInto(frame, s, options, prepared);
            const Frame whole = render(s, options, prepared);
            EXPECT_EQ(firstDifference(frame.image, whole.image), "");
            EXPECT_EQ(changedOutside(before, frame.image, boxes), "");
        }
    }
}

// A step of the terminator's half pixel redraws the twilight and the
// labels, not the whole picture; a frame drawn whole says so.
TEST_F(UpdatedFrames, ASmallStepRedrawsAPartOnly) {
    Options options;
    options.width = 2560;
    options.height = 1440;
    options.painter = &labels;
    const PreparedTextures prepared = prepareTextures(day, night, {Projection::Kind::flat, 2560, 1440});
    Scene s = scene;
    s.moment = universalTimeOf({2026, 3, 20, 14, 46, 0});
    Frame frame = render(s, options, prepared);
    s.moment = plusSeconds(s.moment, 17);
    const std::vector<PixelBox> boxes = updateInto(frame, s, options, prepared);
    EXPECT_LT(area(boxes), 2560LL * 1440 / 3);

    // Another size than the frame's: all of it.
    Options other = options;
    other.width = 1920;
    other.height = 1080;
    const PreparedTextures otherPrepared = prepareTextures(day, night, {Projection::Kind::flat, 1920, 1080});
    const std::vector<PixelBox> all = updateInto(frame, s, other, otherPrepared);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(area(all), 1920LL * 1080);
    EXPECT_EQ(firstDifference(frame.image, render(s, other, otherPrepared).image), "");
}

}  // namespace
}  // namespace tellura::daynight
