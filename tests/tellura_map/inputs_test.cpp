#include <gtest/gtest.h>

#include "apps/tellura/map_inputs.h"

namespace tellura::map {
namespace {

TEST(MapInputs, TheObserverAsTheSettingsFileHoldsIt) {
    // Zones count hours westward (13..23 lie east), longitudes are west
    // positive; the picture wants east positive and local minus UT.
    struct Case {
        float zone, latitude, longitude, daylight;
        double east, utcOffset;
    };
    const std::vector<Case> cases = {
        {5, 41.5f, 81.7f, 0, -81.7, -5},      // Cleveland in winter
        {5, 41.5f, 81.7f, 1, -81.7, -4},      // and in summer
        {23, 41.9f, -12.5f, 0, 12.5, 1},      // Rome
        {14, -37.8f, -145.0f, 1, 145.0, 11},  // Melbourne in its summer
        {0, 51.5f, 0.1f, 0, -0.1, 0},         // London
        {12, -14.3f, 170.7f, 0, -170.7, -12}, // zone 12 west of the date line
        {12, -18.1f, -178.4f, 0, 178.4, 12},  // and east of it
    };
    for (const Case& c : cases) {
        PresentSettings s;
        s.timeZone = c.zone;
        s.latitude = c.latitude;
        s.longitude = c.longitude;
        s.daylightSaving = c.daylight;
        const daynight::Observer o = observerOf(s);
        EXPECT_DOUBLE_EQ(o.where.latitude, double(c.latitude));
        EXPECT_NEAR(o.where.longitude, c.east, 1e-5) << c.zone;
        EXPECT_DOUBLE_EQ(o.utcOffsetHours, c.utcOffset) << "zone " << c.zone << " daylight " << c.daylight;
    }
}

TEST(MapInputs, PlacesAreTurnedEastPositiveWithTheirNamesInUtf8) {
    HighlightedLocations list;
    list.count = 2;
    list.entries[0] = {30.05f, -31.25f, "CAIRO          "};
    // The PC's character set: 0x82 is e acute, 0x94 o diaeresis.
    list.entries[1] = {59.3f, -18.1f, std::string("G\x94teborg \x82t\xe9") + "   "};
    list.entries[2] = {1, 1, "NOT LISTED"};
    const std::vector<daynight::Place> places = placesOf(list);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_NEAR(places[0].where.longitude, 31.25, 1e-5);
    EXPECT_EQ(places[0].name, "CAIRO          ");
    EXPECT_EQ(places[1].name, "G\xc3\xb6teborg \xc3\xa9t\xce\x98   ");
}

}  // namespace
}  // namespace tellura::map
