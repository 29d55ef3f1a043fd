// Date, time, zone and standard/daylight entry: what is accepted, what is
// refused, and that nothing changes until an entry is valid.
#include <gtest/gtest.h>

#include "fixture.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

using screens::enterDate;
using screens::enterTime;
using screens::enterTimeZone;
using screens::switchStdDst;

// Types lines into the date, time, zone and standard/daylight screens and checks the settings,
// beeps and text that result. Keys are queued with type() before runs() starts a screen; runs()
// gives true when the screen returns and false when it still asks for input after the keys are
// used up. Date and time entries end up in clockOffsetDays, the distance in days from the clock to
// the shown moment, while zone and daylight entries set their own fields. Since the session keeps
// these values, loops reset them before the next case.
class EntryTest : public ScreenTest {
protected:
    // Entries are worked out from the shown date and time, so session.shown must be filled first.
    // A test that moves the offset afterwards reads it again.
    EntryTest() { session.readShown(); }
};

// Offsets are counted in days, so one minute is 1/1440.
constexpr double minute = 1.0 / 1440;

TEST_F(EntryTest, TimeEntryAcceptsAndRefuses) {
    struct Case {
        const char* line;
        bool refused;        // with a beep and the red message
        double offsetDays;   // from the clock's 12:00 on the shown date
    };
    // The clock stands at 12:00, so 8,17 lies 3 hours 43 minutes back, or -223 minutes, and 9,5
    // means 9:05, or -175. Minutes may have a fraction but may not exceed 59: 17.5 is taken and
    // 59.5 is refused.
    const Case cases[] = {
        {"23,59", false, (11 * 60 + 59) * minute},
        {"8,17", false, -223 * minute},
        {"12,0", false, 0},
        {"", false, -720 * minute},           // midnight of the present date
        {" 9 , 5 ", false, -175 * minute},
        {"8.5,0", false, -210 * minute},      // fractions are used as typed
        {"8,17.5", false, -222.5 * minute},
        {"12,59.5", true, 0},
        {"24,0", true, 0},
        {"12,60", true, 0},
        {"-1,0", true, 0},
        {"12,-1", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // An accepted case leaves its offset behind, and a refused one must be seen to leave 0
        // untouched.
        session.settings.clockOffsetDays = 0;
        const int before = beeps();
        type(std::string(c.line) + "\r");
        // A refused entry keeps the screen open for another try, so it does not return.
        const bool returned = runs([&] { enterTime(session); });
        EXPECT_EQ(returned, !c.refused);
        EXPECT_EQ(beeps() - before, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(row(1), "INVALID INPUT - TRY AGAIN");
            EXPECT_EQ(colours(1, 1), std::make_pair(12, 0));
            // The refusal message takes row 1 and moves the instructions two rows down.
            EXPECT_EQ(row(3), "TO ENTER TIME:");
            EXPECT_EQ(session.settings.clockOffsetDays, 0);
        } else {
            EXPECT_NEAR(session.settings.clockOffsetDays, c.offsetDays, 1e-9);
        }
    }
}

TEST_F(EntryTest, TimeEntryScreenAndTheExactPresentMinute) {
    session.settings.clockOffsetDays = 0;
    type("12,0\r");
    EXPECT_TRUE(runs([&] { enterTime(session); }));
    EXPECT_EQ(session.settings.clockOffsetDays, 0.0);   // seconds ignored on both sides
    // Row 14 holds the prompt followed by the typed entry as it was echoed.
    const Placed placed[] = {
        {1, 1, "TO ENTER TIME:", 11, 0},
        {3, 1, "1.  Use commas to separate hours, minutes.", 11, 0},
        {5, 1, "2.  Use military format (0 to 23 for hours).", 11, 0},
        {7, 1, "3.  Examples of valid entries:  (A) 8,17", 11, 0},
        {8, 1, "                                (B) 21,45", 11, 0},
        {9, 1, "                                (C) 9,5", 11, 0},
        {14, 1, "Enter HH,MM  12,0", 15, 0},
    };
    expectPlaced(placed);
}

// Junk is refused by the line input itself and asked again; only a valid
// entry ends the screen, and nothing changes before it.
TEST_F(EntryTest, JunkLeftToTheLineInputChangesNothing) {
    // These lines fail by form and not by range: letters, too few or too many fields, an empty
    // field, a wrong separator, or a length of 300 characters.
    const std::string timeJunk[] = {"ab,cd\r", "8\r", "8,17,3\r", "8,,17\r", "8;17\r",
                                    std::string(300, '7') + "\r"};
    const std::string dateJunk[] = {"ab,cd,ef\r", "8,17\r", "8,17,3,4\r", "7,4,,1776\r", "7/4/1776\r",
                                    "7,4," + std::string(296, '1') + "\r"};
    // An offset other than 0 reveals a reset to zero as well as a wrong entry.
    session.settings.clockOffsetDays = 0.5;
    for (const std::string& line : timeJunk) {
        SCOPED_TRACE(line.substr(0, 12));
        type(line);
        EXPECT_FALSE(runs([&] { enterTime(session); }));
        EXPECT_EQ(session.settings.clockOffsetDays, 0.5);
    }
    for (const std::string& line : dateJunk) {
        SCOPED_TRACE(line.substr(0, 12));
        type(line);
        EXPECT_FALSE(runs([&] { enterDate(session); }));
        EXPECT_EQ(session.settings.clockOffsetDays, 0.5);
    }
    // Both lines go to one call: the first is asked again and the second ends the screen.
    type("ab,cd\r8,17\r");
    EXPECT_TRUE(runs([&] { enterTime(session); }));
    ShownDateTime shown;
    shown = astro::shownDateTime(session.now());
    EXPECT_EQ(shown.hour, 8);
    EXPECT_EQ(shown.minute, 17);
}

TEST_F(EntryTest, DateEntryAcceptsAndRefuses) {
    struct Case {
        const char* line;
        bool refused;
        ShownDateTime shownAfter;   // month, day, year as the menus then show them
    };
    // February is allowed 29 days in any year, so 2,29,1900 runs on to 1 March while 2,30 is
    // refused. In 1582 the two calendars lie ten days apart, which turns 10 October into the 20th.
    const Case cases[] = {
        {"7,4,1776", false, {7, 4, 1776, 12, 0}},
        {"1,1,0", false, {1, 1, 0, 12, 0}},
        {"12,31,3000", false, {12, 31, 3000, 12, 0}},
        {"2,29,1900", false, {3, 1, 1900, 12, 0}},    // no leap-year check
        {"8,24,79", false, {8, 24, 79, 12, 0}},       // years as typed
        // The ten dropped days are read as Julian-calendar dates.
        {"10,10,1582", false, {10, 20, 1582, 12, 0}},
        {"2,30,2000", true, {}},
        {"4,31,2000", true, {}},
        {"0,10,2000", true, {}},
        {"13,1,2000", true, {}},
        {"6,0,2000", true, {}},
        {"1,1,3001", true, {}},
        {"1,1,-1", true, {}},
        {"7.5,4,1776", true, {}},   // no month 7.5
        {"7,4.5,1776", true, {}},   // nor a 4.5th day
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        session.settings.clockOffsetDays = 0;
        // The date entry keeps the shown time of day, so the shown values must follow the reset
        // offset.
        session.readShown();
        const int before = beeps();
        type(std::string(c.line) + "\r");
        const bool returned = runs([&] { enterDate(session); });
        EXPECT_EQ(returned, !c.refused);
        EXPECT_EQ(beeps() - before, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(row(1), "INVALID INPUT - TRY AGAIN");
            EXPECT_EQ(row(3), "TO ENTER DATE, use commas to separate month, day, & year.");
            EXPECT_EQ(session.settings.clockOffsetDays, 0);
            // Refused cases carry an empty shownAfter, which must not be compared.
            continue;
        }
        ShownDateTime shown;
        shown = astro::shownDateTime(session.now());
        EXPECT_EQ(shown.month, c.shownAfter.month);
        EXPECT_EQ(shown.day, c.shownAfter.day);
        EXPECT_EQ(shown.year, c.shownAfter.year);
        EXPECT_EQ(shown.hour, 12);   // the time of day is kept
        EXPECT_EQ(shown.minute, 0);
    }
}

TEST_F(EntryTest, DateExamplesOfBothEditions) {
    type("7,4,1776\r");
    EXPECT_TRUE(runs([&] { enterDate(session); }));
    const Placed vga[] = {
        {1, 1, "TO ENTER DATE, use commas to separate month, day, & year.", 11, 0},
        {3, 1, "Any year from 0 through 3000 may be entered.", 11, 0},
        {5, 1, "Examples of valid entries:", 11, 0},
        {7, 1, "               8,24,79", 15, 0},
        {7, 23, "   (Eruption of Vesuvius destroys Pompeii)", 11, 0},
        {10, 1, "              7,4,1776", 15, 0},
        {10, 23, "   (Declaration of U.S. Independance)", 11, 0},
        {12, 1, "              9,2,2426", 15, 0},
        {12, 23, "   (Solar eclipse)", 11, 0},
        {16, 1, "Enter MM,DD,YYYY  7,4,1776", 15, 0},
    };
    expectPlaced(vga);

    // The CGA edition puts its examples in a list beside the heading and its prompt on row 12
    // instead of 16, so just those rows are checked.
    useEdition(Edition::CGA);
    type("7,4,1776\r");
    EXPECT_TRUE(runs([&] { enterDate(session); }));
    const Placed cga[] = {
        {5, 1, "Examples of valid entries:  (A) 7,4,1776", 11, 0},
        {6, 1, "                            (B) 12,25,2192", 11, 0},
        {7, 1, "                            (C) 6,17,333", 11, 0},
        {12, 1, "Enter MM,DD,YYYY  7,4,1776", 15, 0},
    };
    expectPlaced(cga);
}

TEST_F(EntryTest, AfterATimeEntryTheDateStaysAndAfterADateEntryTheTime) {
    // Whole days of offset leave the time of day alone: 21 June becomes 24 June, still at 12:00.
    session.settings.clockOffsetDays = 3.0;   // the program shows 24 June
    session.readShown();
    type("6,30\r");
    EXPECT_TRUE(runs([&] { enterTime(session); }));
    // The time entry changed the offset, so the shown time must be read again before the date
    // entry can keep 6:30.
    session.readShown();
    EXPECT_EQ(session.shown.day, 24);
    EXPECT_EQ(session.shown.hour, 6);
    EXPECT_EQ(session.shown.minute, 30);
    type("1,2,2000\r");
    EXPECT_TRUE(runs([&] { enterDate(session); }));
    session.readShown();
    EXPECT_EQ(session.shown.month, 1);
    EXPECT_EQ(session.shown.day, 2);
    EXPECT_EQ(session.shown.year, 2000);
    EXPECT_EQ(session.shown.hour, 6);
    EXPECT_EQ(session.shown.minute, 30);
}

TEST_F(EntryTest, ZoneAnswers) {
    struct Case {
        const char* answer;
        bool accepted;
        float zone;
    };
    // The leading number counts, so "7 PM" gives 7. Text without a number has the value 0, so zone
    // 0 is accepted just as a plain "0"; "00" and "0.0" are refused along with "ten". Floats just
    // below 24 lie about 0.000002 apart, so 23.99999999 rounds up to 24 and falls out of range.
    const Case cases[] = {
        {"0", true, 0},      {"5", true, 5},      {"23", true, 23},   {"5.5", true, 5.5f},
        {"7 PM", true, 7},   {" 12 ", true, 12},  {"24", false, 0},   {"-1", false, 0},
        {"00", false, 0},    {"0.0", false, 0},   {"", false, 0},     {"ten", false, 0},
        {"23.99", true, 23.99f},
        {"23.99999999", false, 0},   // would be stored as 24
        {"1e1", true, 10},
    };
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        useEdition(edition);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.answer);
            // None of the cases enters 9, so a refused answer that wrote anything would show.
            session.settings.timeZone = 9;
            const int before = beeps();
            type(std::string(c.answer) + "\r");
            EXPECT_EQ(runs([&] { enterTimeZone(session); }), c.accepted);
            EXPECT_EQ(session.settings.timeZone, c.accepted ? c.zone : 9);
            EXPECT_EQ(beeps() - before, c.accepted ? 0 : 1);
        }
    }
}

TEST_F(EntryTest, ZoneScreenAndTheMapAnswer) {
    int maps = 0;
    // A counter stands in for the map, so the test sees how often it was asked for without drawing
    // it.
    session.showZoneMap = [&](Session&) { ++maps; };
    // A map request does not end the screen: it asks again until the 5 is accepted.
    type("Map\rmap\rMAP\r5\r");
    EXPECT_TRUE(runs([&] { enterTimeZone(session); }));
    EXPECT_EQ(maps, 3);
    EXPECT_EQ(beeps(), 0);
    const Placed placed[] = {
        {5, 1, "          There are 24 TIME ZONES around the world.  The scale used", 11, 0},
        {9, 1, "          New York is in zone 5, Melbourne in 14, and Rome in 23.", 11, 0},
        {15, 1, "              enter 'MAP' to display time zone map to aid you,", 14, 0},
        {16, 1, "               or enter desired time zone number (0 thru 23):  5", 14, 0},
    };
    expectPlaced(placed);

    useEdition(Edition::CGA);
    maps = 0;
    type("Map\rmap\rMAP\r5\r");
    EXPECT_TRUE(runs([&] { enterTimeZone(session); }));
    EXPECT_EQ(maps, 2);
    EXPECT_EQ(beeps(), 1);   // Map is not the word in TLC35, and its value is 0
}

TEST_F(EntryTest, StandardDaylightSwitch) {
    session.settings.daylightSaving = 0;
    // In the VGA edition the switch flips the flag at once and needs no key; the CGA edition asks
    // for a letter.
    switchStdDst(session);
    EXPECT_EQ(session.settings.daylightSaving, 1);
    switchStdDst(session);
    EXPECT_EQ(session.settings.daylightSaving, 0);

    useEdition(Edition::CGA);
    struct Case {
        const char* answer;
        float daylight;
    };
    // Just a single D or d selects daylight time. Other answers, even an empty line or DST, select
    // standard time.
    const Case cases[] = {{"D", 1}, {"d", 1}, {"S", 0}, {"", 0}, {"DST", 0}, {"x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Starts from the opposite value, so the answer has to write the flag and cannot pass by
        // leaving it alone.
        session.settings.daylightSaving = 1 - c.daylight;
        type(std::string(c.answer) + "\r");
        EXPECT_TRUE(runs([&] { switchStdDst(session); }));
        EXPECT_EQ(session.settings.daylightSaving, c.daylight);
        EXPECT_EQ(stdDstLabel(session.settings), c.daylight == 1 ? "DAYLIGHT SAVINGS" : "STANDARD");
    }
    // The x at the end is the echoed answer of the last case, so this row depends on the order of
    // the table.
    const Placed prompt[] = {{8, 1, "              STANDARD or DAYLIGHT SAVINGS TIME?  (S or D): x", 14, 0}};
    expectPlaced(prompt);
}

}  // namespace
}  // namespace tellura::testing
