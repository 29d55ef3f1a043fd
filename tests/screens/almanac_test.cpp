// The almanac page of both editions at Cleveland and in a polar day, and
// the solunar month table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/picture.h"
#include "fixture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::testing {
namespace {

using screens::drawAlmanac;
using screens::showSolunarTable;

// Sets a headless clock and the session's settings, draws the almanac page or the solunar month
// table, and compares the console's rows, columns and colours with expected text. An almanac test
// first fixes the clock, latitude, zone and day offset, then calls draw(), which evaluates the sky
// and writes the page from it. The solunar tests queue keystrokes before they start the table,
// because it reads its month and year from the keyboard. Both fixtures work on one shared session,
// so loops over cases set again the settings that an earlier case changed. Expected numbers are
// compared with a tolerance where the last digits of the astronomy do not matter.
class AlmanacTest : public ScreenTest {
protected:
    void clockAt(int year, int month, int day, int hour, int minute) {
        headless_.setClock(year, month, day, hour, minute, 0);
    }
    // Clock and settings have to be set before this call. The sky is evaluated first, so that the
    // page and the session.sky fields a test looks at belong to the same moment.
    void draw() {
        session.evaluateSky();
        drawAlmanac(session);
    }
    // The number written just before `marker` on a row.
    double numberBefore(int r, const std::string& marker) const {
        // The marker must begin right after the last digit, so it carries its own leading space,
        // as in " days until". If a space stood at end - 1, the substring would be empty and atof
        // would give 0. A missing marker gives -1, which lies outside the tolerances used below.
        const std::string text = row(r);
        const std::size_t end = text.find(marker);
        if (end == std::string::npos) return -1;
        // Without a blank before the number, find_last_of gives npos, and begin + 1 wraps to 0, so
        // the number is read from the start of the row.
        std::size_t begin = text.find_last_of(' ', end - 1);
        return std::atof(text.substr(begin + 1, end - begin - 1).c_str());
    }
};

// Weekdays count from 0 for Sunday and carry the comma of the date line, as in "Tuesday, June 21";
// months count from 1 and carry none.
TEST(NameTables, WeekdaysAndMonths) {
    EXPECT_EQ(screens::weekdayName(0), "Sunday,");
    EXPECT_EQ(screens::weekdayName(3), "Wednesday,");
    EXPECT_EQ(screens::weekdayName(6), "Saturday,");
    EXPECT_EQ(screens::monthName(1), "January");
    EXPECT_EQ(screens::monthName(9), "September");
    EXPECT_EQ(screens::monthName(12), "December");
}

TEST_F(AlmanacTest, ClevelandAtMidsummerNoonWithDaylightSaving) {
    session.settings.daylightSaving = 1;
    clockAt(1994, 6, 21, 12, 0);
    draw();
    EXPECT_EQ(console_.rows(), 43);
    // Julian days begin at noon UT. Noon daylight time at Cleveland is 16:00 UT, four hours later,
    // hence the fraction .17. Sunset is on the 12-hour clock, so 09:04 means 21:04. The printed
    // times lie 15 hours 10 minutes apart while the interval reads 11, so it is not the difference
    // of the printed minutes.
    const Placed placed[] = {
        {2, 1, "                           - - -   A L M A N A C  - - -", 15, 0},
        {4, 1, "                    Tuesday, June 21, the 172nd day of 1994", 15, 0},
        {8, 1, "        JULIAN DATE:                        ", 11, 0},
        {8, 45, " 2449525.17", 14, 0},
        {11, 1, "             SEASON:                           ", 11, 0},
        {11, 48, "Summer", 14, 0},
        {12, 31, "days until beginning of Autumn (autumnal equinox)", 14, 0},
        {15, 1, "            SUNRISE:          ", 11, 0},
        {15, 31, "05:54   ", 14, 0},
        {16, 1, "             SUNSET:          ", 11, 0},
        {16, 31, "09:04   ", 14, 0},
        {19, 1, "  DAYLIGHT INTERVAL:                     ", 11, 0},
        {19, 42, "15 hours 11 minutes", 14, 0},
        {23, 1, " DECLINATION OF SUN:       ", 11, 0},
        {23, 28, "+23.4 degrees  (sun north of equatorial plane)", 14, 0},
        {26, 1, "   EQUATION OF TIME:    ", 11, 0},
        {26, 25, " 1 min ", 14, 0},
        {29, 1, "    DISTANCE TO SUN:          ", 11, 0},
        {32, 1, "   DISTANCE TO MOON:            ", 11, 0},
        {35, 1, "        AGE OF MOON:              ", 11, 0},
        {39, 1, "      PHASE OF MOON:                        ", 11, 0},
        {42, 1, "                 - - - PRESS ANY KEY TO RETURN TO MAIN MENU - - -", 15, 0},
    };
    expectPlaced(placed);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(13), "");
    EXPECT_EQ(row(24), "");
    // From 16:00 UT on 21 June to the equinox at about 6:20 UT on 23 September is about 93.6 days,
    // inside the tolerance.
    EXPECT_NEAR(numberBefore(12, " days until"), 93.4, 0.5);
    // Just past the solstice both the rise and the set come later each day.
    EXPECT_NE(row(15).find(" seconds later than yesterday"), std::string::npos) << screen();
    EXPECT_NE(row(16).find(" seconds later than yesterday"), std::string::npos);
    EXPECT_NE(row(20).find(" than yesterday"), std::string::npos);
    EXPECT_NE(row(26).find("sec  (clock time later than sundial time)"), std::string::npos);
    EXPECT_NE(row(29).find(" miles      101."), std::string::npos);   // aphelion is near
    EXPECT_NE(row(29).find("% of mean"), std::string::npos);
    EXPECT_NE(row(35).find(" days of its 29.53 day cycle"), std::string::npos);
    EXPECT_NEAR(numberBefore(35, " days of its"), 13.0, 0.3);
    // The age and the days left must add up to the cycle of 29.53 days: an age of 13.0 leaves
    // 16.53. The slack of 0.11 leaves room for two printed figures that are each rounded.
    EXPECT_NEAR(numberBefore(36, " days until next new moon"), 29.53 - numberBefore(35, " days of its"), 0.11);
    // At 13.0 of 29.53 days the Moon stands about 158 degrees from the Sun, and (1 - cos 158) / 2
    // is about 0.96.
    EXPECT_NEAR(numberBefore(39, "% waxing"), 96.0, 0.5);
}

TEST_F(AlmanacTest, TwentyFiveRowLayoutOfTlc35) {
    useEdition(Edition::CGA);
    session.settings.daylightSaving = 1;
    clockAt(1994, 6, 21, 12, 0);
    draw();
    EXPECT_EQ(console_.rows(), 25);
    struct Line {
        int row;
        const char* text;
    };
    // Just the start of each row is listed, up to the label or the first stable value. The entries
    // made of blanks still demand text further right: an empty row reads as "" and would not equal
    // them.
    const Line lines[] = {
        {1, "                    Tuesday, June 21, the 172nd day of 1994"},
        {3, "        JULIAN DATE:"},   {5, "             SEASON:"},
        {6, "                         "}, {8, "            SUNRISE:          05:54"},
        {9, "             SUNSET:          09:04"}, {11, "  DAYLIGHT INTERVAL:"},
        {12, "                                  "}, {13, " DECLINATION OF SUN:       +23.4"},
        {14, "   EQUATION OF TIME:"},  {16, "    DISTANCE TO SUN:"},
        {17, "   DISTANCE TO MOON:"},  {19, "        AGE OF MOON:"},
        {20, "                                   "}, {21, "      PHASE OF MOON:"},
        {23, "                 - - - PRESS ANY KEY TO RETURN TO MAIN MENU - - -"},
    };
    for (const Line& line : lines) {
        EXPECT_EQ(row(line.row).substr(0, std::string(line.text).size()), line.text)
            << "row " << line.row << "\n" << screen();
    }
    // Together with the table above, these rows account for rows 1 to 23 without a gap, so a line
    // that slips by one row is noticed.
    for (int blank : {2, 4, 7, 10, 15, 18, 22}) EXPECT_EQ(row(blank), "") << "row " << blank;
    EXPECT_NE(row(12).find("seconds more than yesterday"), std::string::npos);
    EXPECT_NE(row(20).find("days until next new moon"), std::string::npos);
}

TEST_F(AlmanacTest, PolarDayAndPolarNightReplaceTheRiseAndSetRows) {
    struct Case {
        Edition edition;
        float latitude;
        const char* latitudeText;
        const char* daylightRow;
        int daylightRowNumber, declinationRow;
    };
    // At 75 N the midnight Sun of 21 June stands near 75 + 23.4 - 90 = 8.4 degrees, above the
    // horizon. At 69 S the noon Sun stands near 90 - 69 - 23.4 = -2.4 degrees, below it. With one
    // row in place of the rise and set rows, the page below moves up: the declination goes from
    // row 23 to 19 in VGA and from 13 to 12 in CGA.
    const Case cases[] = {
        {Edition::VGA, 75, "+75.0", "  DAYLIGHT INTERVAL:                   Continuous daylight", 17, 19},
        {Edition::CGA, 75, "+75.0", "  DAYLIGHT INTERVAL:                   Continuous daylight", 10, 12},
        {Edition::VGA, -69, "-69.0", "  DAYLIGHT INTERVAL:                      Continuous night", 17, 19},
        {Edition::CGA, -69, "-69.0", "  DAYLIGHT INTERVAL:                      Continuous night", 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitudeText);
        useEdition(c.edition);
        // Clears what the previous case left. The latitude is kept both as a decimal number and as
        // degrees and minutes, so the two forms are set together.
        session.settings = {};
        session.settings.latitude = c.latitude;
        session.settings.latDegrees = c.latitude;
        clockAt(1994, 6, 21, 12, 0);
        draw();
        // The rows checked next exist just on a day without rise and set, so a wrong sky ends the
        // test here and not in a string of confusing mismatches.
        ASSERT_EQ(session.sky.noRiseSet, 1);
        // The combined row stands four rows above the declination in both editions: 19 - 4 = 15
        // and 12 - 4 = 8, the same rows where SUNRISE stands on an ordinary day.
        const int riseRow = c.declinationRow - 4;
        EXPECT_EQ(row(riseRow), std::string("     SUNRISE/SUNSET:           None at chosen Latitude (") +
                                    c.latitudeText + " deg)")
            << screen();
        // Columns 6 and 32 hold the first letters of SUNRISE/SUNSET and of None, so the pair
        // checks the label colour against the value colour.
        EXPECT_EQ(colours(riseRow, 6), std::make_pair(11, 0));
        EXPECT_EQ(colours(riseRow, 32), std::make_pair(14, 0));
        EXPECT_EQ(row(riseRow + 1), "");
        EXPECT_EQ(row(c.daylightRowNumber), c.daylightRow);
        EXPECT_EQ(row(c.daylightRowNumber + 1), "");
        EXPECT_EQ(row(c.declinationRow).substr(0, 20), " DECLINATION OF SUN:");
    }
}

// On Greenwich's meridian with the clock of zone 6 the Sun rises close to
// midnight, before it on some days and after it on others; the day it
// crosses, the change is brought back by a day instead of showing 86400.
TEST_F(AlmanacTest, SunriseAcrossMidnightChangesBySeconds) {
    // The default settings give the Greenwich meridian. Zone 6 runs six hours behind UT, so a
    // sunrise near 6:00 UT falls near 0:00 on this clock.
    session.settings = {};
    session.settings.timeZone = 6;
    bool before = false, after = false;
    for (int day = 0; day < 60; ++day) {
        SCOPED_TRACE(day);
        clockAt(1994, 3, 20, 12, 0);
        // The clock stays on 20 March and the offset moves the shown date on, up to 18 May for an
        // offset of 59.
        session.settings.clockOffsetDays = day;
        draw();
        // A rise in hour 23 counts as before midnight and one in an early hour as after it; the
        // two flags record that the loop met both kinds.
        ASSERT_EQ(session.sky.noRiseSet, 0);
        (session.sky.sunriseHour >= 23 ? before : after) = true;
        const std::size_t unit = row(15).find(" seconds ");
        ASSERT_NE(unit, std::string::npos) << row(15);
        // Takes the five characters before the unit; atoi skips their leading blanks. An
        // uncorrected 86400 has five digits, so it would be read whole and exceed the limit.
        EXPECT_LE(std::atoi(row(15).substr(unit - 5, 5).c_str()), 60) << row(15);
        // The day's length changes by the shifts of both rise and set, hence a limit twice that of
        // the sunrise.
        EXPECT_LE(std::atoi(row(20).substr(34, 5).c_str()), 120) << row(20);
    }
    EXPECT_TRUE(before && after);   // the rise did cross midnight in the range
}

// At 75 N the Sun last rose on 4 November 1993 (11:24, set 12:57) and rises
// again on 6 February 1994 (11:55, set 01:27 on the 12-hour clock): the
// changes are taken against November, half an hour each.
TEST_F(AlmanacTest, FirstDayAfterPolarNightComparesWithTheLastSunrise) {
    // The session starts at Cleveland's 41,30, so the minutes must be cleared as well as the
    // degrees.
    session.settings.latitude = 75;
    session.settings.latDegrees = 75;
    session.settings.latMinutes = 0;
    // The day before is drawn first to show that it has no sunrise; the next day's "yesterday"
    // therefore cannot be 5 February.
    clockAt(1994, 2, 5, 12, 0);
    draw();
    ASSERT_EQ(session.sky.noRiseSet, 1);
    clockAt(1994, 2, 6, 12, 0);
    draw();
    ASSERT_EQ(session.sky.noRiseSet, 0);
    EXPECT_EQ(cells(15, 31, 35), "11:55") << screen();
    EXPECT_EQ(cells(16, 31, 35), "01:27");
    // From 11:24 to 11:55 is 31 minutes, or 1860 seconds, and from 12:57 to 1:27 is 30 minutes, or
    // 1800. The known times are whole minutes, hence a tolerance of 60 seconds.
    EXPECT_NEAR(numberBefore(15, " seconds later than yesterday"), 31 * 60, 60);
    EXPECT_NEAR(numberBefore(16, " seconds later than yesterday"), 30 * 60, 60);
    // The November day lasted 1:33 and the February day 1:32, so the loss is about 60 seconds. A
    // missing marker still fails: -1 lies 61 away from 60.
    EXPECT_NEAR(numberBefore(20, " seconds less than yesterday"), 60, 60);
}

TEST_F(AlmanacTest, DayNumberSuffixes) {
    struct Case {
        int day;
        const char* text;
    };
    // 11 to 13 and 111 to 113 take "th" although they end in 1, 2 and 3, while 21 to 23, 101 and
    // 121 follow their last digit. The number is right-aligned in three columns.
    const Case cases[] = {
        {1, "  1st day of"},   {2, "  2nd day of"},   {3, "  3rd day of"},   {4, "  4th day of"},
        {11, " 11th day of"},  {12, " 12th day of"},  {13, " 13th day of"},  {21, " 21st day of"},
        {22, " 22nd day of"},  {23, " 23rd day of"},  {101, "101st day of"}, {111, "111th day of"},
        {112, "112th day of"}, {113, "113th day of"}, {121, "121st day of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        clockAt(1994, 1, 1, 12, 0);
        // Day n of the year is n - 1 days after 1 January; day 101, for example, needs an offset
        // of 100.
        session.settings.clockOffsetDays = c.day - 1;
        draw();
        EXPECT_NE(row(4).find(std::string(", the") + " " + c.text), std::string::npos) << row(4);
    }
}

TEST_F(AlmanacTest, EquinoxWording) {
    // The equinoxes of 1994 fell on 20 March at about 20:30 UT and on
    // 23 September at about 6:20 UT; at Cleveland on standard time the middle
    // of the hour is then 15:30 and 1:30.
    struct Case {
        int month, day, hour;
        const char* start;   // the line up to the degrees
        const char* end;     // and its end
    };
    // The equinox lines start their value five columns further left than the others, to make room
    // for the longer wording. The autumnal one has 34 characters in front and 46 at the end, 80 in
    // all, which is why it has one blank less before the bracket. The next two cases lie two days
    // past each equinox, on opposite sides of the equator.
    const Case cases[] = {
        {3, 20, 15, " DECLINATION OF SUN:  +0.0 degrees", "  (sun on equatorial plane - VERNAL EQUINOX!)"},
        {9, 23, 1, " DECLINATION OF SUN:  +0.0 degrees", " (sun on equatorial plane - AUTUMNAL EQUINOX!)"},
        {3, 22, 12, " DECLINATION OF SUN:        +", " degrees  (sun north of equatorial plane)"},
        {9, 25, 12, " DECLINATION OF SUN:        -", " degrees  (sun south of equatorial plane)"},
        {12, 21, 12, " DECLINATION OF SUN:       -23.4", " degrees  (sun south of equatorial plane)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Five past the hour is 25 minutes short of 15:30 and 1:30, so the equinox wording must
        // hold for the hour and not just for its middle minute.
        clockAt(1994, c.month, c.day, c.hour, 5);
        draw();
        const std::string line = row(23);
        EXPECT_EQ(line.substr(0, std::string(c.start).size()), c.start) << screen();
        const std::string end = c.end;
        // A shorter line would make the subtraction below wrap around and substr throw.
        ASSERT_GE(line.size(), end.size());
        EXPECT_EQ(line.substr(line.size() - end.size()), end);
        // The longest wording must not spill into the next row or push the rows below it down.
        EXPECT_EQ(row(24), "");
        EXPECT_EQ(row(26).substr(0, 20), "   EQUATION OF TIME:");
    }
}

// Fixture for the month table, which is started through typed keys and then read in two halves of
// 39 columns.
class SolunarTest : public ScreenTest {
protected:
    // The table reads the session's last sky, so there has to be one before it runs.
    SolunarTest() { session.evaluateSky(); }
    // Runs the table for an entry; true when it waited for the final key.
    bool table(const std::string& entry) {
        // The entry is queued before the table starts. When the keys run out at the closing
        // prompt, runs() gives false, which counts as success here.
        type(entry + "\r");
        return !runs([&] { showSolunarTable(session); });
    }
    // cells() keeps blanks, so an unused half compares as 39 spaces, where row() would drop them
    // at the end.
    std::string left(int r) const { return cells(r, 1, 39); }
    std::string right(int r) const { return cells(r, 40, 78); }
};

TEST_F(SolunarTest, ClevelandInJuly1994) {
    // Sunrise reads 4:57 with the flag off and on: the table stays on standard time and tells the
    // reader to add the hour.
    for (float daylight : {0.0f, 1.0f}) {
        SCOPED_TRACE(daylight);
        session.settings.daylightSaving = daylight;
        session.evaluateSky();
        const astro::SunMoonState before = session.sky;
        const PresentSettings settingsBefore = session.settings;
        ASSERT_TRUE(table("7,1994"));
        // The table reads the last sky and the settings and changes neither.
        EXPECT_EQ(session.sky.sunriseAngle, before.sunriseAngle);
        EXPECT_EQ(session.sky.previousSunsetAngle, before.previousSunsetAngle);
        EXPECT_EQ(session.sky.dayEclipticLongitude, before.dayEclipticLongitude);
        EXPECT_EQ(session.sky.moonIlluminatedPercent, before.moonIlluminatedPercent);
        EXPECT_EQ(session.settings.latitude, settingsBefore.latitude);
        EXPECT_EQ(session.settings.daylightSaving, settingsBefore.daylightSaving);
        const Placed placed[] = {
            {1, 1, "      SOLUNAR DATA FOR:", 11, 0},
            {1, 24, "      Lat +41,30  Lon  +81,42      July  1994", 14, 0},
            {2, 1, "                   (add one hour for daylight savings time)", 12, 0},
            {4, 1, "      Day  Sunrise  Sunset  Moon             Day  Sunrise  Sunset  Moon", 11, 0},
            {6, 1, "        1    4:57   20:05   ", 14, 0},
            {6, 40, "       16 ", 14, 0},
            {21, 1, "                                       ", 14, 0},
            {21, 40, "       31 ", 14, 0},
            {23, 1, "           * * * * *  PRESS ANY KEY TO RETURN TO MAIN MENU  * * * * *", 15, 0},
        };
        expectPlaced(placed);
        // The right half repeats the left one 39 columns further on, so the percent sign of column
        // 33 comes again in column 72.
        EXPECT_NEAR(std::atof(cells(6, 28, 32).c_str()), 41, 1) << row(6);
        EXPECT_EQ(cells(6, 33, 39), "%      ");
        EXPECT_EQ(cells(6, 72, 78), "%      ");
        EXPECT_EQ(row(22), "");
    }
}

TEST_F(SolunarTest, MonthLengthsAndTheBlankLeftHalf) {
    struct Case {
        const char* entry;
        int rows;
        int lastRightDay;
        bool blankLeft;   // the last row's left half is blank
    };
    // The left half takes days / 2 rounded down and the right half the rest: 28 gives 14 and 14,
    // 29 gives 14 and 15, 31 gives 15 and 16. An odd month thus leaves its last left half blank.
    // 1500 is a leap year by the Julian rule, while 1700 and 1900 are none by the Gregorian rule.
    const Case cases[] = {
        {"2,1900", 14, 28, false}, {"2,2000", 15, 29, true}, {"2,1500", 15, 29, true},
        {"2,1582", 14, 28, false}, {"2,2024", 15, 29, true}, {"4,2024", 15, 30, false},
        {"12,0", 16, 31, true},    {"2,4", 15, 29, true},    {"2,1700", 14, 28, false},
        // A year with a fraction: rounded from 1582 on, never a leap year before.
        {"2,1500.4", 14, 28, false}, {"2,2023.6", 15, 29, true}, {"2,2000.5", 15, 29, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(table(c.entry));
        // Day 1 stands on row 6, so a table of 14 rows ends on row 19.
        const int last = 5 + c.rows;
        EXPECT_EQ(std::atoi(cells(last, 40, 49).c_str()), c.lastRightDay) << screen();
        EXPECT_EQ(std::atoi(cells(last - 1, 40, 49).c_str()), c.lastRightDay - 1);
        EXPECT_EQ(row(last + 1), "");
        if (c.blankLeft) {
            EXPECT_EQ(left(last), std::string(39, ' '));
        } else {
            EXPECT_EQ(std::atoi(cells(last, 1, 9).c_str()), c.rows);
        }
        EXPECT_EQ(std::atoi(cells(last - 1, 1, 9).c_str()), c.rows - 1);
    }
}

TEST_F(SolunarTest, MonthThatIsNoWholeNumberShowsNoRows) {
    // The name comes from the rounded month, with halves going to the even number: 2.5 gives
    // February and 3.5 gives April. The rows stay empty all the same.
    ASSERT_TRUE(table("2.5,1994"));
    EXPECT_NE(row(1).find("February  1994"), std::string::npos) << row(1);
    EXPECT_EQ(row(6), "");
    ASSERT_TRUE(table("3.5,1994"));
    EXPECT_NE(row(1).find("April  1994"), std::string::npos) << row(1);
}

TEST_F(SolunarTest, EntriesOutOfRangeAreRefused) {
    // Months 13 and 0 and years 3001 and -1 lie outside the range, whereas the month lengths above
    // accept 12,0. A lone comma and an empty line are refused as well.
    for (const char* entry : {"13,1994", "0,1994", "5,3001", "5,-1", ",", ""}) {
        SCOPED_TRACE(entry);
        const int before = beeps();
        type(std::string(entry) + "\r");
        // A refused entry does not leave the screen; it asks again and runs out of keys.
        EXPECT_FALSE(runs([&] { showSolunarTable(session); }));
        EXPECT_EQ(beeps() - before, 1);
        const Placed placed[] = {
            {1, 1, "INVALID ENTRY - RETRY", 4, 0},
            {4, 1, "                 To enter month & year for Solunar data display", 14, 0},
            {13, 1, "                                 10,2024", 14, 0},
            {15, 1, "                      ENTER M, Y: ", 7, 0},
        };
        expectPlaced(placed);
    }
    // The message stays above each repeated set of instructions.
    type("13,1994\r7,1994\r");
    EXPECT_FALSE(runs([&] { showSolunarTable(session); }));
    // The whole row is compared, so no remnant of the red message may remain beside the heading.
    EXPECT_EQ(row(1), "      SOLUNAR DATA FOR:      Lat +41,30  Lon  +81,42      July  1994");
}

TEST_F(SolunarTest, AKeyDuringTheRowsReturnsAtOnce) {
    // The x already waits when the rows begin, so the heading is written but not even the first
    // row.
    type("7,1994\rx");
    EXPECT_TRUE(runs([&] { showSolunarTable(session); }));
    EXPECT_EQ(row(4).substr(0, 9), "      Day");
    EXPECT_EQ(row(6), "");
    // The key was taken: nothing is left for the next screen.
    EXPECT_FALSE(runs([&] { screens::mainMenu(session, false); }));
}

TEST_F(SolunarTest, AKeyPressedWhileTheRowsAppearStopsThemAtTheNextRow) {
    // Each row polls the keyboard once; the key arrives after a few empty
    // polls, so the first rows are written and the rest are not.
    headless_.setIdleTick(1);
    headless_.setIdleAllowance(4.5);
    int keys = 0;
    // The first call presses the key; a second one throws, so a table that overlooked the x cannot
    // go on waiting.
    headless_.onStarved = [&] {
        if (keys++ > 0) throw WindowClosed();
        type("x");
    };
    type("7,1994\r");
    EXPECT_TRUE(runs([&] { showSolunarTable(session); })) << screen();
    EXPECT_EQ(keys, 1) << "the table returned without a second key";
    int written = 0;
    while (written < 16 && !row(6 + written).empty()) ++written;
    EXPECT_GE(written, 1) << screen();
    EXPECT_LT(written, 16) << screen();
    // July has 16 rows, 6 to 21, and those after the stop must be untouched.
    for (int r = 6 + written; r <= 21; ++r) EXPECT_EQ(row(r), "") << "row " << r;
    // Row 5 + n carries day n on its left, so the last written row must show the count itself.
    EXPECT_EQ(std::atoi(cells(5 + written, 1, 9).c_str()), written);
}

TEST_F(SolunarTest, PolarDayShowsNoneAndStillTheMoon) {
    session.settings.latitude = 79;
    session.settings.latDegrees = 79;
    session.settings.latMinutes = 0;
    // June's 30 days fill 15 rows, so day 30 stands on row 20. The Sun's place in the sky takes
    // nothing from the Moon column.
    ASSERT_TRUE(table("6,1994"));
    EXPECT_EQ(left(6).substr(0, 25), "        1    none    none") << screen();
    EXPECT_EQ(cells(6, 33, 33), "%");
    EXPECT_EQ(right(20).substr(0, 25), "       30    none    none");
}

TEST_F(SolunarTest, Tlc35WritesMinutesBelowTenWithoutTheZero) {
    ASSERT_TRUE(table("1,1994"));
    // The VGA rows are copied out because the second table overwrites the screen; they then serve
    // as the model for the CGA rows.
    std::vector<std::string> vgaRows;
    for (int r = 6; r <= 21; ++r) vgaRows.push_back(row(r));
    useEdition(Edition::CGA);
    ASSERT_TRUE(table("1,1994"));
    int narrow = 0;
    for (int r = 6; r <= 21; ++r) {
        std::string expected = vgaRows[static_cast<std::size_t>(r - 6)];
        // Replaces just the zero after the colon: 7:05 becomes 7: 5, and 5:00 would become 5: 0.
        for (std::size_t at = expected.find(":0"); at != std::string::npos; at = expected.find(":0", at + 1)) {
            expected[at + 1] = ' ';
            ++narrow;
        }
        EXPECT_EQ(row(r), expected);
    }
    // Without a single replacement the comparison would pass and prove nothing about the
    // difference.
    EXPECT_GT(narrow, 0);   // January at Cleveland has sunrises at 7:5x... and minutes below ten
}

}  // namespace
}  // namespace tellura::testing
