// The pieces under tellura's almanac subcommands: how coordinates,
// durations and dates are read, the zone as the screens hold it, and the
// search for the next event.
#include <gtest/gtest.h>

#include <cmath>

#include "almanaccli/request.h"
#include "almanaccli/sky.h"

namespace tellura::almanaccli {
namespace {

TEST(Coordinates, TheFormsAUserWrites) {
    const struct {
        const char* text;
        Axis axis;
        bool ok;
        double value;
    } cases[] = {
        {"51.48", Axis::Latitude, true, 51.48},
        {"-33.87", Axis::Latitude, true, -33.87},
        {"+12", Axis::Latitude, true, 12},
        {"33.87S", Axis::Latitude, true, -33.87},
        {"33.87s", Axis::Latitude, true, -33.87},
        {"51d29m", Axis::Latitude, true, 51 + 29 / 60.0},
        {"51d29m30s", Axis::Latitude, true, 51 + 29 / 60.0 + 30 / 3600.0},
        {"-51d29m", Axis::Latitude, true, -(51 + 29 / 60.0)},
        {"33d52mS", Axis::Latitude, true, -(33 + 52 / 60.0)},
        {"0.12W", Axis::Longitude, true, -0.12},
        {"139.7E", Axis::Longitude, true, 139.7},
        {"-0.0", Axis::Longitude, true, 0},
        {"180", Axis::Longitude, true, 180},
        {"90", Axis::Latitude, true, 90},
        {"90.01", Axis::Latitude, false, 0},
        {"181", Axis::Longitude, false, 0},
        {"12E", Axis::Latitude, false, 0},       // a longitude's letter on a latitude
        {"12N", Axis::Longitude, false, 0},
        {"-12S", Axis::Latitude, false, 0},      // a sign and a letter
        {"51d60m", Axis::Latitude, false, 0},
        {"51.5d10m", Axis::Latitude, false, 0},  // whole degrees with minutes
        {"51d29", Axis::Latitude, false, 0},
        {"", Axis::Latitude, false, 0},
        {"north", Axis::Latitude, false, 0},
        {"1.2.3", Axis::Latitude, false, 0},
        {"12NN", Axis::Latitude, false, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        std::string error;
        EXPECT_EQ(readCoordinate(c.text, c.axis, value, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(value, c.value, 1e-9) << c.text;
            EXPECT_FALSE(std::signbit(value) && value == 0) << c.text;
        } else {
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
        }
    }
}

TEST(Durations, SignedHoursMinutesSecondsUpToADay) {
    const struct {
        const char* text;
        bool ok;
        int seconds;
    } cases[] = {
        {"-30m", true, -1800}, {"+1h15m", true, 4500}, {"90s", true, 90},     {"2h", true, 7200},
        {"1h0m5s", true, 3605}, {"24h", true, 86400}, {"-24h", true, -86400}, {"0m", true, 0},
        {"24h1s", false, 0},   {"30", false, 0},     {"m", false, 0},        {"-", false, 0},
        {"1m1h", false, 0},    {"1h1h", false, 0},   {"1d", false, 0},       {"1.5h", false, 0},
        {"", false, 0},        {"9999999h", false, 0},
    };
    for (const auto& c : cases) {
        int seconds = 12345;
        EXPECT_EQ(readDuration(c.text, seconds), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

TEST(Dates, TheProgramsCalendarFromYearZeroTo3000) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2027-01-01", true},  {"0000-01-01", true},  {"3000-12-31", true},  {"1500-02-29", true},   // Julian leap
        {"1700-02-29", false}, {"2000-02-29", true},  {"1900-02-29", false}, {"1582-10-10", true},   // read as Julian
        {"3001-01-01", false}, {"2027-13-01", false}, {"2027-00-10", false}, {"2027-04-31", false},
        {"27-01-01", false},   {"2027-1-01", false},  {"2027-01-01T25:00", false},
        {"2027-01-01T18:30", true}, {"2027-01-01 18:30", true}, {"2027-01-01x", false},
    };
    for (const auto& c : cases) {
        LocalMoment m;
        EXPECT_EQ(readLocalDate(c.text, m), c.ok) << c.text;
    }
    LocalMoment m;
    ASSERT_TRUE(readLocalDate("2027-01-01T18:30", m));
    EXPECT_EQ(m.hour, 18);
    EXPECT_EQ(m.minute, 30);
    ASSERT_TRUE(readLocalDate("2027-01-01", m));
    EXPECT_EQ(m.hour, 12);   // a date alone is its noon
}

// The zone and daylight switch the screens would hold give back exactly the
// offset of the tz database, also where the zones 0 to 23 cannot say it.
TEST(ZoneSettings, EveryOffsetComesBackWhole) {
    const struct {
        int total, daylight;
        double longitude;   // east positive
        float zone, dst;
    } cases[] = {
        {-300, 0, -81.7, 5, 0},      // New York in winter
        {-240, 60, -81.7, 5, 1},     // and in summer
        {540, 0, 139.7, 15, 0},      // Tokyo
        {330, 0, 88.4, 18.5f, 0},    // Kolkata
        {720, 0, 174.8, 12, 0},      // Auckland, east of the date line
        {780, 60, 174.8, 12, 1},     // and in its summer
        {780, 0, -171.8, 13, 2},     // Apia, +13 west of 180 degrees
        {840, 0, -157.4, 13, 3},     // Kiritimati, +14
        {-720, 0, -176.5, 12, 0},    // Baker Island, -12, west of Greenwich: zone 12
        {-720, 0, 170.0, 11, -1},    // -12 at an eastern longitude, where zone 12 would mean +12
        {0, 0, -0.1, 0, 0},
    };
    for (const auto& c : cases) {
        const PresentSettings s = settingsFor(Place{"", 0, c.longitude}, ZoneOffset{c.total, c.daylight});
        EXPECT_EQ(s.timeZone, c.zone) << c.total;
        EXPECT_EQ(s.daylightSaving, c.dst) << c.total;
        const double ut = astro::computeZoneOffset(s.timeZone, s.longitude) - s.daylightSaving / 24.0;
        EXPECT_NEAR(ut * 1440, -c.total, 1e-3) << c.total;
    }
}

// An offset that puts today's event before the moment moves to tomorrow's;
// an event that does not happen for months is found when it comes back.
TEST(NextEvent, PastOffsetsGoToTomorrowAndPolarNightsWait) {
    Zone utc;
    std::string error;
    ASSERT_TRUE(Zone::named("UTC", utc, error)) << error;
    const Place equator{"", 0, 0};
    // 2027-03-10 at 17:50 UT: sunset at the equator is about 18:10.
    const double moment = localMidnight({2027, 3, 10}) + (17 * 60 + 50) / 1440.0;
    const std::optional<Instant> plain = nextEvent(equator, utc, Event::Sunset, 0, moment);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->local.date.day, 10);
    const std::optional<Instant> early = nextEvent(equator, utc, Event::Sunset, -30 * 60, moment);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->local.date.day, 11);
    EXPECT_NEAR(early->universalJulianDate - plain->universalJulianDate, 1 - 30 / 1440.0, 2 / 1440.0);
    // A late offset reaches back: at 16:50 yesterday's sunset plus 23 hours
    // is still ahead.
    const double afternoon = moment - 1 / 24.0;
    const std::optional<Instant> late = nextEvent(equator, utc, Event::Sunset, 23 * 3600, afternoon);
    ASSERT_TRUE(late);
    EXPECT_LT(late->universalJulianDate, plain->universalJulianDate);
    EXPECT_GT(late->universalJulianDate, afternoon);

    // At 78 N the Sun sets for the last time in mid-April and again in late August.
    const Place svalbard{"", 78.22, 15.65};
    const double may = localMidnight({2027, 5, 1});
    const std::optional<Instant> set = nextEvent(svalbard, utc, Event::Sunset, 0, may);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->local.date.month, 8);
    // At the pole the day Sun's model has no rise or set at all: nothing
    // within the year, but a noon.
    const Place pole{"", 90, 0};
    EXPECT_FALSE(nextEvent(pole, utc, Event::Sunset, 0, may));
    EXPECT_TRUE(nextEvent(pole, utc, Event::Noon, 0, may));
}

}  // namespace
}  // namespace tellura::almanaccli
