/*
 * Draws the fields of the left panel and the bottom strip on a simulated CGA screen and reads the
 * pixels back. Test cases start with a fresh CgaPc, so no stroke of an earlier case can hide or
 * fake a result. expectGlyphs compares a string with the pixels from a pen position and returns
 * the column where the text ends; several tests then require colour 3 to be absent from that
 * column on, which catches surplus characters. In a glyph string {n} moves the pen n columns
 * without drawing. A pen's y is the bottom row, so five-row glyphs at y 4 fill rows 0 to 4.
 */
#include <gtest/gtest.h>

#include "astro/engine.h"
#include "astro/timebase.h"
#include "cga_fixture.h"
#include "cgamap/panel.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::countColour;
using testing::expectGlyphs;

// The lower bar shows the day after date 1, so the cases cross a year's end and a leap day: 28
// February 2000 is followed by the 29th. The year drawn is that of date 1, so 31 December 1993
// shows 1993 though the lower bar already reads JAN 01.
TEST(CgaPanel, DatesOfTheBarsWithTheirArrows) {
    const struct {
        int day, month, year;     // date 1
        const char* upper;        // month word, pen + 2, two-digit day
        const char* lower;
        const char* year_;
    } cases[] = {
        {5, 1, 1994, "JAN{2}05", "JAN{2}06", "1994"},
        {31, 12, 1993, "DEC{2}31", "JAN{2}01", "1993"},
        {28, 2, 2000, "FEB{2}28", "FEB{2}29", "2000"},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        // The bar dates go by the day of dayStartJulianDate, whatever its hour.
        const double start = astro::calendarToJulian(c.day + 0.3, float(c.month), float(c.year));
        drawBarDates(machine.cga, start);
        drawYear(machine.cga, astro::julianToCalendar(start).year);
        // A month word moves the pen 12 columns, the gap 2 and the two digits 8, so both rows end
        // at column 22 and their arrows fill columns 23 to 28.
        const int upperEnd = expectGlyphs(machine.cga, 0, 4, c.upper, 3);
        const int lowerEnd = expectGlyphs(machine.cga, 0, 10, c.lower, 3);
        expectGlyphs(machine.cga, 0, 16, c.year_, 3);
        // The arrows follow the day in colour 2 at the middle row.
        for (const auto& [end, bottom] : {std::pair{upperEnd, 4}, std::pair{lowerEnd, 10}}) {
            for (int x = end + 1; x <= end + 6; ++x) EXPECT_EQ(machine.cga.pixel(x, bottom - 2), 2);
            EXPECT_EQ(machine.cga.pixel(end + 5, bottom - 3), 2);
            EXPECT_EQ(machine.cga.pixel(end + 5, bottom - 1), 2);
        }
        // An arrow has six pixels of shaft and two more for the head; the total over the whole
        // screen shows that nothing else is drawn in colour 2.
        EXPECT_EQ(countColour(machine.cga, 2), 2 * 8);
    }
}

// The year is padded to four digits and the minus stands before them, so -44 becomes -0044, one
// glyph longer than 1994. Year 0 is drawn as 0000 rather than left blank.
TEST(CgaPanel, YearInFourDigitsWithItsMinus) {
    const struct {
        int year;
        const char* glyphs;
    } cases[] = {{333, "0333"}, {-44, "-0044"}, {1994, "1994"}, {0, "0000"}, {3000, "3000"}};
    for (const auto& c : cases) {
        CgaPc machine;
        drawYear(machine.cga, c.year);
        const int end = expectGlyphs(machine.cga, 0, 16, c.glyphs, 3);
        EXPECT_EQ(countColour(machine.cga, 3, end, 0, 319, 199), 0) << c.year;
    }
}

// The hundreds digit appears only when it is not zero, and it leaves no gap: 116 gives three
// digits, while 81 follows its sign at the same distance of one column.
TEST(CgaPanel, LatitudeAndLongitudeWithTheHundredsRule) {
    // The literals are split because a hex escape swallows the hex digits after it: \x01 written
    // directly before 30 would be read as one code. The last case is half a degree on the negative
    // side. -0.0f compares equal to 0, so a less-than-zero test of the whole degrees would miss
    // the sign, while the decimal -0.5 carries it.
    const struct {
        float degrees, minutes;   // as entered; the sign gives the hemisphere
        float decimal;
        const char* latitude;     // shown at (0, 90) when used as a latitude
        const char* longitude;    // shown at (0, 105) when used as a longitude
    } cases[] = {
        {41, 30, 41.5f, "+{1}41" "\x01" "30" "\x02", "+{1}41" "\x01" "30" "\x02"},
        {-116, 42, -116.7f, "", "-{1}116" "\x01" "42" "\x02"},
        {81, 42, 81.7f, "", "+{1}81" "\x01" "42" "\x02"},
        {-33, 52, -33.8667f, "-{1}33" "\x01" "52" "\x02", ""},
        {0, 5, 0.0833f, "+{1}00" "\x01" "05" "\x02", "+{1}00" "\x01" "05" "\x02"},
        {-0.0f, 30, -0.5f, "-{1}00" "\x01" "30" "\x02", "-{1}00" "\x01" "30" "\x02"},
    };
    for (const auto& c : cases) {
        PresentSettings settings;
        settings.latDegrees = settings.lonDegrees = c.degrees;
        settings.latMinutes = settings.lonMinutes = c.minutes;
        settings.latitude = settings.longitude = c.decimal;
        // An empty string leaves this half of the case out, as for -116 degrees, which no latitude
        // can have.
        if (*c.latitude) {
            CgaPc machine;
            drawLatitude(machine.cga, settings);
            const int end = expectGlyphs(machine.cga, 0, 90, c.latitude, 3);
            EXPECT_EQ(countColour(machine.cga, 3, end, 0, 319, 199), 0) << c.decimal;
        }
        if (*c.longitude) {
            CgaPc machine;
            drawLongitude(machine.cga, settings);
            const int end = expectGlyphs(machine.cga, 0, 105, c.longitude, 3);
            EXPECT_EQ(countColour(machine.cga, 3, end, 0, 319, 199), 0) << c.decimal;
        }
    }
}

// The hour is taken modulo 12, with 0 shown as 12: hour 0 gives 12 AM, 12 gives 12 PM and 13 gives
// 01 PM. The half changes at 12 and not at 13, which the cases 11 and 12 pin down.
TEST(CgaPanel, LocalHourOnTheTwelveHourClock) {
    const struct {
        int hour;
        const char* digits;
        const char* half;
    } cases[] = {
        {0, "12:", "(AM)"}, {9, "09:", "(AM)"}, {11, "11:", "(AM)"},
        {12, "12:", "(PM)"}, {13, "01:", "(PM)"}, {23, "11:", "(PM)"},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        drawLocalHour(machine.cga, c.hour);
        expectGlyphs(machine.cga, 0, 143, c.digits, 3);
        expectGlyphs(machine.cga, 7, 150, c.half, 3);
    }
}

// The argument chooses between two lines and three. Both forms end on row 131, so the daylight
// form starts one line of six rows higher, with LOCAL at 119 instead of 125.
TEST(CgaPanel, StandardOrDaylightLines) {
    {
        CgaPc machine;
        drawStandardOrDaylight(machine.cga, 0);
        expectGlyphs(machine.cga, 5, 125, "LOCAL", 2);
        expectGlyphs(machine.cga, 0, 131, "ST'ND'RD", 2);
        // Rows 115 to 119 hold LOCAL in the daylight form and must stay empty in this one.
        EXPECT_EQ(countColour(machine.cga, 2, 0, 110, 319, 120), 0);
    }
    {
        CgaPc machine;
        drawStandardOrDaylight(machine.cga, 1);
        expectGlyphs(machine.cga, 5, 119, "LOCAL", 2);
        const int end = expectGlyphs(machine.cga, 0, 125, "DAYLIGHT", 2);
        EXPECT_EQ(machine.cga.pixel(end, 125), 2);   // the full stop
        expectGlyphs(machine.cga, 0, 131, "SAVINGS", 2);
    }
}

// The fraction is cut off, not rounded: rounding would turn 5.999 into 06 and 23.99 into 24.
TEST(CgaPanel, GreenwichHourInTwentyFourHourForm) {
    const struct {
        float hours;
        const char* glyphs;
    } cases[] = {{0.0f, "00:"}, {5.999f, "05:"}, {17.5f, "17:"}, {23.99f, "23:"}};
    for (const auto& c : cases) {
        CgaPc machine;
        drawGreenwichHour(machine.cga, c.hours);
        expectGlyphs(machine.cga, 0, 185, c.glyphs, 3);
    }
}

// A state with both sunrise and sunset; the tests overwrite the fields they vary. The hours are
// already in twelve-hour form and are drawn as given, padded to two digits, so 9 and 4 read 09:04.
astro::SunMoonState sunAndMoon() {
    astro::SunMoonState state;
    state.sunriseHour12 = 5;
    state.sunriseMinute = 52;
    state.sunsetHour12 = 9;
    state.sunsetMinute = 4;
    state.daylightPercent = 63.0556f;
    state.sunDeclinationDegrees = 23.4f;
    state.moonAgeDays = 13.0f;
    state.moonIlluminatedPercent = 50;
    return state;
}

// The share is rounded to two decimals before its width is settled: 9.996 becomes 10.00 with no
// blank in front, while 5.25 keeps a blank in place of the tens digit.
TEST(CgaPanel, SunriseSunsetAndDaylightShare) {
    const struct {
        float percent;
        const char* glyphs;   // at (120, 199)
    } cases[] = {
        {63.0556f, "63.06{3}%"},
        {9.996f, "10.00{3}%"},
        {5.25f, " 5.25{3}%"},
        {0.5f, " 0.50{3}%"},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        astro::SunMoonState state = sunAndMoon();
        state.daylightPercent = c.percent;
        drawSunStrip(machine.cga, state, 41.5f);
        expectGlyphs(machine.cga, 64, 199, "05:52", 3);
        expectGlyphs(machine.cga, 89, 199, "09:04", 3);
        const int end = expectGlyphs(machine.cga, 120, 199, c.glyphs, 3);
        EXPECT_EQ(countColour(machine.cga, 3, end, 190, 319, 199), 0) << c.percent;
    }
}

// With noRiseSet set, the share follows from the signs of latitude and declination: equal signs
// give 100%, opposite signs 0%, and a zero in either shows no share. The state still carries
// 63.0556 from sunAndMoon, so a strip that drew daylightPercent here would fail.
TEST(CgaPanel, NoSunriseOrSunsetShowsDashesAndTheShareBySigns) {
    const struct {
        float latitude, declination;
        const char* share;   // "" when nothing is shown
        int shareColumn;
    } cases[] = {
        {70, 23, "100%", 123}, {-70, -23, "100%", 123},
        {-70, 23, "0%", 127},  {70, -23, "0%", 127},
        {0, 23, "", 0},        {70, 0, "", 0},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        astro::SunMoonState state = sunAndMoon();
        state.noRiseSet = 1;
        state.sunDeclinationDegrees = c.declination;
        drawSunStrip(machine.cga, state, c.latitude);
        expectGlyphs(machine.cga, 66, 199, "---", 3);
        expectGlyphs(machine.cga, 92, 199, "---", 3);
        // Columns 120 to 150 take in both forms of the share, which start at 123 and 127, but not
        // the dashes: the second group starts at 92 and moves the pen only 12 columns.
        const int drawn = countColour(machine.cga, 3, 120, 190, 150, 199);
        if (*c.share) {
            const int end = expectGlyphs(machine.cga, c.shareColumn, 199, c.share, 3);
            EXPECT_EQ(countColour(machine.cga, 3, end, 190, 319, 199), 0);
        } else {
            EXPECT_EQ(drawn, 0) << c.latitude << " " << c.declination;
        }
    }
}

// The phase text goes by the percentage rounded to a whole number: 97.4 shows 97% with the trend,
// 97.6 shows FULL, 2.4 shows NEW and 2.5 rounds up to 3%. The trend is the caller's word and is
// not derived from the age, so age 13.0 with WAN reads WANING; FULL and NEW leave it out. The age
// is rounded to one decimal, 3.96 to 4.0.
TEST(CgaPanel, MoonAgeAndPhase) {
    const struct {
        float age;
        const char* ageGlyphs;   // at (208, 199)
        float percent;
        const char* trend;
        const char* phase;       // at (242, 199)
    } cases[] = {
        {3.96f, " 4.0{3}DAY", 97.4f, "WAX", "97%WAXING"},
        {13.0f, "13.0{3}DAY", 97.4f, "WAN", "97%WANING"},
        {14.8f, "14.8{3}DAY", 97.6f, "WAX", "{11}FULL"},
        {29.5f, "29.5{3}DAY", 2.4f, "WAN", "{13}NEW"},
        {0.0f, " 0.0{3}DAY", 2.5f, "WAX", " 3%WAXING"},
        {20.0f, "20.0{3}DAY", 50.0f, "WAN", "50%WANING"},
    };
    for (const auto& c : cases) {
        CgaPc machine;
        astro::SunMoonState state = sunAndMoon();
        state.moonAgeDays = c.age;
        state.moonIlluminatedPercent = c.percent;
        drawMoonStrip(machine.cga, state, c.trend);
        expectGlyphs(machine.cga, 208, 199, c.ageGlyphs, 3);
        const int end = expectGlyphs(machine.cga, 242, 199, c.phase, 3);
        EXPECT_EQ(countColour(machine.cga, 3, end, 190, 319, 199), 0) << c.percent;
    }
}

// Every second the two clock rows show exactly what a fresh drawing of that
// time shows: no stroke of the digit before is left, and the hour and AM/PM
// turn with the minutes.
TEST(CgaPanel, ClockFieldsTickWithoutLeavingOldDigits) {
    struct Time {
        int hour, minute, second;
        float greenwich;
    };
    // The pairs turn the seconds, the minutes, the hour, and the half at noon and at midnight. The
    // last one jumps eleven seconds, from 19:49 to 20:00, so the minutes turn without a second 59
    // before them.
    const struct {
        Time before, after;
        const char* localHour;       // pen (0, 143)
        const char* ticking;         // pen (10, 143) and (10, 185)
        const char* amPm;            // pen (7, 150)
        const char* greenwichHour;   // pen (0, 185)
    } cases[] = {
        {{7, 7, 58, 12}, {7, 7, 59, 12}, "07", "07:59", "(AM)", "12"},
        {{7, 7, 59, 12}, {7, 8, 0, 12}, "07", "08:00", "(AM)", "12"},
        {{12, 9, 59, 17}, {12, 10, 0, 17}, "12", "10:00", "(PM)", "17"},    // the tens of minutes
        {{12, 59, 59, 17}, {13, 0, 0, 18}, "01", "00:00", "(PM)", "18"},    // no stray stroke of the 5
        {{11, 59, 59, 16}, {12, 0, 0, 17}, "12", "00:00", "(PM)", "17"},    // AM turns PM
        {{23, 59, 59, 4}, {0, 0, 0, 5}, "12", "00:00", "(AM)", "05"},
        {{9, 19, 49, 23}, {9, 20, 0, 23}, "09", "20:00", "(AM)", "23"},     // a second skipped
    };
    // Greenwich time is passed in hours with the minutes as a fraction: 17 and 59 minutes make
    // 17.98, which must still show hour 17. Its minutes are the local ones, so one expected string
    // serves both rows.
    auto draw = [](CgaScreen& screen, const Time& t) {
        ShownDateTime shown;
        shown.hour = static_cast<std::int16_t>(t.hour);
        shown.minute = static_cast<std::int16_t>(t.minute);
        drawClockFields(screen, shown, t.second, t.greenwich + t.minute / 60.0f);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.localHour) + ":" + c.ticking);
        // The first screen goes through both times, while the second gets just the later one and
        // serves as the reference.
        CgaPc ticked, fresh;
        draw(ticked.cga, c.before);
        draw(ticked.cga, c.after);
        draw(fresh.cga, c.after);
        expectGlyphs(ticked.cga, 0, 143, c.localHour, 3);
        expectGlyphs(ticked.cga, 10, 143, c.ticking, 3);
        expectGlyphs(ticked.cga, 7, 150, c.amPm, 3);
        expectGlyphs(ticked.cga, 0, 185, c.greenwichHour, 3);
        expectGlyphs(ticked.cga, 10, 185, c.ticking, 3);
        // The rectangle spans both clock rows and the AM/PM between them. ASSERT_EQ leaves the
        // test at the first differing pixel, so a stray stroke is reported once and the remaining
        // cases do not run.
        for (int y = 135; y <= 190; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(ticked.cga.pixel(x, y), fresh.cga.pixel(x, y)) << x << "," << y;
    }
}

// Stacked lines are at least six rows apart, five for the glyphs and one left clear. AM and PM
// among the hour labels have colours 3 and 1 of their own.
TEST(CgaPanel, LabelsStandAtTheirPens) {
    CgaPc machine;
    drawPanelLabels(machine.cga);
    const struct {
        int x, y;
        const char* glyphs;
        int colour;
    } labels[] = {
        {8, 27, "TIME", 2},      {7, 33, "ZONE", 2},      {6, 39, "HOUR:", 2},
        {2, 46, "(", 2},         {5, 46, "AM", 3},        {13, 46, "-", 2},
        {17, 46, "PM", 1},       {25, 46, ")", 2},        {2, 53, "ADD{2}1{2}IN", 2},
        {0, 59, "DAYLIGHT", 2},  {2, 65, "SAVINGS", 2},   {5, 71, "AREAS", 2},
        {7, 84, "LAT:", 2},      {5, 99, "LONG:", 2},     {6, 137, "TIME:", 2},
        {0, 167, "GREEN'CH", 2}, {6, 173, "MEAN", 2},     {6, 179, "TIME:", 2},
        {29, 196, "SUN:", 2},    {65, 193, "RISE:", 2},   {92, 193, "SET:", 2},
        {116, 193, "DAYLIGHT:", 2}, {172, 196, "MOON:", 2}, {217, 193, "AGE:", 2},
        {250, 193, "PHASE:", 2}, {296, 191, "ESC", 1},    {286, 197, "FOR{4}MENU", 1},
    };
    for (const auto& label : labels) {
        SCOPED_TRACE(label.glyphs);
        expectGlyphs(machine.cga, label.x, label.y, label.glyphs, label.colour);
    }
    // The two full stops and the escape box.
    EXPECT_EQ(machine.cga.pixel(30, 59), 2);
    EXPECT_EQ(machine.cga.pixel(30, 167), 2);
    // These are the top and bottom edges. The text has to fit between them: ESC fills rows 187 to
    // 191 and FOR MENU rows 193 to 197.
    for (int x = 284; x <= 319; ++x) {
        EXPECT_EQ(machine.cga.pixel(x, 186), 1);
        EXPECT_EQ(machine.cga.pixel(x, 199), 1);
    }
}

// A full evaluation at 70 degrees in June: no sunrise or sunset.
TEST(CgaPanel, PolarDayAndNightFromTheEngine) {
    // On 21 June the Sun stands about 23.4 degrees north, so beyond roughly 66.6 degrees of
    // latitude it does not cross the horizon: 70 north has daylight throughout, 70 south none.
    const struct {
        float latitude;
        const char* share;
        int column;
    } cases[] = {{70, "100%", 123}, {-70, "0%", 127}};
    for (const auto& c : cases) {
        CgaPc machine;
        machine.headless.setClock(1994, 6, 21, 12, 0, 0);
        PresentSettings settings;
        settings.latitude = settings.latDegrees = c.latitude;
        settings.longitude = settings.lonDegrees = 20;
        settings.timeZone = 1;
        const astro::SunMoonState sky = astro::evaluateSunAndMoon(
            astro::readClock(machine.pc.clock, settings.clockOffsetDays), astro::placeOf(settings), {});
        // This must hold first, because the dashes and the share below test the engine's result
        // only if the engine itself raised the flag.
        ASSERT_EQ(sky.noRiseSet, 1);
        drawSunStrip(machine.cga, sky, settings.latitude);
        expectGlyphs(machine.cga, 66, 199, "---", 3);
        expectGlyphs(machine.cga, 92, 199, "---", 3);
        expectGlyphs(machine.cga, c.column, 199, c.share, 3);
    }
}

}  // namespace
}  // namespace tellura::cgamap
