#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/stop.h"
#include "fixture.h"
#include "vgamap/mapinstall.h"
#include "vgamap/palettes.h"
#include "vgamap/zonefinder.h"

namespace tellura::vgamap {
namespace {

class ZoneFinderTest : public vgamaptest::MapTest {
protected:
    int zoneOf(float latitude, float longitude, bool* found = nullptr) {
        PresentSettings s;
        s.latitude = latitude;
        s.longitude = longitude;
        s.timeZone = 99;
        bool ok = findTimeZone(pc(), s, zones);
        if (found) *found = ok;
        return int(s.timeZone);
    }
    std::vector<OutlineSet> zones = readZoneOutlines();
};

TEST_F(ZoneFinderTest, OutlineFileHoldsEveryZone) {
    EXPECT_EQ(zones.size(), 24u);
}

TEST_F(ZoneFinderTest, CitiesFindTheirZones) {
    struct Case {
        const char* city;
        float latitude, longitude;
        int zone;
    } cases[] = {
        {"Pago Pago", -14.28f, 170.7f, 11},   // the first zone tried
        {"Cleveland", 41.5f, 81.7f, 5},      {"New York", 40.75f, 73.98f, 5},
        {"Chicago", 41.85f, 87.65f, 6},      {"Denver", 39.74f, 104.98f, 7},
        {"Los Angeles", 34.05f, 118.25f, 8}, {"Anchorage", 61.22f, 149.9f, 9},
        {"Honolulu", 21.31f, 157.86f, 10},   {"Rome", 41.9f, -12.5f, 23},
        {"Moscow", 55.75f, -37.62f, 21},     {"Tokyo", 35.69f, -139.69f, 15},
        {"Melbourne", -37.81f, -144.96f, 14}, {"Sydney", -33.87f, -151.21f, 14},
        {"Auckland", -36.85f, -174.76f, 12},
        // Universal time is the standard time of the British Isles,
        // Portugal, Iceland and West Africa; the continent next to them
        // keeps Central European Time, Morocco included.
        {"Greenwich", 51.48f, 0.0f, 0},      {"London", 51.51f, 0.13f, 0},
        {"Dublin", 53.33f, 6.25f, 0},        {"Lisbon", 38.72f, 9.13f, 0},
        {"Reykjavik", 64.14f, 21.9f, 0},     {"Accra", 5.56f, 0.2f, 0},
        {"Dakar", 14.69f, 17.44f, 0},        {"Las Palmas", 28.1f, 15.41f, 0},
        {"Paris", 48.85f, -2.35f, 23},       {"Madrid", 40.42f, 3.7f, 23},
        {"Berlin", 52.52f, -13.41f, 23},     {"Vigo", 42.23f, 8.72f, 23},
        {"Casablanca", 33.59f, 7.62f, 23},   {"Lagos", 6.45f, -3.39f, 23},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(zoneOf(c.latitude, c.longitude, &found), c.zone) << c.city;
        EXPECT_TRUE(found) << c.city;
        EXPECT_EQ(pc().console.mode(), DisplayMode::Text25) << c.city;
    }
}

TEST_F(ZoneFinderTest, PlacesTheFirstFillMissesAreFilledFromTheirOwnPoints) {
    // Each zone's extra fill points, each lying in a part of the zone that
    // the fill from the bottom of its strip does not reach.
    struct Case {
        int zone;
        float longitude, latitude;
    } cases[] = {
        {22, -27, 63},  {21, -30, 55},   {19, -75, 75}, {17, -90, 60}, {15, -120, 70}, {14, -135, 70},
        {13, -150, 70}, {12, -165, 60},  {12, 178, 78}, {12, 178, -30}, {11, 165, 78}, {11, -178, 65},
        {10, -178, 54}, {10, 150, 78},   {5, 75, 30},   {2, 25, 78},   {1, 15, 78},    {0, 0, 75},
    };
    for (const Case& c : cases) {
        bool found = false;   // zone 12, tried last, is also what no find leaves
        EXPECT_EQ(zoneOf(c.latitude, c.longitude, &found), c.zone) << c.longitude << "," << c.latitude;
        EXPECT_TRUE(found) << c.longitude << "," << c.latitude;
    }
}

TEST_F(ZoneFinderTest, EastLongitudesAbove180AreTakenLess360) {
    EXPECT_EQ(zoneOf(41.9f, 360.0f - 12.5f), 23);
}

TEST_F(ZoneFinderTest, APlaceInNoOutlineLeavesZone12AndTheGraphicsScreen) {
    // North of every outline's frame: the 80th parallel is the map's top.
    bool found = true;
    EXPECT_EQ(zoneOf(89.0f, 40.0f, &found), 12);
    EXPECT_FALSE(found);
    EXPECT_EQ(pc().console.mode(), DisplayMode::Vga640);
    EXPECT_EQ(cells(1, 1, 39), "FINDING TIME ZONE GRAPHICALLY:  ZONE 12") << "the last trial stays up";
}

TEST_F(ZoneFinderTest, ZoneMapIsTheUnshiftedMapWithTheBoundariesUntilAKey) {
    Tlv35 app(pc());
    app.settings().mapNumber = 2;
    app.settings().brightness = 3;
    installMap(app, 2);
    pc().console.setMode(DisplayMode::Text25);
    bool looked = false;
    headless.onStarved = [&] {
        if (looked) throw WindowClosed();
        looked = true;
        EXPECT_EQ(pc().console.mode(), DisplayMode::Vga640);
        HeadlessPc levelEight;
        setMapPalette(levelEight.pc().vga, 2, 8);
        for (int a = 0; a < 16; ++a) EXPECT_EQ(vga().palette(a), levelEight.pc().vga.palette(a)) << a;
        // Every pixel is the installed map's own, or a boundary dot; no
        // shading (nothing above 7), no hour labels, no panel.
        int dots = 0, others = 0;
        for (int y = 0; y < VgaScreen::Height; ++y)
            for (int x = 0; x < VgaScreen::Width; ++x) {
                const int shown = vga().pixel(x, y);
                const int map = app.mapPlanes.pixels[std::size_t(y) * VgaScreen::Width + std::size_t(x)];
                if (shown == map) continue;
                (shown == 7 ? dots : others)++;
            }
        EXPECT_GT(dots, 500);
        EXPECT_EQ(others, 0);
        headless.pressExtended(scan::Down);   // any key, an extended one too
    };
    showZoneMap(app);
    EXPECT_TRUE(looked);
    EXPECT_EQ(app.settings().brightness, 3);
}

// The installed outline file cut after its first `zones` zones, with the
// first `moreLines` lines of the next one.
std::string firstZonesOf(const std::string& file, int zones, int moreLines) {
    std::istringstream in(file);
    std::string kept, line;
    int ended = 0;
    while (ended < zones && std::getline(in, line)) {
        kept += line + "\n";
        if (line.rfind("9999,9999", 0) == 0) ++ended;
    }
    for (int i = 0; i < moreLines && std::getline(in, line); ++i) kept += line + "\n";
    return kept;
}

TEST_F(ZoneFinderTest, AShortOutlineFileStopsOnlyWhenTheSearchRunsOutOfIt) {
    // Zones 11 down to 5 and the start of zone 4: Cleveland is found in the
    // seventh zone tried, Rome's zone lies beyond the data.
    writeFile("V35TZDET.DAT", firstZonesOf(readFile("V35TZDET.DAT"), 7, 3));
    zones = readZoneOutlines();
    EXPECT_EQ(zones.size(), 7u);
    EXPECT_EQ(zoneOf(41.5f, 81.7f), 5);
    EXPECT_THROW(zoneOf(41.9f, -12.5f), FatalStop);

    // Only zone 11's outline: a place in it is found by the first drawing,
    // so the search never asks for the missing second zone.
    writeFile("V35TZDET.DAT", firstZonesOf(readFile("V35TZDET.DAT"), 1, 0));
    zones = readZoneOutlines();
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zoneOf(-14.28f, 170.7f), 11);
}

TEST_F(ZoneFinderTest, MissingOrUnendedFilesStopTheProgram) {
    std::filesystem::remove("V35TZDET.DAT");
    EXPECT_THROW(readZoneOutlines(), FatalStop);

    Tlv35 app(pc());
    std::string lines = readFile("V35TZDR.DAT");
    writeFile("V35TZDR.DAT", lines.substr(0, lines.rfind("9999,9999")));
    EXPECT_THROW(zoneBoundaryLines(app), FatalStop) << "no end marker";
    std::filesystem::remove("V35TZDR.DAT");
    EXPECT_THROW(zoneBoundaryLines(app), FatalStop);

    // What is there but no file says what it is.
    std::filesystem::create_directory("V35TZDR.DAT");
    try {
        zoneBoundaryLines(app);
        ADD_FAILURE() << "a directory was read";
    } catch (const FatalStop& stop) {
        EXPECT_EQ(std::string(stop.what()).rfind("V35TZDR.DAT: it is a directory, not a file. ", 0), 0u)
            << stop.what();
    }
}

}  // namespace
}  // namespace tellura::vgamap
