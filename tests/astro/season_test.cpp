/*
 * Checks the dates of equinoxes and solstices, and the season name, caption and day count drawn
 * from them. The refined instants of one year are first held against published ones; those same
 * instants then serve as origins for moments minutes before, on and after an event. The last tests
 * start from a clock reading instead and turn it into a shown date and an almanac instant, which
 * go to computeSeason together with the latitude.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "astro/engine.h"
#include "test_machine.h"

namespace tellura::astro {
namespace {

using testing::TestMachine;

// South of the equator the season words swap, but the event named in parentheses in the text keeps
// its northern name: Winter there begins at the "summer solstice".
struct SeasonCase {
    double minutesFromEvent;   // signed offset of the almanac instant
    int event;                 // index into the year's refined events
    float latitude;
    const char* name;
    const char* text;
    float minDays, maxDays;
};

// The 1994 events, refined, against the published instants (UT; the
// formulas give ephemeris time, a minute off in 1994).
TEST(Seasons, RefinedEventsOf1994) {
    const SeasonEvents events = seasonEvents(1994);
    // The fifth entry is the March equinox of the following year, the next event for a date late
    // in December.
    const double published[5] = {
        calendarToJulian(20 + (20 + 28 / 60.0) / 24, 3, 1994),   // 20 March 20:28
        calendarToJulian(21 + (14 + 48 / 60.0) / 24, 6, 1994),   // 21 June 14:48
        calendarToJulian(23 + (6 + 19 / 60.0) / 24, 9, 1994),    // 23 September 06:19
        calendarToJulian(22 + (2 + 23 / 60.0) / 24, 12, 1994),   // 22 December 02:23
        calendarToJulian(21 + (2 + 14 / 60.0) / 24, 3, 1995),    // 21 March 1995 02:14
    };
    // The tolerance of 0.12 day is nearly three hours.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(events.instants[i], published[i], 0.12) << "event " << i;
    // At most ten Sun positions per event.
    for (int i = 0; i < 5; ++i) {
        EXPECT_LE(events.sunEvaluations[i], 10) << "event " << i;
        EXPECT_GE(events.sunEvaluations[i], 1) << "event " << i;
    }
}

TEST(Seasons, EitherSideOfTheEvents) {
    const SeasonCase cases[] = {
        {-5, 1, 41.5f, "Spring", "days until beginning of Summer (summer solstice)", 0.0f, 0.01f},
        {-5, 1, -33.9f, "Autumn", "days until beginning of Winter (summer solstice)", 0.0f, 0.01f},
        {+5, 1, 41.5f, "Summer", "days until beginning of Autumn (autumnal equinox)", 93.0f, 94.5f},
        {+5, 1, -33.9f, "Winter", "days until beginning of Spring (autumnal equinox)", 93.0f, 94.5f},
        {+5, 1, 0.0f, "Summer", "days until beginning of Autumn (autumnal equinox)", 93.0f, 94.5f},  // equator: north
        {-5, 0, 41.5f, "Winter", "days until beginning of Spring (vernal equinox)", 0.0f, 0.01f},
        {-5, 0, -1.0f, "Summer", "days until beginning of Autumn (vernal equinox)", 0.0f, 0.01f},
        {+5, 2, 41.5f, "Autumn", "days until beginning of Winter (winter solstice)", 89.0f, 90.5f},
        {+5, 2, -1.0f, "Spring", "days until beginning of Summer (winter solstice)", 89.0f, 90.5f},
        {+5, 3, 41.5f, "Winter", "days until beginning of Spring (vernal equinox)", 88.0f, 90.0f},
        {+5, 3, -41.5f, "Summer", "days until beginning of Autumn (vernal equinox)", 88.0f, 90.0f},
        {0, 1, 41.5f, "Summer", "days until beginning of Autumn (autumnal equinox)", 93.0f, 94.5f},  // on it
    };
    for (const SeasonCase& c : cases) {
        // Offsets count from the engine's own instant, since a published one may differ by far
        // more than five minutes.
        const double event = seasonEvents(1994).instants[c.event];
        // With an offset of 0 the instant equals the event exactly, so that row tests the boundary
        // itself: the new season has already begun.
        const double instant = event + c.minutesFromEvent / 1440.0;
        PresentSettings settings;
        settings.latitude = c.latitude;
        ShownDateTime shown;
        // Only the year is set, and it must be the year the instant was taken from.
        shown.year = 1994;
        const SeasonInfo info = computeSeason(settings.latitude, shown, instant);
        const std::string where = "event " + std::to_string(c.event) + " minutes " +
                                  std::to_string(c.minutesFromEvent) + " lat " + std::to_string(c.latitude);
        EXPECT_EQ(info.seasonName, c.name) << where;
        EXPECT_EQ(info.seasonText, c.text) << where;
        EXPECT_GE(info.daysToNextSeason, c.minDays) << where;
        EXPECT_LE(info.daysToNextSeason, c.maxDays) << where;
        // Ahead of an event the days left are the offset itself: 5 / 1440 = 0.00347, checked to
        // about nine seconds.
        if (c.minutesFromEvent < 0) {
            EXPECT_NEAR(info.daysToNextSeason, -c.minutesFromEvent / 1440.0, 1e-4) << where;
        }
    }
}

// 31 December after the December solstice: next is the March equinox of the
// following year, through the almanac's own clock reading.
TEST(Seasons, NewYearsEveLooksToNextMarch) {
    TestMachine machine(1994, 12, 31, 12, 0);
    PresentSettings settings = testing::cleveland(testing::Saving::Daylight);
    const Moment moment = machine.now(settings);
    const ShownDateTime shown = shownDateTime(moment);
    const double instant = almanacJulianDate(moment, placeOf(settings));
    const SeasonInfo info = computeSeason(settings.latitude, shown, instant);
    EXPECT_EQ(info.seasonName, "Winter");
    EXPECT_EQ(info.seasonText, "days until beginning of Spring (vernal equinox)");
    // Noon daylight time is 16:00 UT, and from there to 21 March 02:14 UT is 79.43 days.
    EXPECT_NEAR(info.daysToNextSeason, 79.4, 0.3);
}

TEST(Seasons, ClevelandMidsummerAlmanac) {
    // Noon daylight time is 16:00 UT, only 72 minutes past the published solstice, so an instant
    // taken a few hours early would still give Spring.
    TestMachine machine(1994, 6, 21, 12, 0);
    PresentSettings settings = testing::cleveland(testing::Saving::Daylight);
    const Moment moment = machine.now(settings);
    const SeasonInfo info =
        computeSeason(settings.latitude, shownDateTime(moment), almanacJulianDate(moment, placeOf(settings)));
    EXPECT_EQ(info.seasonName, "Summer");
    EXPECT_NEAR(info.daysToNextSeason, 93.4, 0.2);
}

}  // namespace
}  // namespace tellura::astro
