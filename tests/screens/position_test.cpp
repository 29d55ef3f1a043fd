// Position entry with its checks and confirmation, and the gazetteer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "tests/support/locked_dir.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

using screens::EnteredPosition;
using screens::enterPosition;
using screens::showGazetteer;

// Scripted keystrokes are fed to the position entry and the gazetteer, and the values returned and
// the text and colours left on the screen are checked. The keys are queued with type() or press()
// before the screen function is started through runs(). Where a run is expected to return true,
// the keys lead out of the screen; where false is expected, they run out first and the screen that
// was waiting for more stays up for examination. Tests that do not call useEdition() expect the
// VGA screens. The gazetteer tests write their own GAZ35.DAT, or put something unreadable in its
// place, before starting the screen.
class PositionTest : public ScreenTest {
protected:
    // Assigned when enterPosition returns, so it stays empty if the keys run out first, and also
    // if the user leaves without entering a position.
    std::optional<EnteredPosition> result;
    // The return value tells whether the run came to its end, not whether a position was entered:
    // leaving with Escape also ends a run, with an empty result.
    bool enter() {
        // Several tests call enter() repeatedly. Without the reset, a run that stops early would
        // leave the previous position in place to be compared.
        result.reset();
        return runs([&] { result = enterPosition(session); });
    }
};

TEST_F(PositionTest, LatitudeLimitsOfEachEdition) {
    // The degrees and minutes are compared where the edition accepts the latitude; rows refused by
    // both editions carry 0, 0 as filler. A message may be nullptr only where its edition accepts,
    // because a refused row turns it into a std::string.
    struct Case {
        const char* latitude;
        bool vgaAccepts, cgaAccepts;
        float degrees, minutes;
        const char* vgaMessage;   // when refused
        const char* cgaMessage;
    };
    // The VGA wording excludes the limit itself and the CGA wording includes it. That is why 80,0
    // and -70,0 are accepted by CGA alone.
    const char* north = "          INVALID ENTRY - NORTHERN LATITUDE MUST BE LESS THAN +80 DEG";
    const char* south = "          INVALID ENTRY - SOUTHERN LATITUDE MUST BE LESS THAN -70 DEG";
    const char* minutes = "                   INVALID ENTRY - MINUTES MUST NOT EXCEED 59";
    const char* cgaNorth = "            INVALID ENTRY - NORTHERN LATITUDE MUST NOT EXCEED +80 DEG";
    const char* cgaSouth = "            INVALID ENTRY - SOUTHERN LATITUDE MUST NOT EXCEED -70 DEG";
    // The sign of the minutes is dropped: -26,-8 gives 8 minutes, and 0,-30 gives 0 degrees 30
    // minutes. Their magnitude is still checked, so 79,-60 is refused like 41,60. An empty entry
    // counts as 0,0.
    const Case cases[] = {
        {"80,0", false, true, 80, 0, north, nullptr},
        {"-70,0", false, true, -70, 0, south, nullptr},
        {"79,59", true, true, 79, 59, nullptr, nullptr},
        {"-69,59", true, true, -69, 59, nullptr, nullptr},
        {"80,30", false, true, 80, 30, north, nullptr},   // only the degrees are checked
        {"81,0", false, false, 0, 0, north, cgaNorth},
        {"-71,0", false, false, 0, 0, south, cgaSouth},
        {"-26,-8", true, true, -26, 8, nullptr, nullptr},
        {"0,-30", true, true, 0, 30, nullptr, nullptr},
        {"41,60", false, false, 0, 0, minutes, minutes},
        {"79,-60", false, false, 0, 0, minutes, minutes},
        {"90,0", false, false, 0, 0, north, cgaNorth},   // the degrees first
        {"", true, true, 0, 0, nullptr, nullptr},
    };
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        useEdition(edition);
        const bool vga = edition == Edition::VGA;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.latitude) + (vga ? " VGA" : " CGA"));
            const bool accepts = vga ? c.vgaAccepts : c.cgaAccepts;
            // P goes on to manual entry in VGA, while in CGA N declines the gazetteer and leads to
            // the same place. An accepted latitude also needs a longitude and C to finish, so
            // 79,59 in VGA types "p79,59\r81,42\rc". A refused one gets no further keys, which
            // leaves its message on the screen.
            type(std::string(vga ? "p" : "n") + c.latitude + "\r" + (accepts ? "81,42\rc" : ""));
            EXPECT_EQ(enter(), accepts);
            if (accepts) {
                // Stops the test here if there is no position, since the lines below dereference
                // the optional.
                ASSERT_TRUE(result);
                EXPECT_EQ(result->latitude.degrees, c.degrees);
                EXPECT_EQ(result->latitude.minutes, c.minutes);
                continue;
            }
            // The refusal is on screen and the key that follows asks again.
            const std::string message = vga ? c.vgaMessage : c.cgaMessage;
            EXPECT_TRUE(screenHas(message)) << screen();
            EXPECT_TRUE(screenHas("                       Press any key to re-enter latitude"));
            // Row 4 is the instruction heading, which keeps its own colour while the refusal is
            // shown. Column 10 is where its first letter stands in the VGA layout.
            EXPECT_EQ(colours(4, 10), std::make_pair(11, 0));
        }
    }
}

TEST_F(PositionTest, RefusedLatitudeIsAskedAgainAfterAnyKey) {
    // The x is used up by the "press any key" prompt and does not become part of the next
    // latitude, so 79,59 is read whole. The run then goes on to the longitude limit -180,0 and the
    // confirmation.
    type("p80,0\rx79,59\r-180,0\rc");
    ASSERT_TRUE(enter());
    EXPECT_EQ(result->latitude.degrees, 79);
    EXPECT_EQ(result->longitude.degrees, -180);
}

TEST_F(PositionTest, LatitudeAndLongitudeScreensWithTheirMessages) {
    type("p81,0\r");
    EXPECT_FALSE(enter());
    // The entries give row, column, text, foreground and background. Instructions are in colour
    // 11; the prompt with the typed text, the refusal and the re-entry line are in 14.
    const Placed latitude[] = {
        {4, 1, "         TO ENTER LATITUDE, SEPARATE DEGREES & MINUTES WITH A COMMA", 11, 0},
        {6, 1, "              Northern hemisphere ranges from 0 to +80 degrees", 11, 0},
        {7, 1, "              Southern hemisphere ranges from 0 to -70 degrees", 11, 0},
        {11, 1, "                         Examples of valid entries:", 11, 0},
        {13, 1, "                                   41,30", 11, 0},
        {14, 1, "                                    1,18", 11, 0},
        {15, 1, "                                   -26,8", 11, 0},
        {19, 1, "                         ENTER LATITUDE DEG, MIN: 81,0", 14, 0},
        {21, 1, "          INVALID ENTRY - NORTHERN LATITUDE MUST BE LESS THAN +80 DEG", 14, 0},
        {23, 1, "                       Press any key to re-enter latitude", 14, 0},
    };
    expectPlaced(latitude);
    // Blank rows are checked as well, so that text left over from the first screen would be
    // noticed. Rows 2, 9 and 17 are in neither list.
    for (int r : {1, 3, 5, 8, 10, 12, 16, 18, 20, 22}) EXPECT_EQ(row(r), "") << "row " << r;

    // A new run from the first screen: 41,30 passes the latitude, and 81,60 then stops at the
    // longitude because of its minutes.
    type("p41,30\r81,60\r");
    EXPECT_FALSE(enter());
    const Placed longitude[] = {
        {4, 1, "        TO ENTER LONGITUDE, ALSO SEPARATE DEGREES & MINUTES WITH A COMMA", 11, 0},
        {6, 1, "               Western hemisphere ranges from 0 to +180 degrees", 11, 0},
        {7, 1, "               Eastern hemisphere ranges from 0 to -180 degrees", 11, 0},
        {11, 1, "                          Examples of valid entries:", 11, 0},
        {13, 1, "                                     81,42", 11, 0},
        {14, 1, "                                      1,18", 11, 0},
        {15, 1, "                                    -116,4", 11, 0},
        {19, 1, "                        ENTER LONGITUDE DEG, MIN: 81,60", 14, 0},
        {21, 1, "                    INVALID ENTRY - MINUTES MUST NOT EXCEED 59", 14, 0},
        {23, 1, "                       Press any key to re-enter longitude", 14, 0},
    };
    expectPlaced(longitude);
    for (int r : {1, 3, 5, 8, 10, 12, 16, 18, 20, 22}) EXPECT_EQ(row(r), "") << "row " << r;
}

TEST_F(PositionTest, LongitudeChecks) {
    struct Case {
        const char* longitude;
        bool accepted;
        float degrees, minutes;
        const char* message;
    };
    const char* magnitude = "       INVALID ENTRY - LONGITUDE MAGNITUDE MUST NOT EXCEED 180 DEGREES";
    const char* minutes = "                    INVALID ENTRY - MINUTES MUST NOT EXCEED 59";
    // Only the degrees are compared with 180, so 180,30 passes although it lies beyond the limit.
    // As with the latitude, the minutes lose their sign: -116,-4 gives 4.
    const Case cases[] = {
        {"-180,0", true, -180, 0, nullptr}, {"180,0", true, 180, 0, nullptr},
        {"180,30", true, 180, 30, nullptr}, {"-116,-4", true, -116, 4, nullptr},
        {"181,0", false, 0, 0, magnitude},  {"-181,0", false, 0, 0, magnitude},
        {"81,60", false, 0, 0, minutes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        // An accepted longitude needs C at the confirmation to finish the run; a refused one ends
        // its keys at the message.
        type(std::string("p41,30\r") + c.longitude + (c.accepted ? "\rc" : "\r"));
        EXPECT_EQ(enter(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(result->longitude.degrees, c.degrees);
            EXPECT_EQ(result->longitude.minutes, c.minutes);
            EXPECT_EQ(result->latitude.degrees, 41);
        } else {
            EXPECT_TRUE(screenHas(c.message)) << screen();
            EXPECT_TRUE(screenHas("                       Press any key to re-enter longitude"));
        }
    }
    // After a refused longitude only the longitude is asked again.
    type("p41,30\r181,0\r 81,42\rc");
    // The blank after 181,0 answers the "press any key" prompt, and 81,42 is then taken as the
    // longitude. Had the latitude been asked again, it would have become 81 instead of staying 41.
    ASSERT_TRUE(enter());
    EXPECT_EQ(result->latitude.degrees, 41);
    EXPECT_EQ(result->longitude.degrees, 81);
}

TEST_F(PositionTest, ConfirmationAlignsTheSignedDegrees) {
    struct Case {
        const char* keys;
        const char* latitudeRow;
        const char* longitudeRow;
    };
    // The signed degrees are right-aligned in four columns and the minutes in two, so +41, -26,
    // -116 and +0 all end just before the comma and 8 minutes appear as " 8". Zero is shown with a
    // plus sign.
    const Case cases[] = {
        {"p41,30\r81,42\r", "                              LATITUDE:   +41,30",
         "                              LONGITUDE:  +81,42"},
        {"p-26,8\r-116,4\r", "                              LATITUDE:   -26, 8",
         "                              LONGITUDE: -116, 4"},
        {"p0,0\r0,0\r", "                              LATITUDE:    +0, 0",
         "                              LONGITUDE:   +0, 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The keys stop after the longitude, so the run ends while the confirmation is waiting for
        // C or R.
        type(c.keys);
        EXPECT_FALSE(enter());
        const Placed placed[] = {
            {8, 1, c.latitudeRow, 11, 0},
            {9, 1, c.longitudeRow, 11, 0},
            {11, 1, "                 Enter C if Correct, R to Re-enter Lat & Long:", 14, 0},
        };
        expectPlaced(placed);
    }
}

// The degrees carry the hemisphere; a place less than a degree south of the
// equator or east of Greenwich is typed with "-0" degrees.
TEST_F(PositionTest, MinusZeroDegreesKeepTheirHemisphere) {
    // Floating-point -0 and 0 compare equal, so checking the degrees alone would not show a lost
    // hemisphere. The decimal value does: 13 minutes south is -13/60, about -0.217, and 45 minutes
    // east is -0.75.
    type("p-0,13\r-0,45\rc");
    ASSERT_TRUE(enter());
    ASSERT_TRUE(result.has_value());
    EXPECT_FLOAT_EQ(decimalDegrees(result->latitude), -13.0f / 60);
    EXPECT_FLOAT_EQ(decimalDegrees(result->longitude), -0.75f);
}

TEST_F(PositionTest, ConfirmationKeys) {
    // R starts again from the first screen, not from the latitude.
    type("p41,30\r81,42\rR");
    // R is the last key, so the run stops on the screen that R leads to, and row 2 below
    // identifies it as the first one.
    EXPECT_FALSE(enter());
    EXPECT_EQ(row(2), "                   LATITUDE & LONGITUDE are stated in Degrees");
    // At the confirmation x, q and Escape are passed over and C still accepts, unlike on the VGA
    // first screen, where Escape leaves.
    type("p41,30\r81,42\rxq\033c");
    ASSERT_TRUE(enter());
    EXPECT_EQ(result->longitude.minutes, 42);
}

TEST_F(PositionTest, FirstScreenOfEachEdition) {
    // With no keys queued the run stops at the first screen, which is what the table below
    // describes.
    EXPECT_FALSE(enter());
    const Placed vga[] = {
        {2, 1, "                   LATITUDE & LONGITUDE are stated in Degrees", 11, 0},
        {3, 1, "                      and Minutes of Arc (60ths of Degrees).", 11, 0},
        {5, 1, "              North of equator is positive latitude  (0 to +90 deg)", 11, 0},
        {9, 1, "       East of Greenwich, England is negative longitude  (0 to -180 deg)", 11, 0},
        {12, 1, "              For example, the coordinates for Cleveland, Ohio are:", 11, 0},
        {14, 1, "                           LONG:   81 deg  42 min", 11, 0},
        {18, 1, "          ENTER P to proceed with manual LAT/LON input", 14, 0},
        {19, 1, "          ENTER G for Gazetteer of LAT/LON coordinates for major cities", 14, 0},
        {20, 1, "          PRESS ESC to return to CHANGE menu", 14, 0},
    };
    expectPlaced(vga);

    useEdition(Edition::CGA);
    type("\033x");   // no Escape in TLC35
    EXPECT_FALSE(enter());
    // The heading stands two rows lower than in VGA, and a yes-or-no question about the gazetteer
    // replaces the three choices. The Escape and the x before it have changed nothing.
    const Placed cga[] = {
        {4, 1, "                   LATITUDE & LONGITUDE are stated in Degrees", 11, 0},
        {16, 1, "                           LONG:   81 deg  42 min", 11, 0},
        {20, 1, "         DISPLAY GAZETTEER OF LAT & LONG COORDINATES FOR MAJOR CITIES?", 14, 0},
        {22, 1, "                                 (ENTER Y or N)", 15, 0},
    };
    expectPlaced(cga);
}

TEST_F(PositionTest, LeavingTheFirstScreen) {
    struct Case {
        Edition edition;
        const char* keys;
    };
    // One Escape is enough to leave the gazetteer and the position entry together. The CGA rows
    // open the gazetteer first because Escape does nothing on that edition's first screen. The z
    // shows that an unknown key is passed over.
    const Case cases[] = {
        {Edition::VGA, "\033"}, {Edition::VGA, "z\033"}, {Edition::VGA, "g\033"},
        {Edition::VGA, "G\033"}, {Edition::CGA, "y\033"}, {Edition::CGA, "Y\033"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        useEdition(c.edition);
        type(c.keys);
        // Starts as true so that the check below can pass only if enterPosition really returned
        // without a position.
        bool entered = true;
        EXPECT_TRUE(runs([&] { entered = enterPosition(session).has_value(); }));
        EXPECT_FALSE(entered);
    }
}

class GazetteerTest : public ScreenTest {
protected:
    // Records "STATE nnn" with their number, 62 bytes each.
    static void writeGazetteer(int records) {
        // The records follow one another without line ends, so their place depends on the fixed
        // length: record n starts at byte (n - 1) * 62, which puts record 18, the first of page 2,
        // at byte 1054.
        std::string text;
        for (int i = 1; i <= records; ++i) {
            std::string record = "STATE " + std::to_string(i);
            record.resize(21, ' ');
            record += "CITY";
            // The name takes columns 1 to 21 and the city 22 to 38, so the latitude degrees begin
            // at column 39. PagesAndKeys looks for "41" there.
            record.resize(38, ' ');
            record += "41    30        81    42";
            record.resize(62, ' ');
            text += record;
        }
        writeFile("GAZ35.DAT", text);
    }
    // Ten characters hold "STATE " with a three-digit number and a blank after it, so that "STATE
    // 1" cannot be mistaken for "STATE 18".
    std::string recordRow(int r) const { return row(r).substr(0, 10); }
};

TEST_F(GazetteerTest, PagesAndKeys) {
    // Fills all 25 pages of 17 records exactly. Page p starts with record 17 * (p - 1) + 1, which
    // gives 18 for page 2, 392 for page 24 and 409 for page 25.
    writeGazetteer(425);
    struct Step {
        char scanCode;           // 0: no key, just the first page
        int page;
        const char* firstRecord;
        const char* footerKeys;
        const char* footerActions;
    };
    const char* firstFooter = "     PG DN:                         END:                          ESC:";
    const char* middleFooter = "PG UP: Previous screen.        HOME: First screen.                 ESC:";
    const char* lastFooter = "      PG UP:                        HOME:                         ESC:";
    const char* firstActions = "  Next screen                   Last screen               Return to TELLURA";
    const char* middleActions = "PG DN: Next screen.            END:  Last screen.           Return to TELLURA";
    const char* lastActions = "  Previous screen               First screen              Return to TELLURA";
    // The page is the one expected after the key has been handled. The footer depends on the
    // position: the first and last pages offer only the keys that lead somewhere else, the pages
    // between offer all of them.
    const Step steps[] = {
        {0, 1, "STATE 1   ", firstFooter, firstActions},
        {scan::PgUp, 1, "STATE 1   ", firstFooter, firstActions},  // ignored on page 1
        {scan::Home, 1, "STATE 1   ", firstFooter, firstActions},  // redraws page 1
        {scan::PgDn, 2, "STATE 18  ", middleFooter, middleActions},
        {scan::PgDn, 3, "STATE 35  ", middleFooter, middleActions},
        {scan::PgUp, 2, "STATE 18  ", middleFooter, middleActions},
        {scan::End, 25, "STATE 409 ", lastFooter, lastActions},
        {scan::PgDn, 25, "STATE 409 ", lastFooter, lastActions},  // ignored on page 25
        {scan::End, 25, "STATE 409 ", lastFooter, lastActions},
        {scan::Up, 25, "STATE 409 ", lastFooter, lastActions},  // other keys ignored
        {scan::PgUp, 24, "STATE 392 ", middleFooter, middleActions},
        {scan::Home, 1, "STATE 1   ", firstFooter, firstActions},
    };
    // Each run starts on page 1 and replays the steps up to the one checked.
    for (std::size_t n = 1; n <= std::size(steps); ++n) {
        // Begins at 1 because the scan code 0 of the first step is not a key. For n = 4 this
        // presses PgUp, Home and PgDn, and the screen is compared with the fourth step, page 2.
        for (std::size_t i = 1; i < n; ++i) press(steps[i].scanCode);
        EXPECT_FALSE(runs([&] { showGazetteer(session); }));
        const Step& step = steps[n - 1];
        SCOPED_TRACE("after step " + std::to_string(n));
        char header[8];
        // The page number is padded to two places, "Pg  2 " or "Pg 25 ", so "of 25" stays in the
        // same column on all pages.
        std::snprintf(header, sizeof header, "Pg %2d ", step.page);
        EXPECT_EQ(row(1), std::string("STATE or                              LATITUDE       LONGITUDE      ") +
                              header + "of 25");
        EXPECT_EQ(recordRow(4), step.firstRecord);
        EXPECT_EQ(row(22), step.footerKeys);
        EXPECT_EQ(row(23), step.footerActions);
        EXPECT_EQ(colours(22, 1), std::make_pair(14, 0));
        EXPECT_EQ(colours(23, 3), std::make_pair(14, 0));
    }
    // The screen still shows the last step, Home, so these checks are about page 1: 17 records on
    // rows 4 to 20, then a blank row above the footer.
    EXPECT_EQ(row(2), "COUNTRY              CITY             DEG   MIN      DEG   MIN");
    EXPECT_EQ(row(3), "--------------------------------------------------------------");
    EXPECT_EQ(row(20).substr(0, 9), "STATE 17 ");
    EXPECT_EQ(row(21), "");
    EXPECT_EQ(cells(4, 39, 40), "41");
    type("\033");
    EXPECT_TRUE(runs([&] { showGazetteer(session); }));
}

TEST_F(GazetteerTest, ShortOrMissingFile) {
    // Leaves page 2 with the three records 18 to 20 on rows 4 to 6; the rows after them must be
    // blank.
    writeGazetteer(20);
    press(scan::PgDn);
    EXPECT_FALSE(runs([&] { showGazetteer(session); }));
    EXPECT_EQ(recordRow(4), "STATE 18  ");
    EXPECT_EQ(recordRow(6), "STATE 20  ");
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(20), "");

    // The number of pages does not come from the file: with none there, End still goes to page 25,
    // and the message takes the place of the records.
    std::filesystem::remove("GAZ35.DAT");
    press(scan::End);
    type("\033");
    EXPECT_TRUE(runs([&] { showGazetteer(session); }));
    EXPECT_NE(row(4).find("GAZ35.DAT"), std::string::npos) << screen();
    EXPECT_EQ(row(1).substr(68), "Pg 25 of 25");

    // A directory in its place says so instead of showing blank pages.
    std::filesystem::create_directory("GAZ35.DAT");
    type("\033");
    EXPECT_TRUE(runs([&] { showGazetteer(session); }));
    EXPECT_EQ(row(4), "(the gazetteer file GAZ35.DAT cannot be read:") << screen();
    EXPECT_EQ(row(5), " it is a directory, not a file)") << screen();
}

// A working directory the user may not search: the gazetteer says it
// cannot read its file and still pages and leaves.
TEST_F(GazetteerTest, FileInADirectoryThatCannotBeSearched) {
    // What happens inside, an exception included, is returned as a string, so the comparison below
    // shows what went wrong. An empty optional means that the test could not be run as such a
    // user, and it is skipped.
    const std::optional<std::string> shown = inUnsearchableDirectory([this] {
        press(scan::PgDn);
        type("\033");
        try {
            if (!runs([&] { showGazetteer(session); })) return std::string("did not leave on Esc");
        } catch (const std::exception& e) {
            return std::string("stopped: ") + e.what();
        }
        // Joins the page counter, which begins at column 69, and the two message rows, so that one
        // comparison covers them. Page 2 shows that PgDn still worked without the file.
        return row(1).substr(68) + "|" + row(4) + "|" + row(5);
    });
    if (!shown) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*shown,
              "Pg  2 of 25|(the gazetteer file GAZ35.DAT cannot be read:| the file cannot be opened (Permission "
              "denied))");
}

}  // namespace
}  // namespace tellura::testing
