#include <gtest/gtest.h>

#include <cstdlib>

#include "cga_fixture.h"
#include "astro/engine.h"
#include "cgamap/zonefinder.h"
#include "screens/session.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;

float degrees(int whole, int minutes) {
    const float value = static_cast<float>(std::abs(whole)) + static_cast<float>(minutes) / 60.0f;
    return whole < 0 ? -value : value;
}

TEST(CgaZoneFinder, FindsTheZonesOfKnownPlaces) {
    const struct {
        const char* place;
        float latitude;    // north positive
        float longitude;   // west positive
        int zone;
    } cases[] = {
        {"Cleveland", degrees(41, 30), degrees(81, 42), 5},
        {"New York", degrees(40, 45), degrees(73, 59), 5},
        {"Chicago", degrees(41, 53), degrees(87, 38), 6},
        {"Denver", degrees(39, 44), degrees(104, 59), 7},
        {"Los Angeles", degrees(34, 3), degrees(118, 15), 8},
        {"Anchorage", degrees(61, 13), degrees(149, 54), 9},
        {"Honolulu", degrees(21, 18), degrees(157, 51), 10},
        {"Rome", degrees(41, 54), degrees(-12, 29), 23},
        {"Moscow", degrees(55, 45), degrees(-37, 37), 21},
        {"Tokyo", degrees(35, 41), degrees(-139, 46), 15},
        {"Melbourne", degrees(-37, 49), degrees(-144, 58), 14},
        {"Sydney", degrees(-33, 52), degrees(-151, 13), 14},
        {"Auckland", degrees(-36, 51), degrees(-174, 46), 12},
        // Universal time in the British Isles, Portugal, Iceland and West
        // Africa; Central European Time beside them, Morocco included.
        {"Greenwich", degrees(51, 29), 0.0f, 0},
        {"London", degrees(51, 31), degrees(0, 8), 0},
        {"Dublin", degrees(53, 20), degrees(6, 15), 0},
        {"Lisbon", degrees(38, 43), degrees(9, 8), 0},
        {"Reykjavik", degrees(64, 8), degrees(21, 54), 0},
        {"Accra", degrees(5, 33), degrees(0, 12), 0},
        {"Dakar", degrees(14, 41), degrees(17, 26), 0},
        {"Paris", degrees(48, 52), degrees(-2, 20), 23},
        {"Madrid", degrees(40, 25), degrees(3, 42), 23},
        {"Berlin", degrees(52, 31), degrees(-13, 24), 23},
        {"Casablanca", degrees(33, 35), degrees(7, 37), 23},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        const int zone = zoneOfPosition(machine.cga, machine.pc.console, c.latitude, c.longitude);
        EXPECT_EQ(zone, c.zone) << c.place;
    }
}

// Zone 11's outline holds longitudes 187.5 and 180.1, read as 172.5 E and
// 179.9 E: its piece east of the date line keeps zone 10's (south) and
// zone 12's (north) apart. A point on the line lies in the first zone drawn
// with it.
TEST(CgaZoneFinder, LongitudesBeyondTheDateLineAndPointsOnALine) {
    const struct {
        float latitude, longitude;
        int zone;
    } cases[] = {{60, -172.5f, 11}, {60, -177, 11}, {55, -177, 10}, {70, -173, 12}};
    for (const auto& c : cases) {
        CgaPc machine;
        EXPECT_EQ(zoneOfPosition(machine.cga, machine.pc.console, c.latitude, c.longitude), c.zone)
            << c.latitude << " " << c.longitude;
    }
}

TEST(CgaZoneFinder, SetsTheZoneAndReturnsInTextOrLeavesTwelveWhenNoneCovers) {
    const struct {
        float latitude, longitude;
        float zone;
        DisplayMode modeAfter;
    } cases[] = {
        {degrees(41, 30), degrees(81, 42), 5, DisplayMode::Text25},
        {-75, 60, 12, DisplayMode::Cga320},   // south of the map: no zone's area
    };
    for (const auto& c : cases) {
        CgaPc machine;
        Session session{machine.pc, Edition::CGA, {}, {}, {}, {}, {}, {}, {}, true, {}};
        session.settings.timeZone = 3;
        session.settings.latitude = c.latitude;
        session.settings.longitude = c.longitude;
        findTimeZone(session);
        EXPECT_EQ(session.settings.timeZone, c.zone);
        EXPECT_EQ(machine.pc.console.mode(), c.modeAfter);
    }
}

TEST(CgaZoneFinder, TitleLineNamesTheZoneTried) {
    // The title is left by the last trial, so it also shows where the
    // search stopped.
    const struct {
        const char* place;
        float latitude, longitude;
        int zone;
        const char* title;
    } cases[] = {
        {"Pago Pago", degrees(-14, 17), degrees(170, 42), 11, "FINDING TIME ZONE GRAPHICALLY:  ZONE 11"},  // first tried
        {"Cleveland", degrees(41, 30), degrees(81, 42), 5, "FINDING TIME ZONE GRAPHICALLY:  ZONE  5"},   // seventh
        {"western Sahara", 20, 10, 0, "FINDING TIME ZONE GRAPHICALLY:  ZONE  0"},                      // thirteenth
        {"Rome", degrees(41, 54), degrees(-12, 29), 23, "FINDING TIME ZONE GRAPHICALLY:  ZONE 23"},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        ASSERT_EQ(zoneOfPosition(machine.cga, machine.pc.console, c.latitude, c.longitude), c.zone) << c.place;
        EXPECT_EQ(machine.headless.textRow(1).substr(0, 39), c.title) << c.place;
    }
}

}  // namespace
}  // namespace tellura::cgamap
