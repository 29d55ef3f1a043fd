/*
 * Draws the side panel and the bottom rows on a headless VGA screen and reads character cells,
 * colours and pixels back. In the fixture, drawAt stores the settings, sets the clock, lets
 * evaluate work out the shown date and the Sun and Moon state from one clock reading, and hands
 * all of it to drawPanel. Tests that need another date go through the same steps themselves. The
 * name and row text functions at the end need no screen and get hand-filled values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "astro/engine.h"
#include "astro/timebase.h"
#include "fixture.h"
#include "tests/support/settings.h"
#include "vgamap/overlays.h"
#include "vgamap/panel.h"

namespace tellura::vgamap {
namespace {

using vgamaptest::MapTest;

using testing::cleveland;

class PanelTest : public MapTest {
protected:
    PanelTest() { pc().console.setMode(DisplayMode::Vga640); }

    // The settings go into the member before evaluate runs, because evaluate takes the clock
    // offset and the place from there. The date is fixed at 21 June 1994.
    void drawAt(int hour, int minute, int second, PresentSettings s = cleveland()) {
        settings = s;
        headless.setClock(1994, 6, 21, hour, minute, second);
        evaluate();
        drawPanel(vga(), {sky, settings, shown, second, 12});
    }
    void evaluate() {
        const astro::Moment moment = astro::readClock(pc().clock, settings.clockOffsetDays);
        shown = astro::shownDateTime(moment);
        // The argument is taken from the old state before the assignment replaces it, so a second
        // evaluate in one test starts from the rise and set of the first.
        sky = astro::evaluateSunAndMoon(moment, astro::placeOf(settings), sky.riseAndSet());
    }

    PresentSettings settings;
    ShownDateTime shown;
    astro::SunMoonState sky;
};

TEST_F(PanelTest, CellsAtAKnownMoment) {
    drawAt(19, 4, 7);   // 21 June 1994, 19:04:07 EST = 00:04 UT on the 22nd
    struct Cell {
        int row, column;
        const char* text;
    } cells_[] = {
        {1, 1, "JUN 21"}, {2, 1, "JUN 22"}, {3, 1, "1994"},
        {5, 1, "TIMEZONE"}, {6, 1, "HOURS:"}, {7, 1, "Add 1 in"}, {8, 1, "daylight"}, {9, 1, "savings"},
        {10, 1, "areas"},
        {13, 1, "LAT:"}, {14, 1, " +41 30"}, {15, 1, "LONG:"}, {16, 1, " +81 42"},
        {18, 1, "LOCAL"}, {19, 1, "STANDARD"}, {20, 1, "TIME:"},
        {21, 1, "07:04:07"}, {22, 1, "  (PM)"}, {23, 1, "GMT:"}, {24, 1, "00:04:07"},
        {26, 1, "MAP: 1"}, {27, 1, "elevat'n"},
        {29, 2, "ESC for Main Menu"}, {30, 2, "M for Map Options"},
        {29, 24, "SUN"}, {29, 30, "RISE  SET   DAYLIGHT"}, {29, 54, "MOON"}, {29, 62, "AGE       PHASE"},
    };
    // Just as many cells as the expected text has are read, so whatever follows it in the row goes
    // unchecked.
    for (const Cell& c : cells_) EXPECT_EQ(cells(c.row, c.column, int(strlen(c.text))), c.text) << c.row;
    // Colours: labels in the label colour, values in 15.
    EXPECT_EQ(pc().console.coloursAt(13, 1).first, 12);
    EXPECT_EQ(pc().console.coloursAt(14, 2).first, 15);
    EXPECT_EQ(pc().console.coloursAt(29, 2).first, 15);
    // Column 6 is the "f" of "for": the key name ESC is in 15, the words explaining it in the
    // label colour.
    EXPECT_EQ(pc().console.coloursAt(29, 6).first, 12);
    // The arrow towards the zone labels in the label colour, the box round
    // the key hints in 15.
    struct Pixel {
        // Character rows are 16 pixels high, so rows 29 and 30 fill y 448 to 479. The box starts
        // one pixel above them at 447, and 463 is half way down its left side.
        int x, y, attribute;
    } pixels[] = {{35, 60, 12}, {50, 38, 12}, {65, 38, 12}, {60, 35, 12}, {60, 41, 12},
                  {0, 447, 15}, {150, 447, 15}, {0, 479, 15}, {150, 479, 15}, {75, 479, 15}, {0, 463, 15}};
    for (const Pixel& p : pixels) EXPECT_EQ(vga().pixel(p.x, p.y), p.attribute) << p.x << "," << p.y;
    // The Sun rises at 4:54 and sets at 20:04 standard time: 12-hour sunset.
    EXPECT_EQ(cells(30, 29, 11), " 4:54  8:04");
    // The row text starts at column 29: times to column 39, three blanks, a five-character
    // percentage in 43 to 47, then the sign in 48. The digits themselves are not compared.
    EXPECT_EQ(cells(30, 40, 3), "   ");
    EXPECT_EQ(cells(30, 48, 1), "%");
}

TEST_F(PanelTest, PositionWithinADegreeOfZeroKeepsItsSign) {
    // As the mouse relocation stores it: 0 degrees, the sign in the decimal.
    PresentSettings s = cleveland();
    // 0.668 degrees is about 40 minutes. The stored 0 degrees carries no minus, so south can be
    // told from north by the decimal value alone.
    s.latitude = -0.668f;
    s.latDegrees = 0;
    s.latMinutes = 40;
    s.longitude = -0.25f;
    s.lonDegrees = 0;
    s.lonMinutes = 15;
    drawAt(12, 0, 0, s);
    EXPECT_EQ(cells(14, 1, 7), "  -0 40");
    EXPECT_EQ(cells(16, 1, 7), "  -0 15");
    s.latitude = 0.668f;
    drawAt(12, 0, 0, s);
    EXPECT_EQ(cells(14, 1, 7), "  +0 40");
}

TEST_F(PanelTest, DatesAreThoseOnEitherSideOfTheDateLine) {
    // Row 1 is the date at 180 W (the middle of the clock hour, Greenwich
    // time less 12 hours), row 2 the day after, row 3 the year of row 1.
    struct Case {
        // Hours are standard time in zone 5. 6:00 on 1 May is 11:00 UT, and 12 hours less is 23:00
        // on 30 April, so row 1 lags the clock's date. 10:00 on 1 January gives 3:00 the same day,
        // and row 1 keeps the date.
        int year, month, day, hour;
        double offsetDays;
        const char* first;
        const char* second;
        const char* yearText;
    } cases[] = {
        {1994, 5, 31, 12, 0, "May 31", "JUN  1", "1994"},   // stored in mixed case
        {1994, 5, 1, 6, 0, "APR 30", "May  1", "1994"},
        {1994, 2, 28, 12, 0, "FEB 28", "MAR  1", "1994"},
        {1995, 1, 1, 1, 0, "DEC 31", "JAN  1", "1994"},
        {1995, 1, 1, 10, 0, "JAN  1", "JAN  2", "1995"},
        // A clock offset back to 1 January of year 0, before 7:00 in zone 5.
        {1994, 1, 1, 1, astro::calendarToJulian(1, 1, 0) - astro::calendarToJulian(1, 1, 1994), "DEC 31",
         "JAN  1", "   -1"},
    };
    for (const Case& c : cases) {
        settings = cleveland();
        settings.clockOffsetDays = c.offsetDays;
        headless.setClock(c.year, c.month, c.day, c.hour, 0, 0);
        evaluate();
        drawPanel(vga(), {sky, settings, shown, 0, 12});
        std::string at = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
        EXPECT_EQ(cells(1, 1, 6), c.first) << at;
        EXPECT_EQ(cells(2, 1, 6), c.second) << at;
        EXPECT_EQ(cells(3, 1, int(strlen(c.yearText))), c.yearText) << at;
    }
}

TEST_F(PanelTest, TwelveHourClockAndGreenwich) {
    struct Case {
        int hour;
        // Daylight time takes one hour off the zone's five: 20 + 5 - 1 = 24 wraps to 00, just as
        // 19 + 5 does in standard time.
        float daylight;
        const char* local;
        const char* amPm;
        const char* gmt;
    } cases[] = {
        {0, 0, "12:", "  (AM)", "05:"},  {12, 0, "12:", "  (PM)", "17:"}, {13, 0, "01:", "  (PM)", "18:"},
        {9, 0, "09:", "  (AM)", "14:"},  {23, 0, "11:", "  (PM)", "04:"}, {19, 0, "07:", "  (PM)", "00:"},
        {20, 1, "08:", "  (PM)", "00:"},
    };
    for (const Case& c : cases) {
        PresentSettings s = cleveland();
        s.daylightSaving = c.daylight;
        drawAt(c.hour, 5, 9, s);
        EXPECT_EQ(cells(21, 1, 3), c.local) << c.hour;
        EXPECT_EQ(cells(22, 1, 6), c.amPm) << c.hour;
        EXPECT_EQ(cells(24, 1, 3), c.gmt) << c.hour;
        EXPECT_EQ(cells(21, 4, 5), "05:09") << "leading zeros on minute and seconds";
        EXPECT_EQ(cells(19, 1, 8), c.daylight == 1 ? "DAYLIGHT" : "STANDARD");
    }
}

TEST_F(PanelTest, SouthernAndWesternPositionsKeepTheirSigns) {
    PresentSettings s = cleveland();
    s.latDegrees = -33;
    s.latMinutes = 52;
    s.latitude = -33.87f;
    s.lonDegrees = -151;
    s.lonMinutes = 12;
    s.longitude = -151.2f;
    // Zones count hours west of Greenwich, so 10 hours east is 24 - 10 = 14. Longitude is likewise
    // negative to the east.
    s.timeZone = 14;
    drawAt(10, 0, 0, s);
    EXPECT_EQ(cells(14, 1, 7), " -33 52");
    EXPECT_EQ(cells(16, 1, 7), "-151 12");
}

TEST_F(PanelTest, ClockFieldsTickWithLeadingZeros) {
    struct Case {
        int minute, second;
        const char* text;
    } cases[] = {{0, 0, "00:00"}, {9, 59, "09:59"}, {10, 5, "10:05"}, {59, 30, "59:30"}};
    for (const Case& c : cases) {
        // One call writes minute and second into both the local clock in row 21 and the Greenwich
        // clock in row 24, and leaves the hours to drawPanel.
        drawClockFields(vga(), c.minute, c.second);
        EXPECT_EQ(cells(21, 4, 5), c.text);
        EXPECT_EQ(cells(24, 4, 5), c.text);
    }
}

TEST(NameTables, MonthAbbreviationsAndHourLabels) {
    EXPECT_EQ(monthAbbreviation(4), "APR");
    EXPECT_EQ(monthAbbreviation(5), "May");
    EXPECT_EQ(monthAbbreviation(12), "DEC");
    EXPECT_EQ(hourLabel(0), "00");
    EXPECT_EQ(hourLabel(9), "09");
    EXPECT_EQ(hourLabel(23), "23");
}

TEST(PanelRows, MoonPhaseWords) {
    struct Case {
        // The words change between neighbouring cases: 2.5 still gives NEW while 2.6 is rounded to
        // 3%, and 97.4 still gives 97% while 97.5 gives FULL. NEW and FULL drop the trend word.
        float lit, age;
        const char* trend;
        const char* text;
    } cases[] = {
        {2.5f, 0.8f, "WAXING", " 0.8 DAY     NEW"},
        {2.6f, 1.2f, "WAXING", " 1.2 DAY   3% WAXING"},
        {50.0f, 7.4f, "WAXING", " 7.4 DAY  50% WAXING"},
        {97.4f, 13.0f, "WAXING", "13.0 DAY  97% WAXING"},
        {97.5f, 14.0f, "WAXING", "14.0 DAY    FULL"},
        {100.0f, 14.8f, "WANING", "14.8 DAY    FULL"},
        {40.0f, 22.1f, "WANING", "22.1 DAY  40% WANING"},
        {0.0f, 29.4f, "WANING", "29.4 DAY     NEW"},
    };
    for (const Case& c : cases) {
        astro::SunMoonState state;
        state.moonIlluminatedPercent = c.lit;
        state.moonAgeDays = c.age;
        state.moonWaxing = std::strcmp(c.trend, "WAXING") == 0;
        EXPECT_EQ(moonRowText(state), c.text) << c.lit;
    }
}

TEST(PanelRows, SunRowWithAndWithoutRiseAndSet) {
    astro::SunMoonState state;
    state.sunriseHour = 5;
    state.sunriseMinute = 4;
    state.sunsetHour12 = 9;
    state.sunsetMinute = 3;
    state.daylightPercent = 63.25f;
    EXPECT_EQ(sunRowText(state, 41.5f), " 5:04  9:03   63.25%");
    state.sunriseMinute = 54;
    state.sunsetMinute = 10;
    state.sunriseHour = 11;
    state.sunsetHour12 = 12;
    EXPECT_EQ(sunRowText(state, 41.5f), "11:54 12:10   63.25%");

    struct Case {
        float latitude, declination;
        const char* text;
    } cases[] = {
        {75, 23, "---   ---     100%"}, {-80, -20, "---   ---     100%"}, {75, -23, "---   ---      0%"},
        {-80, 20, "---   ---      0%"}, {0, 20, ""}, {80, 0, ""},
    };
    // The times and the 63.25 set above stay in the state but must no longer show. Latitude and
    // declination of the same sign give 100%, opposite signs 0%, and a zero in either gives an
    // empty text.
    state.noRiseSet = 1;
    for (const Case& c : cases) {
        state.sunDeclinationDegrees = c.declination;
        EXPECT_EQ(sunRowText(state, c.latitude), c.text) << c.latitude << " " << c.declination;
    }
}

}  // namespace
}  // namespace tellura::vgamap
