#include <gtest/gtest.h>

#include <cmath>

#include "astro/engine.h"
#include "test_machine.h"

namespace tellura::astro {
namespace {

using testing::TestMachine;

TEST(CalendarToJulian, KnownDates) {
    struct Case {
        double day;
        float month, year;
        double julian;
    };
    const Case cases[] = {
        {1, 1, 1994, 2449353.5},  {1, 1, 2000, 2451544.5},
        {15, 10, 1582, 2299160.5},  // first Gregorian day ...
        {4, 10, 1582, 2299159.5},   // ... follows the last Julian one
        {10, 10, 1582, 2299165.5},  // the skipped days count as Julian-calendar dates
        {1, 1, 0, 1721057.5},       // shifted year -1 needs the floor
        {1, 3, 0, 1721117.5},       {29, 2, 0, 1721116.5},
        {31, 12, 3000, 2817151.5},  {1.5, 1, 2000, 2451545.0},  // fraction of a day kept
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(calendarToJulian(c.day, c.month, c.year), c.julian)
            << c.day << "." << c.month << "." << c.year;
}

TEST(JulianToCalendar, KnownDates) {
    struct Case {
        double julian;
        int day, month, year;
    };
    const Case cases[] = {
        {2449353.5, 1, 1, 1994},   {2299160.5, 15, 10, 1582}, {2299159.5, 4, 10, 1582},
        {1721057.5, 1, 1, 0},      {1721116.5, 29, 2, 0},     {2451544.9, 1, 1, 2000},  // fraction dropped
        {2451603.5, 29, 2, 2000},  {2817151.5, 31, 12, 3000},
        {2093671.5, 29, 2, 1020},  {2096593.5, 29, 2, 1028},  // either side of B = 2^21
    };
    for (const Case& c : cases) {
        const CalendarDate d = julianToCalendar(c.julian);
        EXPECT_EQ(d.day, c.day) << c.julian;
        EXPECT_EQ(d.month, c.month) << c.julian;
        EXPECT_EQ(d.year, c.year) << c.julian;
    }
}

bool leapYear(int year) {
    if (year < 1582) return year % 4 == 0;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Walks the calendar day by day from year 0 to 3000: each date is one day
// after the one before (the ten days of October 1582 skipped) and comes back
// from its Julian date unchanged.
TEST(JulianDates, EveryDayFromYearZeroTo3000RoundTrips) {
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double previous = calendarToJulian(31, 12, -1);
    int failures = 0;
    for (int year = 0; year <= 3000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int days = lengths[month - 1];
            if (month == 2 && leapYear(year)) days = 29;
            for (int day = 1; day <= days; ++day) {
                if (year == 1582 && month == 10 && day >= 5 && day <= 14) continue;
                const double jd = calendarToJulian(day, static_cast<float>(month), static_cast<float>(year));
                const CalendarDate back = julianToCalendar(jd);
                const bool ok = jd == previous + 1 && back.day == day && back.month == month && back.year == year;
                if (!ok && ++failures <= 10)
                    ADD_FAILURE() << day << "." << month << "." << year << " -> JD " << jd << " -> "
                                  << back.day << "." << back.month << "." << back.year;
                previous = jd;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ZoneOffset, SignedHoursBySideOfGreenwich) {
    struct Case {
        float zone, longitude;
        double hours;
    };
    const Case cases[] = {
        {0, 0.1f, 0},   {5, 81.7f, 5},    {11, 150, 11},   {12, 170, 12},  // date-line zone, west
        {12, -170, -12}, {13, -170, -11}, {23, 12, -1},    // Rome
        {23, -5, -1},   // on Central European time west of the meridian: still east of Greenwich
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(computeZoneOffset(c.zone, c.longitude), c.hours / 24.0)
            << "zone " << c.zone << " longitude " << c.longitude;
    }
}

TEST(Weekday, OfUniversalJulianDate) {
    EXPECT_EQ(weekdayIndex(2451544.5, 0, 0.1f, 0), 6);       // 1 January 2000, Saturday
    EXPECT_EQ(weekdayIndex(2451544.5 + 1, 0, 0.1f, 0), 0);
    EXPECT_EQ(weekdayIndex(1721057.5, 0, 0.1f, 0), 4);       // 1 January of year 0 (Julian), Thursday
}

// The weekday of the shown local date, at the first and last minute of the
// day, in every zone, both sides of zone 12 and with and without daylight
// saving. The Universal-Time date is formed as the almanac forms it.
TEST(Weekday, AtLocalMidnightInEveryZone) {
    struct Date {
        int day, month, year, weekday;
    };
    const Date dates[] = {{21, 6, 1994, 2}, {1, 1, 2000, 6}, {15, 10, 1582, 5}, {4, 7, 1776, 4}};
    for (const Date& date : dates) {
        for (int zone = 0; zone < 24; ++zone) {
            for (float longitude : {20.0f, -20.0f}) {
                if (zone != 12 && longitude < 0) continue;
                for (float dst : {0.0f, 1.0f}) {
                    const double zoneOffset = computeZoneOffset(static_cast<float>(zone), longitude);
                    const double daylight = dst / 24.0;
                    auto at = [&](int hour, int minute) {
                        const double local = calendarToJulian(date.day + hour / 24.0 + minute / 1440.0,
                                                              static_cast<float>(date.month),
                                                              static_cast<float>(date.year));
                        return weekdayIndex(local + (zoneOffset - daylight), static_cast<float>(zone),
                                            longitude, dst);
                    };
                    EXPECT_EQ(at(0, 0), date.weekday) << date.day << "." << date.month << "." << date.year
                                                      << " zone " << zone << " lon " << longitude << " dst " << dst;
                    EXPECT_EQ(at(23, 59), date.weekday) << date.day << "." << date.month << " zone " << zone;
                }
            }
        }
    }
}

TEST(AngleToClock, RoundsToNearestMinuteWithoutWrap) {
    struct Case {
        double hours;   // the angle as a clock time
        float expectedHours, expectedMinutes;
    };
    const Case cases[] = {
        {23 + 59.6 / 60, 24, 0},   // not wrapped at 24
        {0, 0, 0},
        {5 + 10.4 / 60, 5, 10},
        {5 + 10.6 / 60, 5, 11},
        {12 + 59.5001 / 60, 13, 0},
        {25.0 + 0.2 / 60, 25, 0},  // daylight saving may push past 24 h
    };
    for (const Case& c : cases) {
        const float angle = static_cast<float>(c.hours / 24.0 * 2 * 3.14159265358979);
        const ClockTime t = angleToClock(angle);
        EXPECT_EQ(t.hours, c.expectedHours) << c.hours;
        EXPECT_EQ(t.minutes, c.expectedMinutes) << c.hours;
    }
}

TEST(FullCircleAngle, QuadrantsAndAxes) {
    struct Case {
        float y, x, expected;
    };
    const Case cases[] = {
        {0, 0, pi / 2},         {-1, 0, 3 * pi / 2},    {0, -1, pi},          {-1, 1, 7 * pi / 4},
        {1, 1, pi / 4},         {1, -1, 3 * pi / 4},    {-1, -1, 5 * pi / 4}, {0, 1, 0},
        {2, 0, pi / 2},         {-0.001f, 1, twoPi - 0.001f},
    };
    for (const Case& c : cases) {
        const float r = fullCircleAngle(c.y, c.x);
        EXPECT_NEAR(r, c.expected, 2e-6f) << c.y << ", " << c.x;
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, twoPi);
    }
}

TEST(ReduceDegrees, IntoFullCircle) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{-30, 330}, {720, 0}, {370.5, 10.5}, {-725, 355}, {359.5, 359.5}};
    for (const Case& c : cases) EXPECT_NEAR(reduceDegrees(c.in), c.out, 1e-9) << c.in;
}

TEST(AngleHelpers, DegreesAndRadiansRoundToSingle) {
    // The conversion keeps only single precision: 180 degrees gives the
    // single pi, and back again.
    EXPECT_EQ(degToRad(180.0f), pi);
    EXPECT_EQ(radToDeg(pi), 180.0f);
    EXPECT_EQ(degToRad(-90.0f), -pi / 2);
}

// Reading the clock: the shown fields and the day of the year, with and
// without a clock offset.
// The clock fields both map panels write.
TEST(ClockHelpers, TwelveHourAndGreenwichHours) {
    const int hours[] = {0, 1, 11, 12, 13, 23, 24};
    const int twelve[] = {12, 1, 11, 12, 1, 11, 12};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(twelveHour(hours[i]), twelve[i]) << hours[i];

    const struct {
        float zone, daylight;
        int hour, minute, seconds;
        float greenwich;
    } cases[] = {
        {5, 0, 19, 0, 0, 0.0f},        // Cleveland 19:00 standard time: midnight
        {5, 1, 20, 30, 0, 0.5f},       // 20:30 daylight time
        {5, 0, 21, 30, 0, 2.5f},       // past midnight, brought back a day
        {23, 0, 0, 15, 36, 23.26f},    // an eastern zone (1 h east) just after midnight
        {0, 1, 0, 0, 0, 23.0f},        // daylight time at Greenwich before 1:00
    };
    for (const auto& c : cases) {
        PresentSettings s;
        s.timeZone = c.zone;
        s.daylightSaving = c.daylight;
        EXPECT_NEAR(greenwichHours(placeOf(s), c.hour, c.minute, c.seconds), c.greenwich, 1e-4f) << c.zone << " " << c.hour;
    }
}

TEST(ReadCurrentTime, ShownDateAndDayOfYear) {
    struct Case {
        int year, month, day, hour, minute, second;
        double offsetDays;
        ShownDateTime shown;
        int dayOfYear;
    };
    const Case cases[] = {
        {1994, 6, 21, 12, 0, 0, 0, {6, 21, 1994, 12, 0}, 172},
        {1994, 6, 21, 12, 34, 59, 0, {6, 21, 1994, 12, 34}, 172},   // seconds not used
        {1994, 6, 21, 23, 59, 59, 0, {6, 21, 1994, 23, 59}, 172},   // stays within the minute
        {1994, 6, 21, 0, 0, 0, 0, {6, 21, 1994, 0, 0}, 172},
        {1994, 6, 21, 2, 0, 0, -0.25, {6, 20, 1994, 20, 0}, 171},   // offset back over midnight
        {1994, 12, 31, 18, 30, 0, 1.5, {1, 2, 1995, 6, 30}, 2},     // into the next year
        {2000, 12, 31, 23, 59, 0, 0, {12, 31, 2000, 23, 59}, 366},  // leap year
        {2000, 3, 1, 0, 0, 0, 0, {3, 1, 2000, 0, 0}, 61},
        {2000, 2, 29, 12, 0, 0, 0, {2, 29, 2000, 12, 0}, 60},       // leap day, not 31 February 2001
        {1994, 1, 1, 0, 0, 0, -352760.0, {2, 29, 1028, 0, 0}, 60},   // the first leap day single B - 122.1 broke
        {1999, 12, 31, 0, 0, 0, 0, {12, 31, 1999, 0, 0}, 365},
        {1900, 12, 31, 12, 0, 0, 0, {12, 31, 1900, 12, 0}, 365},    // century rule
        {2024, 1, 1, 0, 0, 0, -739253.0, {1, 1, 0, 0, 0}, 1},          // back to year 0
        {2024, 1, 1, 23, 59, 0, 356841.0, {12, 31, 3000, 23, 59}, 365}, // on to the last year
    };
    for (const Case& c : cases) {
        TestMachine machine(c.year, c.month, c.day, c.hour, c.minute, c.second);
        PresentSettings settings;
        settings.clockOffsetDays = c.offsetDays;
        const Moment moment = machine.now(settings);
        const ShownDateTime shown = shownDateTime(moment);
        const ClockReading reading = machine.headless.pc().clock.now();
        const std::string where = reading.date + " " + reading.time + " offset " + std::to_string(c.offsetDays);
        EXPECT_EQ(shown.month, c.shown.month) << where;
        EXPECT_EQ(shown.day, c.shown.day) << where;
        EXPECT_EQ(shown.year, c.shown.year) << where;
        EXPECT_EQ(shown.hour, c.shown.hour) << where;
        EXPECT_EQ(shown.minute, c.shown.minute) << where;
        EXPECT_EQ(dayOfYear(shown, localJulianDate(moment)), c.dayOfYear) << where;
    }
}

TEST(ReadCurrentTime, LocalJulianDateIsMiddleOfClockMinute) {
    TestMachine machine(2000, 1, 1, 0, 0, 30);
    const Moment moment = machine.now(PresentSettings{});
    EXPECT_DOUBLE_EQ(localJulianDate(moment), 2451544.5 + 0.5 / 1440);
    EXPECT_DOUBLE_EQ(clockJulianDate(moment), 2451544.5);
}

// A clock whose texts cannot be read.
class BrokenClock : public SystemClock {
public:
    ClockReading now() override { return {"", "garbage", 0}; }
    double elapsed() override { return 0; }
};

TEST(ReadCurrentTime, UnreadableClockCountsAsUnsetClock) {
    BrokenClock clock;
    const ShownDateTime shown = shownDateTime(readClock(clock, 0));
    EXPECT_EQ(shown.year, 1980);
    EXPECT_EQ(shown.month, 1);
    EXPECT_EQ(shown.day, 1);
    EXPECT_EQ(shown.hour, 0);
    EXPECT_EQ(shown.minute, 0);
}

TEST(AlmanacJulianDate, ExactMinuteInUniversalTime) {
    TestMachine machine(1994, 6, 21, 12, 0);
    const PresentSettings settings = testing::cleveland(testing::Saving::Daylight);
    const Place place = placeOf(settings);
    const double jd = almanacJulianDate(machine.now(settings), place);
    EXPECT_NEAR(jd, 2449525.0 + 4.0 / 24, 1e-9);   // 16:00 UT
    EXPECT_DOUBLE_EQ(computeZoneOffset(place.timeZone, place.longitude), 5.0 / 24);
    EXPECT_DOUBLE_EQ(daylightOffsetDays(place), 1.0 / 24);
}

}  // namespace
}  // namespace tellura::astro
