// TLV35 as a user drives it over the installed files: the live map, the
// menus, every Change-menu entry, the map keys, the mouse, the companions
// and the quit.
#include "e2e.h"

namespace tellura::e2e {
namespace {

// Adds nothing to Installation but the suite's name. Each TEST_F gets a fixture object of its own,
// so SetUp gives it a fresh copy of the files; several runs inside one test share that copy, and
// what one run saves the next one loads unless install() is called between them.
class Tlv35 : public Installation {};

// A script step: row 1, column 33, then the text expected there. It is a std::string and ends in a
// newline so that + can join it to the script literals around it; two literals separated only by +
// would not compile.
const std::string mainMenuShown = "expect 1 33 M A I N   M E N U\n";
const std::string changeMenuShown = "expect 1 31 C H A N G E    M E N U\n";
// Serves both the top and the bottom border of the closing screen, rows 1 and 21 from column 6.
const std::string starRow = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";

TEST_F(Tlv35, LiveMapThenMainMenuThenQuitLeavesTheDirectoryAsItWas) {
    // Files named like the DOS program's temporary planes are the user's:
    // this edition writes none, so its quit deletes none.
    for (const char* name : {"TEMPMAP.BLU", "TEMPMAP.INT", "VVTERM.RED", "TEMP.DUM"}) write(name, "mine");
    // Taken after the four files above are written, so that they count as part of the directory.
    // The runner's script and message files do not show up here, because run() puts them in the
    // parent directory.
    std::string listingBefore;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) listingBefore += entry.path().filename().string() + " ";
    const std::string settingsBefore = file("TLV35.DAT");
    // The times follow from the fixed clock: 21:30 local plus five hours for zone 5 is 02:30 on
    // the next day, hence both JUN 21 and JUN 22. The seconds are cut after their first digit, so
    // 09:30:10 to 09:30:19 all match and a slow start does not fail the test. Sunrise at 4:54 and
    // sunset at 8:04 in the evening leave 15 h 10 min, about 63.2 percent of 24 hours, in line
    // with the 63.25% shown.
    const std::string script =
        "wait 1\n"
        "expect 1 1 JUN 21\n"
        "expect 2 1 JUN 22\n"
        "expect 3 1 1994\n"
        "expect 5 1 TIMEZONE\n"
        "expect 13 1 LAT:\n"
        "expect 14 1  +41 30\n"
        "expect 16 1  +81 42\n"
        "expect 18 1 LOCAL\n"
        "expect 19 1 STANDARD\n"
        "expect 21 1 09:30:1\n"   // 21:30:10 and a second or two
        "expect 22 1   (PM)\n"
        "expect 24 1 02:30:1\n"   // zone 5: Greenwich is five hours on
        "expect 26 1 MAP: 1\n"
        "expect 27 1 elevat'n\n"
        "expect 29 2 ESC for Main Menu\n"
        "expect 30 2 M for Map Options\n"
        "expect 29 24 SUN   RISE  SET   DAYLIGHT\n"
        "expect 30 29  4:54  8:04   63.25%\n"
        "expect 29 54 MOON    AGE       PHASE\n"
        "expect 30 60 13.4 DAY    FULL\n"
        "expect 27 67  Lat:  -60 25 \n"   // the readout at the pointer's first place
        "key esc\n" +
        mainMenuShown +
        "expect 3 15 * * * * * * * * * PRESENT  SETTINGS * * * * * * * * *\n"
        "expect 5 20 DATE:\n"
        "expect 5 48  6/21/1994\n"
        "expect 5 67 *\n"
        "expect 6 48 21:30\n"
        "expect 7 47  41 deg  30 min\n"
        "expect 8 47  81 deg  42 min\n"
        "expect 9 47  5 \n"
        "expect 10 48 STANDARD\n"
        "expect 15 25 P to PROCEED WITH PRESENT SETTINGS\n"
        "expect 20 25 H for HELP\n"
        "expect 22 27 ENTER  P, C, A, S, Q, or H:\n"
        "type q\n"
        "expect 1 6 " + starRow + "\n"
        "expect 2 28 T E L L U R A    3.5\n"
        "expect 21 6 " + starRow + "\n"
        "expect 23 31 PRESS ANY KEY TO EXIT\n"
        "type x\n";
    // Must be an ASSERT: if the script stopped halfway, the program never reached its quit, and
    // the checks on the directory below would prove nothing about it.
    ASSERT_EQ(run("TLV35", script), 0) << runnerMessages();
    // The listing compares names only, so the contents are checked here as well: a file deleted
    // and written again under the same name would pass the listing but fail this.
    for (const char* name : {"TEMPMAP.BLU", "TEMPMAP.INT", "VVTERM.RED", "TEMP.DUM"}) EXPECT_EQ(file(name), "mine") << name;
    std::string listingAfter;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) listingAfter += entry.path().filename().string() + " ";
    // Nothing changed, so nothing was saved: not even the lock file is made.
    EXPECT_EQ(listingAfter, listingBefore);
    // Passing through the menus and the quit must not even reformat the settings: the comparison
    // is of the whole text, not of the parsed fields.
    EXPECT_EQ(file("TLV35.DAT"), settingsBefore);
    // Equal listings would also come from a directory that never held the map; this shows that the
    // installation was really there.
    EXPECT_TRUE(exists("MAP1.BLU"));
}

// Each Main-menu key reaches its screen and comes back to the menu.
TEST_F(Tlv35, MainMenuKeysLeadAwayAndBack) {
    // One round trip from the Main menu. The steps in "there" and "back" are pasted into a longer
    // script, so each must end in a newline.
    struct Case {
        const char* name;
        std::string there;   // keys from the Main menu and checks on the screen reached
        std::string back;    // the key that leaves it
    };
    // The cases run one after another on the same copy of the files, without install() between
    // them, so none may leave a changed setting behind. The solunar case enters month 13 first to
    // see it refused, and the help case presses PG DN on page 10 to see that the last page stays.
    const Case cases[] = {
        {"almanac",
         "type a\n"
         "expect 2 28 - - -   A L M A N A C  - - -\n"
         "expect 4 21 Tuesday, June 21, the 172nd day of 1994\n"
         "expect 15 31 04:54     12 seconds later than yesterday\n",
         "type x\n"},
        {"solunar table",
         "type s\n"
         "expect 12 23 ENTER M, Y:\n"
         "line 13,1994\n"
         "expect 1 1 INVALID ENTRY - RETRY\n"
         "line 7,1994\n"
         "wait 2\n"
         "expect 1 7 SOLUNAR DATA FOR:\n"
         "expect 6 9 1    4:57   20:05\n"
         "expect 23 12 * * * * *  PRESS ANY KEY TO RETURN TO MAIN MENU  * * * * *\n",
         "type x\n"},
        {"map", "type p\nwait 1\nexpect 26 1 MAP: 1\n", "key esc\n"},
        {"help in LEAFVIEW",
         "type h\n"
         "expect 1 28 HELP - page  1 of 10\n"
         "expect 21 1    PG DN:\n"
         "key pgdn pgdn\n"
         "expect 1 28 HELP - page  3 of 10\n"
         "expect 21 1 PG UP: Previous page\n"
         "key end\n"
         "expect 1 28 HELP - page 10 of 10\n"
         "expect 22 1  Previous page                 First page                Return to TELLURA\n"
         "key pgdn\n"
         "expect 1 28 HELP - page 10 of 10\n"
         "key home\n"
         "expect 1 28 HELP - page  1 of 10\n",
         "key esc\n"},   // LEAFVIEW starts TLV35, which comes back to this menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is expected twice, before the key and after the return. The date line at the
        // end shows that the trip left the clock's date as it was, which matters most for the help
        // case, where one program hands over to another and back.
        const std::string script = "wait 1\nkey esc\n" + mainMenuShown + c.there + c.back + mainMenuShown +
                                   "expect 5 48  6/21/1994\n";
        // EXPECT, not ASSERT, so that one broken screen does not hide the result of the remaining
        // cases.
        EXPECT_EQ(run("TLV35", script), 0) << runnerMessages();
    }
}

TEST_F(Tlv35, HelpFromTheChangeMenuComesBackToIt) {
    // After the return the script goes on to the map with P, which shows that the Change menu
    // works again and is not merely drawn.
    const std::string script = "wait 1\nkey esc\ntype c\n" + changeMenuShown +
                               "type h\n"
                               "expect 1 28 HELP - page  1 of 10\n"
                               "key esc\n" +
                               changeMenuShown + "type p\nwait 1\nexpect 26 1 MAP: 1\n";
    EXPECT_EQ(run("TLV35", script), 0) << runnerMessages();
    // fields() splits at commas and does nothing else, so a text field keeps its quotation marks
    // and the expected value has to include them.
    EXPECT_EQ(fields("TLV35.DAT").at(ReturnTarget), "\"NONE\"");
}

// Date, time and the space bar change the clock offset; each ends on the
// Change menu showing the new moment, and the offset reaches the file.
TEST_F(Tlv35, ChangeMenuDateTimeAndSystemClock) {
    // One change of the clock: the keys typed at the Change menu, the moment it must then show,
    // and the offset expected in the settings file, in days, negative for the past.
    struct Case {
        const char* name;
        std::string keys;
        std::string shown;
        double offsetDays;
    };
    // Offsets are counted from the fixed start, June 21, 1994 at 21:30. July 4, 1776 is 79609 days
    // earlier. A new time stays on the same date, so 9:05 is 12 h 25 min back, -745 of the day's
    // 1440 minutes, and not 11 h 35 min forward; 23:59 is 149 minutes forward. The space bar case
    // sets a date first, because an offset of 0 would otherwise prove nothing.
    const Case cases[] = {
        {"date", "type d\nline 7,4,1776\n", "expect 6 48  7/ 4/1776\nexpect 7 48 21:30\n", -79609},
        {"date refused then taken",
         "type d\nline 2,30,2000\nexpect 1 1 INVALID INPUT - TRY AGAIN\nline 12,31,3000\n",
         "expect 6 48 12/31/3000\n", 367627},
        {"time", "type t\nline 9,5\n", "expect 6 48  6/21/1994\nexpect 7 48  9: 5\n", -745.0 / 1440},
        {"time refused then taken", "type t\nline 24,0\nexpect 1 1 INVALID INPUT - TRY AGAIN\nline 23,59\n",
         "expect 7 48 23:59\n", 149.0 / 1440},
        {"space bar after a date", "type d\nline 7,4,1776\nkey space\n", "expect 6 48  6/21/1994\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves its offset, so without fresh files the next one would start in the year
        // the last one set and every expected difference would be wrong.
        install();
        // The menu's title is expected before the new moment, so the date and time are read from
        // the Change menu and not from the entry screen. The script ends there without a quit, so
        // the offset must already have been saved by the change itself.
        const std::string script = "wait 1\nkey esc\ntype c\n" + c.keys + changeMenuShown + c.shown;
        ASSERT_EQ(run("TLV35", script), 0) << runnerMessages();
        // The tolerance of 1e-6 day is just under a tenth of a second. It absorbs the rounding of
        // a fraction such as -745/1440 in the file, yet an offset wrong by a single second would
        // fail.
        EXPECT_NEAR(std::stod(fields("TLV35.DAT").at(ClockOffset)), c.offsetDays, 1e-6);
    }
}

TEST_F(Tlv35, PositionFromTheGazetteerPagesOrByHandWithItsZone) {
    // Kept as whole text so that the browsing run can be shown to have written nothing. The second
    // run relies on that too: it uses the same files and must start from the shipped position.
    const std::string settingsBefore = file("TLV35.DAT");
    // The gazetteer only shows; leaving it changes nothing.
    const std::string browse = "wait 1\nkey esc\ntype c\ntype l\n"
                               "expect 19 11 ENTER G for Gazetteer of LAT/LON coordinates for major cities\n"
                               "type g\n"
                               "expect 1 69 Pg  1 of 25\n"
                               "expect 2 1 COUNTRY              CITY             DEG   MIN      DEG   MIN\n"
                               "expect 4 1 Afghanistan          Kabul             34    32      -69    10\n"
                               "expect 23 1   Next screen                   Last screen               Return to TELLURA\n"
                               "key pgdn\n"
                               "expect 1 69 Pg  2 of 25\n"
                               "expect 23 1 PG DN: Next screen.            END:  Last screen.           Return to TELLURA\n"
                               "key end\n"
                               "expect 1 69 Pg 25 of 25\n"
                               "key pgdn\n"
                               "expect 1 69 Pg 25 of 25\n"
                               "key esc\n" +
                               changeMenuShown +
                               "expect 8 47  41 deg  30 min\n"
                               "type l\n"
                               "key esc\n" +
                               changeMenuShown;
    ASSERT_EQ(run("TLV35", browse), 0) << runnerMessages();
    EXPECT_EQ(file("TLV35.DAT"), settingsBefore);

    // Sydney by hand, after a refused latitude and a re-entry; the zone
    // finder puts it in zone 14.
    const std::string byHand = "wait 1\nkey esc\ntype c\ntype l\ntype p\n"
                               "line 80,0\n"
                               "expect 21 1           INVALID ENTRY - NORTHERN LATITUDE MUST BE LESS THAN +80 DEG\n"
                               "type x\n"
                               "line -33,-52\n"
                               "line -151,13\n"
                               "expect 8 31 LATITUDE:   -33,52\n"
                               "expect 9 31 LONGITUDE: -151,13\n"
                               "type r\n"
                               "expect 18 11 ENTER P to proceed with manual LAT/LON input\n"
                               "type p\n"
                               "line -33,52\n"
                               "line -151,13\n"
                               "type c\n" +
                               changeMenuShown +
                               "expect 8 47 -33 deg  52 min\n"
                               "expect 9 47 -151 deg  13 min\n"
                               "expect 10 47  14 \n";
    // This script also stops at the Change menu, so the fields read below were saved when C
    // accepted the position, not by a quit.
    ASSERT_EQ(run("TLV35", byHand), 0) << runnerMessages();
    const std::vector<std::string> saved = fields("TLV35.DAT");
    // Zones count hours west of Greenwich, so ten hours east comes out as 24 - 10 = 14.
    EXPECT_EQ(saved.at(Zone), "14");
    // The minutes carry the sign of the degrees: -(33 + 52/60) is -33.8666..., where adding them
    // would give -32.13. Only the first eight characters are compared, which leaves the last
    // digits and their rounding free.
    EXPECT_EQ(saved.at(Latitude).substr(0, 8), "-33.8666");
    EXPECT_EQ(saved.at(Longitude).substr(0, 8), "-151.216");
    EXPECT_EQ(saved.at(LatDegrees), "-33");
    EXPECT_EQ(saved.at(LatMinutes), "52");
    EXPECT_EQ(saved.at(LonDegrees), "-151");
    EXPECT_EQ(saved.at(LonMinutes), "13");
}

TEST_F(Tlv35, ZoneEntryShowsTheZoneMapAndKeepsTheBrightness) {
    // The brightness is raised before the zone map is opened, to see that the detour does not
    // reset it. The word MAP is taken in mixed case, 24 and 00 each bring the question back, and
    // 23 is accepted.
    const std::string script = "wait 1\nkey up up up\nkey esc\ntype c\ntype z\n"
                               "expect 15 15 enter 'MAP' to display time zone map to aid you,\n"
                               "line Map\n"
                               "expect-pixel 0 0 0\n"
                               "expect-pixel 270 100 7\n"   // Greenland, the map unshifted
                               "type x\n"
                               "expect 15 15 enter 'MAP' to display time zone map to aid you,\n"
                               "line 24\n"
                               "expect 15 15 enter 'MAP' to display time zone map to aid you,\n"
                               "line 00\n"
                               "expect 15 15 enter 'MAP' to display time zone map to aid you,\n"
                               "line 23\n" +
                               changeMenuShown + "expect 10 47  23 \n";
    ASSERT_EQ(run("TLV35", script), 0) << runnerMessages();
    const std::vector<std::string> saved = fields("TLV35.DAT");
    EXPECT_EQ(saved.at(Zone), "23");
    // The shipped 8 plus three presses of the up key.
    EXPECT_EQ(saved.at(Brightness), "11");
}

TEST_F(Tlv35, HighlightedPlacesAddListDeleteAndReturn) {
    // Three places are added so that deleting the middle one shows the list closing up: the third
    // moves to row 2. The refused comment has 16 characters, one over the limit, and the third
    // place has an empty one. For the deletion 4 is refused, as only three exist, while 2.7 is
    // taken as 2 and removes London.
    const std::string script =
        "wait 1\nkey esc\ntype c\ntype i\n"
        "expect 1 16 H I G H L I G H T E D    L O C A T I O N S    M E N U\n"
        "expect 5 40 NONE\n"
        "type a\ntype p\nline -33,30\nline -151,15\ntype c\nline Sydney\n"
        "type a\ntype p\nline 51,30\nline 0,7\ntype c\n"
        "line 1234567890123456\n"
        "expect 12 27 INVALID ENTRY - 15 CHARACTERS MAX\n"
        "type x\n"
        "line London\n"
        "type a\ntype p\nline -33,0\nline 70,0\ntype c\nline\n"
        "expect 4 10 #            LAT                  LONG            COMMENT\n"
        "expect 5 6 *   1      -33 deg  30 min      -151 deg 15 min       Sydney          *\n"
        "expect 6 10 2       51 deg  30 min       0 deg   7 min        London\n"
        "expect 7 10 3      -33 deg  0 min        70 deg  0 min\n"
        "type d\n"
        "line 4\n"
        "expect 12 9 INVALID - ENTRY MUST BE 'A', 'N', OR # OF AN EXISTING LOCATION\n"
        "type x\n"
        "line 2.7\n"
        "expect 6 10 2      -33 deg  0 min        70 deg  0 min\n"
        "type r\n" +
        changeMenuShown;
    ASSERT_EQ(run("TLV35", script), 0) << runnerMessages();
    // The first line is the number of places left. Degrees and minutes are joined into one number,
    // -33 deg 30 min giving -33.5 and -151 deg 15 min giving -151.25, and each comment is filled
    // up with blanks to 15 characters, an empty one included.
    EXPECT_EQ(file("HLITEV35.DAT"), "2\r\n-33.5,-151.25,\"Sydney         \"\r\n-33,70,\"               \"\r\n");
}

// A key on the live map changes what is shown, and the setting reaches the
// file at the next save (here the quit).
TEST_F(Tlv35, MapKeysShowAndKeepTheirSettings) {
    // The keys pressed on the map, the screen check where there is something to read, and the one
    // settings field that must hold the value afterwards, compared as text.
    struct Case {
        const char* name;
        std::string keys;
        std::string shown;
        Field field;
        const char* value;
    };
    // Where "shown" is empty, only the saved field tells whether the key worked. For "map 1 again"
    // and the options panel it is the other way round: the field holds 1 as shipped, so the screen
    // check carries the test. The shipped brightness of 8 is seven steps from both 1 and 15, and
    // the two limit cases press more often than that.
    const Case cases[] = {
        {"map 2", "type 2\n", "expect 26 1 MAP: 2\nexpect 27 1  natural\n", MapNumber, "2"},
        {"map 3", "type 3\n", "expect 26 1 MAP: 3\nexpect 27 1 national\n", MapNumber, "3"},
        {"map 1 again", "type 3\nwait 1\ntype 1\n", "expect 27 1 elevat'n\n", MapNumber, "1"},
        {"brighter", "key up up up\n", "", Brightness, "11"},
        {"brightest stays 15", "key up up up up up up up up\n", "", Brightness, "15"},
        {"dimmest stays 1", "key down down down down down down down down down\n", "", Brightness, "1"},
        {"zone lines off", "type t\n", "", ZoneLines, "0"},
        {"analemma on", "type a\n", "", Analemma, "1"},
        {"cities on", "type c\n", "", Cities, "1"},
        {"mouse readout off", "type l\n", "expect 27 67              \n", MouseReadout, "0"},
        {"options panel", "type m\n",
         "expect 18 10       MAP OPTION KEYS\n"
         "expect 21 10 1 - Map #1 (elevation)\n"
         "expect 28 10 E - Elev map color chart\n"
         "expect 24 39 To change local position\n",
         MapNumber, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several of these keys are toggles and the brightness keys work from the present value,
        // so each case has to start from the shipped settings.
        install();
        // Unlike the Change-menu tests, this one must go on to the quit: a map key alters the
        // running program, and the file follows only at a save.
        const std::string script = "wait 1\n" + c.keys + "wait 1\n" + c.shown + "key esc\ntype q\ntype x\n";
        ASSERT_EQ(run("TLV35", script), 0) << runnerMessages();
        // The enumerator is the position in the file's first line. at() throws when the line has
        // too few fields, so a settings file cut short fails the test instead of being read past
        // its end.
        EXPECT_EQ(fields("TLV35.DAT").at(c.field), c.value);
    }
}

TEST_F(Tlv35, ColourKeyFromMapOneOnlyAndBackToTheLiveMap) {
    // E is tried from map 2 first, where the map must simply stay, and then from map 1. One press
    // of the up key just before the chart makes a change that is not yet saved, for the check at
    // the end.
    const std::string script = "wait 1\n"
                               "type 2\nwait 1\ntype e\nwait 1\nexpect 26 1 MAP: 2\n"   // not from map 2
                               "type 1\nwait 1\nkey up\ntype e\n"
                               "expect 4 19 ELEVATION (feet)       NIGHT        DAY\n"
                               "expect 6 5 Snowcapped mountains (12,000+)\n"
                               "expect 18 20           Water\n"
                               "expect 25 23 ELEVATION MAP (#1) COLOR KEY CHART\n"
                               "expect 27 28 Press any key to return\n"
                               "expect-pixel 350 280 1\n"   // water, night and day
                               "expect-pixel 450 280 9\n"
                               "expect-pixel 350 120 6\n"
                               "expect-pixel 309 97 7\n"    // a snow speck
                               "expect-pixel 409 97 15\n"
                               "key right\n"                // an extended key ends it too
                               "wait 1\n"
                               "expect 26 1 MAP: 1\n"
                               "expect 21 1 09:30:1\n";
    ASSERT_EQ(run("TLV35", script), 0) << runnerMessages();
    // 8 as shipped plus the one press. The script does not quit, so a 9 in the file can only come
    // from the save made on the way to the chart.
    EXPECT_EQ(fields("TLV35.DAT").at(Brightness), "9");   // saved before the hand-over
}

TEST_F(Tlv35, MouseReadoutAndRelocationAnsweredYesOrNo) {
    // Shared by both runs below: move the pointer, check the readout, press both buttons, and
    // check that the question offers the very position the readout gave. The buttons are released
    // before the answer is typed.
    const std::string pointAndPress = "wait 1\n"
                                      "mouse 352 240\nwait 1\n"
                                      "expect 27 67  Lat:  +23 15 \n"
                                      "expect 28 67  Lon: -143  8 \n"
                                      "mouse 352 240 both\n"
                                      "expect 10 22 DO YOU REALLY WANT TO CHANGE LAT/LONG?\n"
                                      "expect 12 31 Old Lat:   +41,30\n"
                                      "expect 13 31 Old Lon:   +81,42\n"
                                      "expect 15 31 New Lat:   +23,15\n"
                                      "expect 16 31 New Lon:  -143, 8\n"
                                      "expect 22 35 Y or N ?\n"
                                      "mouse 352 240 none\n";
    // The refusal is run first because both runs use the same files: it must leave them untouched,
    // or the second run would not find the old position of +41,30 that the shared steps expect.
    const std::string before = file("TLV35.DAT");
    ASSERT_EQ(run("TLV35", pointAndPress + "type n\nwait 1\nexpect 14 1  +41 30\n"), 0) << runnerMessages();
    EXPECT_EQ(file("TLV35.DAT"), before);

    ASSERT_EQ(run("TLV35", pointAndPress + "type y\nwait 1\nexpect 14 1  +23 15\nexpect 16 1 -143  8\n"), 0)
        << runnerMessages();
    const std::vector<std::string> saved = fields("TLV35.DAT");
    // 14 stands for ten hours east of Greenwich; the shipped zone was 5, so the value shows that
    // the zone moved along with the position.
    EXPECT_EQ(saved.at(Zone), "14");   // found for the new place
    EXPECT_EQ(saved.at(LatDegrees), "23");
    EXPECT_EQ(saved.at(LatMinutes), "15");
    EXPECT_EQ(saved.at(LonDegrees), "-143");
    EXPECT_EQ(saved.at(LonMinutes), "8");
}

TEST_F(Tlv35, WithoutAMouseTheReadoutIsOffAndLShowsTheNotice) {
    // The readout's place must be blank from the start. L then brings up the notice instead of
    // switching the readout on, and after three seconds the notice has to be gone and the live map
    // still running.
    const std::string script = "wait 1\n"
                               "expect 27 67              \n"
                               "type l\n"
                               "expect 10 35   MOUSE REQUIRED -\n"
                               "expect 11 35 DRIVER NOT DETECTED\n"
                               "wait 3\n"
                               "expect 10 35                   \n"
                               "expect 26 1 MAP: 1\n";
    // The options are run()'s last parameter, so the clock has to be given as well, here with the
    // same moment as its default.
    ASSERT_EQ(run("TLV35", script, "1994-06-21T21:30:10", "--no-mouse"), 0) << runnerMessages();
    EXPECT_EQ(fields("TLV35.DAT").at(MouseReadout), "0");   // the shipped 1 forced off
}

}  // namespace
}  // namespace tellura::e2e
