// Main and Change menus: layout at the examples, keys, saves.
#include <gtest/gtest.h>

#include "core/picture.h"
#include "fixture.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

using screens::changeMenu;
using screens::mainMenu;

// Exercises the Main and Change menus through queued keys: where text lands and in which colours,
// which keys leave and where to, and when settings are saved. A menu whose keys run out doesn't
// return, so a false result from runs() means it is drawn and waiting, which is how the layout
// tests stop it. The Main menu takes a flag that selects the full entry, with a fresh clock
// reading, or a plain redraw of the date and time already in the session.
class MainMenuTest : public ScreenTest {};

TEST_F(MainMenuTest, DateTimeAndPositionRowsAtTheExamples) {
    struct Case {
        std::int16_t month, day, year, hour, minute;
        float latDegrees, latMinutes;
        const char* dateCells;    // columns 48-58 of row 5
        const char* timeCells;    // columns 48-52 of row 6
        const char* latCells;     // columns 47-60 of row 7
    };
    // A year from zero up takes four columns and leaves column 58 blank, while a negative one
    // takes five, as in " -500". Hours and minutes are padded with blanks, not zeros, so 9:05
    // shows as " 9: 5".
    const Case cases[] = {
        {7, 4, 1776, 9, 5, 41, 30, " 7/ 4/1776 ", " 9: 5", " 41 deg  30 min"},
        {12, 31, -500, 23, 59, -26, 8, "12/31/ -500", "23:59", "-26 deg  8 min"},
        {1, 1, 0, 0, 0, 0, 0, " 1/ 1/   0 ", " 0: 0", " 0 deg  0 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateCells);
        session.shown = {c.month, c.day, c.year, c.hour, c.minute};
        session.settings.latDegrees = c.latDegrees;
        session.settings.latMinutes = c.latMinutes;
        // The plain redraw is needed here, since a full entry would replace the date and time set
        // above with the clock's.
        EXPECT_FALSE(runs([&] { mainMenu(session, false); }));
        EXPECT_EQ(cells(5, 48, 58), c.dateCells) << screen();
        EXPECT_EQ(cells(6, 48, 52), c.timeCells);
        // The degrees and minutes vary in width, so the range follows the expected text: 15
        // characters cover columns 47 to 61.
        EXPECT_EQ(cells(7, 47, 46 + static_cast<int>(std::string(c.latCells).size())), c.latCells);
        // The side stars must keep their columns whatever the width of the values between them.
        for (int r = 4; r <= 10; ++r) {
            EXPECT_EQ(cells(r, 15, 15), "*") << "row " << r;
            EXPECT_EQ(cells(r, 67, 67), "*") << "row " << r;
        }
    }
}

TEST_F(MainMenuTest, LayoutAndColours) {
    session.settings.daylightSaving = 1;
    // The full entry reads the fixture's clock, which is where 6/21/1994 and 12: 0 come from.
    EXPECT_FALSE(runs([&] { mainMenu(session, true); }));
    const Placed vga[] = {
        {1, 33, "M A I N   M E N U", 12, 0},
        {3, 15, "* * * * * * * * * PRESENT  SETTINGS * * * * * * * * *", 11, 0},
        {5, 20, "DATE:", 11, 0},
        {5, 48, " 6/21/1994", 11, 0},
        {6, 20, "TIME:", 11, 0},
        {6, 48, "12: 0", 11, 0},
        {7, 20, "LATITUDE:", 11, 0},
        {7, 47, " 41 deg  30 min", 11, 0},
        {8, 20, "LONGITUDE:", 11, 0},
        {8, 47, " 81 deg  42 min", 11, 0},
        {9, 20, "TIME ZONE:", 11, 0},
        {9, 47, " 5 ", 11, 0},
        {10, 20, "STD/DST:", 11, 0},
        {10, 48, "DAYLIGHT SAVINGS", 11, 0},
        {11, 15, "* * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {15, 25, "P to PROCEED WITH PRESENT SETTINGS", 11, 0},
        {16, 25, "C to CHANGE SETTINGS", 11, 0},
        {17, 25, "A for ALMANAC SCREEN", 11, 0},
        {18, 25, "S for MONTH'S SOLUNAR DATA", 11, 0},
        {19, 25, "Q to QUIT PROGRAM  (return to DOS)", 11, 0},
        {20, 25, "H for HELP", 11, 0},
        {22, 1, "                          ENTER  P, C, A, S, Q, or H:", 14, 0},
    };
    expectPlaced(vga);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(21), "");

    useEdition(Edition::CGA);
    EXPECT_FALSE(runs([&] { mainMenu(session, true); }));
    // The CGA choices sit one row lower than the VGA ones, with P on row 16 instead of 15 and the
    // prompt on 23 instead of 22. The blank row 15 also shows that nothing of the VGA menu is
    // left.
    const Placed cga[] = {
        {16, 25, "P to PROCEED WITH PRESENT SETTINGS", 11, 0},
        {21, 25, "H for HELP", 11, 0},
        {23, 1, "                          ENTER  P, C, A, S, Q, or H:", 14, 0},
    };
    expectPlaced(cga);
    EXPECT_EQ(row(15), "");
    EXPECT_EQ(row(22), "");
}

TEST_F(MainMenuTest, KeysInEitherCaseAndOthersIgnored) {
    struct Case {
        Edition edition;
        const char* keys;
        Go expected;
    };
    // In the last case the keys before "q" include Enter and Escape, and none of them may leave
    // the menu.
    const Case cases[] = {
        {Edition::VGA, "P", Go::Map},          {Edition::VGA, "p", Go::Map},
        {Edition::CGA, "p", Go::Map},          {Edition::VGA, "c", Go::ChangeMenu},
        {Edition::CGA, "C", Go::ChangeMenu},   {Edition::VGA, "a", Go::Almanac},
        {Edition::VGA, "S", Go::Solunar},      {Edition::CGA, "s", Go::Solunar},
        {Edition::VGA, "q", Go::Quit},         {Edition::CGA, "Q", Go::Quit},
        {Edition::VGA, "h", Go::Help},         {Edition::CGA, "H", Go::Help},
        {Edition::VGA, "x1 \r\033zq", Go::Quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        useEdition(c.edition);
        type(c.keys);
        // No case expects this value, so a result that was never assigned can't pass.
        Go got = Go::MainMenuRedraw;
        EXPECT_TRUE(runs([&] { got = mainMenu(session, true); }));
        EXPECT_EQ(got, c.expected);
    }
    // Extended keys carry letters as scan codes (Up is "\0H"): not H.
    press(scan::Up);
    // Had Up been taken for H, the menu would have returned Go::Help before reaching this key.
    type("c");
    Go got = Go::MainMenuRedraw;
    EXPECT_TRUE(runs([&] { got = mainMenu(session, true); }));
    EXPECT_EQ(got, Go::ChangeMenu);
}

TEST_F(MainMenuTest, OnlyTheFullEntryReadsTheClockAndClearsTheReturnTarget) {
    // A date far from the fixture's clock, so that the display tells which of the two was used.
    session.shown = {3, 3, 1333, 3, 33};
    session.settings.returnTarget = ReturnTarget::Main;
    EXPECT_FALSE(runs([&] { mainMenu(session, false); }));
    EXPECT_EQ(cells(5, 48, 57), " 3/ 3/1333");
    EXPECT_EQ(session.settings.returnTarget, ReturnTarget::Main);

    // The same session again with the full entry: the clock replaces the old date and the return
    // target is cleared, but only in memory, as no file appears.
    EXPECT_FALSE(runs([&] { mainMenu(session, true); }));
    EXPECT_EQ(cells(5, 48, 57), " 6/21/1994");
    EXPECT_EQ(session.settings.returnTarget, ReturnTarget::None);
    EXPECT_FALSE(exists("TLV35.DAT"));
}

// One call of changeMenu() ends with the first key that has an effect. After a change it returns
// Go::ChangeMenu instead of redrawing, so a test calls it again to see the new values.
class ChangeMenuTest : public ScreenTest {};

TEST_F(ChangeMenuTest, LayoutOfBothEditions) {
    EXPECT_FALSE(runs([&] { changeMenu(session); }));
    // In VGA the key letter is a separate piece in colour 14, while CGA draws the line in one
    // colour. The order differs too: S comes third in VGA but after Z in CGA. The space bar hint
    // is dark text on background 11 in both.
    const Placed vga[] = {
        {1, 31, "C H A N G E    M E N U", 12, 0},
        {3, 15, "* * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {4, 15, "*", 11, 0},
        {4, 34, "PRESENT SETTINGS", 11, 0},
        {4, 67, "*", 11, 0},
        {5, 15, "*", 11, 0},
        {5, 67, "*", 11, 0},
        {6, 20, "DATE:", 11, 0},
        {6, 48, " 6/21/1994", 11, 0},
        {7, 48, "12: 0", 11, 0},
        {8, 47, " 41 deg  30 min", 11, 0},
        {11, 48, "STANDARD", 11, 0},
        {12, 15, "* * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {14, 15, "D", 14, 0},
        {14, 16, " to CHANGE DATE                ", 11, 0},
        {14, 47, " Press ", 0, 11},
        {14, 54, "SPACE BAR", 14, 11},
        {14, 63, " for ", 0, 11},
        {15, 15, "T", 14, 0},
        {15, 16, " to CHANGE TIME                ", 11, 0},
        {15, 47, " SYSTEM time & date. ", 0, 11},
        {16, 15, "S", 14, 0},
        {16, 16, " to CHANGE STD/DST", 11, 0},
        {17, 15, "L", 14, 0},
        {17, 16, " to CHANGE LAT/LONG (or use mouse when in main map display)", 11, 0},
        {18, 15, "Z", 14, 0},
        {18, 16, " to CHANGE ZONE", 11, 0},
        {19, 15, "I", 14, 0},
        {19, 16, " for HIGHLIGHTED LOCATIONS MENU", 11, 0},
        {20, 15, "P", 14, 0},
        {20, 16, " to PROCEED (with present settings)", 11, 0},
        {21, 15, "Q", 14, 0},
        {21, 16, " to QUIT PROGRAM  (return to DOS)", 11, 0},
        {22, 15, "H", 14, 0},
        {22, 16, " for HELP", 11, 0},
        {23, 20, "ENTER  D, T, S, L, Z, I, P, Q, H, or SPACE", 14, 0},
    };
    expectPlaced(vga);

    useEdition(Edition::CGA);
    EXPECT_FALSE(runs([&] { changeMenu(session); }));
    const Placed cga[] = {
        {1, 31, "C H A N G E    M E N U", 12, 0},
        {14, 15, "D to CHANGE DATE                ", 11, 0},
        {14, 47, " Press SPACE BAR for ", 0, 11},
        {15, 15, "T to CHANGE TIME                ", 11, 0},
        {15, 47, " SYSTEM time & date. ", 0, 11},
        {16, 15, "L to CHANGE LAT/LONG", 11, 0},
        {17, 15, "Z to CHANGE ZONE", 11, 0},
        {18, 15, "S to CHANGE STD/DST", 11, 0},
        {19, 15, "I for HIGHLIGHTED LOCATIONS MENU", 11, 0},
        {20, 15, "P to PROCEED (with present settings)", 11, 0},
        {21, 15, "Q to QUIT PROGRAM  (return to DOS)", 11, 0},
        {22, 15, "H for HELP", 11, 0},
        {23, 20, "ENTER  D, T, L, Z, S, I, P, Q, H, or SPACE", 14, 0},
    };
    expectPlaced(cga);
}

TEST_F(ChangeMenuTest, NegativeYearKeepsTheBox) {
    // The offset is -911093 days, about 2494 years back from the 1994 clock, which puts the year
    // below zero.
    session.settings.clockOffsetDays = -(2449525.0 - 1538432.0);   // far into the past
    EXPECT_FALSE(runs([&] { changeMenu(session); }));
    // The column checks below only mean something for a negative year, so the test stops here
    // without one.
    ASSERT_LT(session.shown.year, 0) << screen();
    EXPECT_EQ(cells(6, 54, 58), formatPicture("#####", {session.shown.year}));
    // The five-column year ends at column 58; eight blanks must follow to keep the star in column
    // 67.
    EXPECT_EQ(cells(6, 59, 67), "        *");
    EXPECT_EQ(cells(7, 67, 67), "*");
}

// Every change is saved before the menu shows itself again.
TEST_F(ChangeMenuTest, ChangesAreSavedThenTheMenuRedisplays) {
    struct Case {
        const char* keys;
        std::function<void(const Session&)> check;
    };
    // The offset is the entered moment minus the clock's, in days. With the clock at 12:00, 8:17
    // is 223 minutes earlier, hence -223/1440. July 1776 is about 79,600 days back. For the
    // position, the minutes are stored unsigned beside signed degrees: -33 and 52 give -(33 +
    // 52/60) = -33.8667.
    const Case cases[] = {
        {"d7,4,1776\r", [](const Session& s) { EXPECT_LT(s.settings.clockOffsetDays, -70000); }},
        {"t8,17\r", [](const Session& s) { EXPECT_NEAR(s.settings.clockOffsetDays, -223.0 / 1440, 1e-9); }},
        {"z7\r", [](const Session& s) { EXPECT_EQ(s.settings.timeZone, 7); }},
        {"s", [](const Session& s) { EXPECT_EQ(s.settings.daylightSaving, 1); }},
        {"lp-33,52\r-151,13\rc",
         [](const Session& s) {
             EXPECT_EQ(s.settings.latDegrees, -33);
             EXPECT_EQ(s.settings.latMinutes, 52);
             EXPECT_NEAR(s.settings.latitude, -33.8667, 1e-4);
             EXPECT_NEAR(s.settings.longitude, -151.2167, 1e-4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        session.settings = cleveland();
        // Without this, the file saved by the previous case would satisfy the existence check.
        std::filesystem::remove("TLV35.DAT");
        type(c.keys);
        Go got = Go::Map;
        EXPECT_TRUE(runs([&] { got = changeMenu(session); }));
        EXPECT_EQ(got, Go::ChangeMenu);
        c.check(session);
        expectSaved(session.settings);
    }
}

TEST_F(ChangeMenuTest, SpaceBarFollowsTheSystemClockAgain) {
    // A quarter day is included so that both the date and the time would be wrong if the offset
    // survived.
    session.settings.clockOffsetDays = 1000.25;
    type(" ");
    EXPECT_TRUE(runs([&] { EXPECT_EQ(changeMenu(session), Go::ChangeMenu); }));
    EXPECT_EQ(session.settings.clockOffsetDays, 0);
    EXPECT_TRUE(exists("TLV35.DAT"));
    // The first call returned after the change, so the menu is drawn again to check what it shows.
    EXPECT_FALSE(runs([&] { changeMenu(session); }));
    EXPECT_EQ(cells(6, 48, 57), " 6/21/1994");
    EXPECT_EQ(cells(7, 48, 52), "12: 0");
}

TEST_F(ChangeMenuTest, StdDstTwiceComesBackAndTheLabelFollows) {
    type("s");
    EXPECT_TRUE(runs([&] { changeMenu(session); }));
    // S takes effect without Enter, and the new label appears only when the menu is next drawn.
    // The substr offset 47 is column 48, as strings count from zero.
    EXPECT_FALSE(runs([&] { changeMenu(session); }));
    EXPECT_EQ(row(11).substr(47, 16), "DAYLIGHT SAVINGS");
    type("S");
    EXPECT_TRUE(runs([&] { changeMenu(session); }));
    EXPECT_EQ(session.settings.daylightSaving, 0);
}

TEST_F(ChangeMenuTest, NewPositionRunsTheZoneFinderBeforeTheSave) {
    int finds = 0;
    // Stands in for the zone search and checks the order from inside: the new position must
    // already be in the settings, and the file must not exist yet.
    session.findZone = [&](Session& s) {
        ++finds;
        EXPECT_FALSE(exists("TLV35.DAT"));
        EXPECT_EQ(s.settings.latDegrees, 10);
        s.settings.timeZone = 20;
    };
    type("Lp10,0\r-20,0\rC");
    EXPECT_TRUE(runs([&] { changeMenu(session); }));
    EXPECT_EQ(finds, 1);
    // The leading 20 is the zone set by the hook. A save made before the hook ran would have
    // written the old zone.
    EXPECT_NE(fileText("TLV35.DAT").find("20,10,-20,10,0,-20,0"), std::string::npos)
        << fileText("TLV35.DAT");
}

TEST_F(ChangeMenuTest, LeavingThePositionEntryChangesAndSavesNothing) {
    int finds = 0;
    session.findZone = [&](Session&) { ++finds; };
    // Leaves once from the position entry and once from the gazetteer; neither may reach the zone
    // finder or a save.
    for (const char* keys : {"l\033", "lg\033"}) {
        SCOPED_TRACE(keys);
        type(keys);
        EXPECT_TRUE(runs([&] { EXPECT_EQ(changeMenu(session), Go::ChangeMenu); }));
        // 41.5 is exact in binary, so a plain comparison is enough.
        EXPECT_EQ(session.settings.latitude, 41.5f);
    }
    EXPECT_EQ(finds, 0);
    EXPECT_FALSE(exists("TLV35.DAT"));
}

TEST_F(ChangeMenuTest, KeysThatLeaveAndKeysIgnored) {
    struct Case {
        const char* keys;
        Go expected;
    };
    // Escape is among the ignored keys: at the Change menu itself it doesn't lead back, and only
    // the final "p" leaves.
    const Case cases[] = {
        {"i", Go::HighlightsMenu}, {"P", Go::Map}, {"q", Go::Quit},
        {"h", Go::Help},           {"x\r\033?p", Go::Map},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type(c.keys);
        Go got = Go::MainMenu;
        EXPECT_TRUE(runs([&] { got = changeMenu(session); }));
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_FALSE(exists("TLV35.DAT"));
}

TEST_F(ChangeMenuTest, EntryClearsTheReturnTarget) {
    session.settings.returnTarget = ReturnTarget::Change;
    // Entering the menu is enough to clear the target; no key is queued.
    EXPECT_FALSE(runs([&] { changeMenu(session); }));
    EXPECT_EQ(session.settings.returnTarget, ReturnTarget::None);
}

}  // namespace
}  // namespace tellura::testing
