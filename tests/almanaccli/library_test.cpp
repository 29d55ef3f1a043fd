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

// ---------------------------------------------------------------------------
// The point beneath the Moon against a calculation of its own: the Moon's
// place from a longer lunar series than the engine's, Greenwich mean
// sidereal time, and longitude = right ascension - sidereal time.

constexpr double degree = 3.14159265358979323846 / 180;

double wrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

struct SubPoint {
    double latitude, longitude;   // degrees, north and east positive
};

SubPoint subLunarPoint(double universalJulianDate) {
    const double t = (universalJulianDate - 2451545.0) / 36525;
    const double lp = 218.3164477 + 481267.88123421 * t;
    const double d = (297.8501921 + 445267.1114034 * t) * degree;
    const double m = (357.5291092 + 35999.0502909 * t) * degree;
    const double mp = (134.9633964 + 477198.8675055 * t) * degree;
    const double f = (93.2720950 + 483202.0175233 * t) * degree;
    const double e = 1 - 0.002516 * t;
    // Millionths of a degree: the coefficient, the multiples of D, M, M', F.
    struct Term {
        double c;
        int d, m, mp, f;
    };
    const Term longitudeTerms[] = {
        {6288774, 0, 0, 1, 0}, {1274027, 2, 0, -1, 0}, {658314, 2, 0, 0, 0},  {213618, 0, 0, 2, 0},
        {-185116, 0, 1, 0, 0}, {-114332, 0, 0, 0, 2}, {58793, 2, 0, -2, 0},   {57066, 2, -1, -1, 0},
        {53322, 2, 0, 1, 0},   {45758, 2, -1, 0, 0},  {-40923, 0, 1, -1, 0},  {-34720, 1, 0, 0, 0},
        {-30383, 0, 1, 1, 0},  {15327, 2, 0, 0, -2}, {-12528, 0, 0, 1, 2},   {10980, 0, 0, 1, -2},
        {10675, 4, 0, -1, 0},  {10034, 0, 0, 3, 0},   {8548, 4, 0, -2, 0},    {-7888, 2, 1, -1, 0},
        {-6766, 2, 1, 0, 0},   {-5163, 1, 0, -1, 0},  {4987, 1, 1, 0, 0},     {4036, 2, -1, 1, 0},
        {3994, 2, 0, 2, 0},    {3861, 4, 0, 0, 0},    {3665, 2, 0, -3, 0},    {-2689, 0, 1, -2, 0},
        {-2602, 2, 0, -1, 2},  {2390, 2, -1, -2, 0},  {-2348, 1, 0, 1, 0},    {2236, 2, -2, 0, 0},
    };
    const Term latitudeTerms[] = {
        {5128122, 0, 0, 0, 1}, {280602, 0, 0, 1, 1},  {277693, 0, 0, 1, -1}, {173237, 2, 0, 0, -1},
        {55413, 2, 0, -1, 1},  {46271, 2, 0, -1, -1}, {32573, 2, 0, 0, 1},   {17198, 0, 0, 2, 1},
        {9266, 2, 0, 1, -1},   {8822, 0, 0, 2, -1},   {8216, 2, -1, 0, -1},  {4324, 2, 0, -2, -1},
        {4200, 2, 0, 1, 1},    {-3359, 2, 1, 0, -1},  {2463, 2, -1, -1, 1},
    };
    auto sum = [&](const auto& terms) {
        double s = 0;
        for (const Term& k : terms) {
            const double a = k.d * d + k.m * m + k.mp * mp + k.f * f;
            s += k.c * std::pow(e, std::abs(k.m)) * std::sin(a);
        }
        return s * 1e-6;
    };
    const double lambda = (lp + sum(longitudeTerms)) * degree;
    const double beta = sum(latitudeTerms) * degree;
    const double obliquity = (23.439291 - 0.0130042 * t) * degree;
    const double ra = std::atan2(std::sin(lambda) * std::cos(obliquity) - std::tan(beta) * std::sin(obliquity),
                                 std::cos(lambda)) / degree;
    const double dec =
        std::asin(std::sin(beta) * std::cos(obliquity) + std::cos(beta) * std::sin(obliquity) * std::sin(lambda)) /
        degree;
    const double sidereal = 280.46061837 + 360.98564736629 * (universalJulianDate - 2451545.0) + 0.000387933 * t * t;
    return {dec, wrapDegrees(ra - sidereal)};
}

TEST(MoonSubPoint, FollowsRightAscensionAndSiderealTime) {
    const struct {
        const char* zone;
        LocalDate date;
        int hour;   // at half past, the middle of the clock hour the values are for
    } cases[] = {
        {"UTC", {2026, 12, 26}, 3},              // waning gibbous
        {"UTC", {2027, 1, 10}, 20},              // a crescent
        {"UTC", {2027, 1, 15}, 12},              // first quarter
        {"UTC", {2027, 1, 30}, 0},               // last quarter
        {"Asia/Tokyo", {2027, 4, 14}, 9},        // a local clock: 00:30 UT
        {"America/New_York", {2027, 7, 4}, 22},  // in summer time, the next day in UT
        {"UTC", {1969, 7, 21}, 2},
        {"UTC", {2000, 1, 1}, 12},
        {"UTC", {1910, 4, 20}, 18},
        {"UTC", {2090, 9, 9}, 6},
    };
    const Place place{"", 48.85, 2.35};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + dateText(c.date) + " " + std::to_string(c.hour) + ":30");
        Zone zone;
        std::string error;
        ASSERT_TRUE(Zone::named(c.zone, zone, error)) << error;
        LocalMoment moment{c.date, c.hour, 30, 0};
        const Almanac a = almanacAt(place, zone, moment);
        ASSERT_NEAR(a.evaluated.universalJulianDate, a.instant.universalJulianDate, 1e-6);
        const SubPoint expected = subLunarPoint(a.evaluated.universalJulianDate);
        // The engine's shorter series puts the Moon 1 to 1.5 degrees east of
        // the longer one in these years; a sign slip would be tens of degrees.
        EXPECT_NEAR(a.moonSubLatitude, expected.latitude, 1.0);
        EXPECT_NEAR(wrapDegrees(a.moonSubLongitude - expected.longitude), 0, 2.0)
            << a.moonSubLongitude << " against " << expected.longitude;

        // An hour later it is about 14.5 degrees further west: the Earth
        // turns 15 degrees, the Moon moves half a degree east meanwhile.
        moment.hour += 1;
        const Almanac later = almanacAt(place, zone, moment);
        const double step = wrapDegrees(a.moonSubLongitude - later.moonSubLongitude);
        const double expectedStep =
            wrapDegrees(expected.longitude - subLunarPoint(later.evaluated.universalJulianDate).longitude);
        EXPECT_NEAR(step, expectedStep, 0.2);
        EXPECT_GT(step, 14.2);
        EXPECT_LT(step, 14.8);
    }
}

}  // namespace
}  // namespace tellura::almanaccli
