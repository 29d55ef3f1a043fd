#include <gtest/gtest.h>

#include <cmath>

#include "daynight/labels/labels.h"

namespace tellura::daynight {
namespace {

UniversalTime at(int year, int month, int day, int hour, int minute) {
    return universalTimeOf(Moment{year, month, day, hour, minute, 0});
}

TEST(LabelTimes, ZoneHoursAndLocalClock) {
    struct Case {
        UniversalTime moment;
        int zone;
        int hour;
    };
    const std::vector<Case> hours = {
        {at(2026, 3, 20, 14, 46), 0, 14},  {at(2026, 3, 20, 14, 46), -5, 9}, {at(2026, 3, 20, 14, 46), 12, 2},
        {at(2026, 3, 20, 14, 46), -12, 2}, {at(2026, 3, 20, 0, 0), -1, 23},  {at(2026, 3, 20, 23, 59), 1, 0},
        {at(1000, 6, 21, 12, 0), 0, 12},   {at(2500, 12, 21, 6, 0), 9, 15},
    };
    for (const Case& c : hours) EXPECT_EQ(zoneHour(c.moment, c.zone), c.hour) << c.zone;

    struct Clock {
        UniversalTime moment;
        double offset;
        const char* text;
    };
    const std::vector<Clock> clocks = {
        {at(2026, 3, 20, 14, 46), -5, "09:46"}, {at(2026, 3, 20, 14, 46), 5.5, "20:16"},
        {at(2026, 3, 20, 0, 10), -1, "23:10"},  {at(2026, 3, 20, 23, 59), 1, "00:59"},
        {at(2026, 3, 20, 12, 0), 0, "12:00"},   {at(2026, 3, 20, 20, 15), 10, "06:15"},
    };
    for (const Clock& c : clocks) EXPECT_EQ(localClockText(c.moment, c.offset), c.text);
}

class LabelsOnAMap : public ::testing::Test {
protected:
    LabelsOnAMap() : labels(defaultLabelFont()) {}

    static Projection flat(int width, int height, double centre) {
        Projection p;
        p.kind = Projection::Kind::flat;
        p.width = width;
        p.height = height;
        p.centreLongitude = centre;
        p.mapHeight = (width + 1) / 2;
        p.mapTop = (height - p.mapHeight) / 2;
        return p;
    }

    // The brightest channel value inside a box.
    static int brightest(const RgbaImage& image, const LabelBox& box) {
        int most = 0;
        for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, image.height); ++y)
            for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, image.width); ++x)
                for (int c = 0; c < 3; ++c) most = std::max<int>(most, image.row(y)[x * 4 + c]);
        return most;
    }

    const LabelBox* find(const std::string& text) const {
        for (const LabelBox& b : labels.lastBoxes())
            if (b.text == text) return &b;
        return nullptr;
    }

    MapLabels labels;
};

TEST_F(LabelsOnAMap, FlatMapHoursObserverAndPlacesStandWhereTheyBelong) {
    const Projection p = flat(1920, 1080, 0);
    RgbaImage image(1920, 1080);
    Scene scene;
    scene.moment = at(2026, 3, 20, 14, 46);
    scene.observer.where = {41.5, -81.7};
    scene.observer.utcOffsetHours = -5;
    scene.places = {{{30.05, 31.25}, "CAIRO          "}, {{-36.85, 179.0}, "EDGE"}, {{10, 20}, ""}};
    labels.paint(image, p, Sky{}, scene);

    // 24 zone hours, the one on the date line drawn on both edges.
    const std::vector<LabelBox>& boxes = labels.lastBoxes();
    ASSERT_GE(boxes.size(), 25u);
    for (int zone = -11; zone < 12; ++zone) {
        char text[4];
        std::snprintf(text, sizeof text, "%02d", zoneHour(scene.moment, zone));
        const LabelBox* box = find(text);
        ASSERT_NE(box, nullptr) << text;
        const double middle = box->x + box->width / 2.0;
        EXPECT_NEAR(middle, (zone * 15.0 + 180.0) * 1920 / 360.0, 1.5) << text;
        // Above the map, in the band, and drawn.
        EXPECT_LE(box->y + box->height, p.mapTop + 1);
        EXPECT_GE(box->y, 0);
        EXPECT_GT(brightest(image, *box), 200) << text;
    }
    EXPECT_EQ(find("14")->x + find("14")->width / 2, 960);
    int dateLine = 0;
    for (const LabelBox& b : boxes) dateLine += b.text == "02";
    EXPECT_EQ(dateLine, 2);

    // The observer's clock just right of the observer, at its row.
    const LabelBox* clock = find("09:46");
    ASSERT_NE(clock, nullptr);
    const double ox = (180 - 81.7) * 1920 / 360.0, oy = p.mapTop + (90 - 41.5) * 960 / 180.0;
    EXPECT_GT(clock->x, ox);
    EXPECT_LT(clock->x, ox + 40);
    EXPECT_LT(clock->y, oy);
    EXPECT_GT(clock->y + clock->height, oy);
    EXPECT_GT(brightest(image, *clock), 200);
    // The ring of the marker itself.
    EXPECT_GT(brightest(image, LabelBox{"", int(ox) - 8, int(oy) - 8, 16, 16}), 200);

    // Names without their padding; one near the right edge goes to the
    // left of its place; a place without a name has its dot only.
    const LabelBox* cairo = find("CAIRO");
    ASSERT_NE(cairo, nullptr);
    EXPECT_GT(cairo->x, (180 + 31.25) * 1920 / 360.0);
    const LabelBox* edge = find("EDGE");
    ASSERT_NE(edge, nullptr);
    EXPECT_LT(edge->x + edge->width, (180 + 179.0) * 1920 / 360.0);
    EXPECT_EQ(find(""), nullptr);
    EXPECT_GT(brightest(image, LabelBox{"", int((180 + 20) * 1920 / 360.0) - 2, int(p.mapTop + 80 * 960 / 180.0) - 2, 4, 4}),
              200);

    // Far from every label the picture is untouched.
    EXPECT_EQ(brightest(image, LabelBox{"", 200, 700, 300, 200}), 0);
}

TEST_F(LabelsOnAMap, HoursGoOnTheMapWhenThereIsNoBandAndFollowTheCentre) {
    // 2:1 leaves no band: the hours lie over the map's top rows. Centred on
    // 90 E, the zone of 90 E is in the middle.
    const Projection p = flat(1000, 500, 90);
    RgbaImage image(1000, 500);
    for (auto& v : image.pixels) v = 200;
    Scene scene;
    scene.moment = at(2026, 3, 20, 14, 46);
    labels.paint(image, p, Sky{}, scene);
    const LabelBox* middle = find("20");   // 14 h + 6
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->x + middle->width / 2.0, 500, 1.5);
    EXPECT_GE(middle->y, 0);
    // The strip under the hours is darkened.
    EXPECT_LT(image.row(2)[4 * 20], 200);
    EXPECT_EQ(image.row(300)[4 * 20], 200);
}

TEST_F(LabelsOnAMap, GlobeShowsOnlyTheHoursOfTheNearSide) {
    Projection p;
    p.kind = Projection::Kind::globe;
    p.width = p.height = 1000;
    p.centre = {0, 0};
    p.discCentreX = p.discCentreY = 500;
    p.discRadius = 460;
    RgbaImage image(1000, 1000);
    Scene scene;
    scene.moment = at(2026, 3, 20, 14, 0);
    labels.paint(image, p, Sky{}, scene);
    std::vector<std::string> hours;
    for (const LabelBox& b : labels.lastBoxes()) hours.push_back(b.text);
    // Zones -3 .. 3 face the viewer well inside the limb; 90 degrees off
    // and beyond they are left out. Then the observer's clock (at 0 N 0 E).
    EXPECT_EQ(hours, (std::vector<std::string>{"11", "12", "13", "14", "15", "16", "17", "14:00"}));
}

}  // namespace
}  // namespace tellura::daynight
