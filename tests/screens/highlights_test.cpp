// Highlighted locations: the list, adding with a comment, deleting, saving.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

using screens::deleteHighlightedLocation;
using screens::highlightedLocationsMenu;

// Feeds queued keys to the highlighted locations menu and its delete screen, then checks the cells
// drawn, the list in the session and the file written by R. A visit ends either when the screen
// returns or when the keys run out, and in the second case the display stays as it was for
// inspection. The session outlives each visit within a test, so the list left by one call is the
// starting point of the next. Places are set up directly with add() or typed through the screens,
// depending on which part is under test.
class HighlightsTest : public ScreenTest {
protected:
    // Writes straight into the next free slot, past the entry screens and their limit, so a test
    // may hold at most ten places.
    void add(float latitude, float longitude, std::string comment) {
        auto& place = session.places.entries[static_cast<std::size_t>(session.places.count++)];
        place.latitude = latitude;
        place.longitude = longitude;
        // The VGA edition holds comments at a fixed 15 characters, so "SYDNEY" gains nine blanks
        // here; CGA keeps the text as given. This matches what the entry screen stores.
        if (session.vga()) comment.resize(15, ' ');
        place.comment = comment;
    }
    // Go::Map stands for "still waiting for a key when the queue ran dry". A visit that is left
    // properly is expected to give Go::ChangeMenu, so the two outcomes can't be confused.
    Go menu() {
        Go got = Go::Map;
        if (!runs([&] { got = highlightedLocationsMenu(session); })) return Go::Map;
        return got;
    }
    std::string comment(int i) const {
        return session.places.entries[static_cast<std::size_t>(i)].comment;
    }
};

TEST_F(HighlightsTest, ListRowsAndMenu) {
    // The sign appears on the degrees only: -33.5 is listed as -33 deg 30 min and -151.25 as -151
    // deg 15 min.
    add(-33.5f, -151.25f, "SYDNEY");
    // A longitude of 0.5 checks that whole degrees of zero still print, as 0 deg 30 min.
    add(-33, 0.5f, "");
    EXPECT_EQ(menu(), Go::Map);
    // Entry n is on row 4 + n, so two places fill rows 5 and 6 and the closing stars fall on row
    // 7.
    const Placed placed[] = {
        {1, 16, "H I G H L I G H T E D    L O C A T I O N S    M E N U", 12, 0},
        {3, 6, "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {4, 6, "*", 11, 0},
        {4, 10, "#", 11, 0},
        {4, 23, "LAT", 11, 0},
        {4, 44, "LONG", 11, 0},
        {4, 60, "COMMENT", 11, 0},
        {4, 76, "*", 11, 0},
        {5, 6, "*   1 ", 11, 0},
        {5, 17, "-33 deg", 11, 0},
        {5, 25, " 30 min", 11, 0},
        {5, 38, "-151 deg", 11, 0},
        {5, 46, " 15 min", 11, 0},
        {5, 60, "SYDNEY", 11, 0},
        {5, 76, "*", 11, 0},
        {6, 6, "*   2 ", 11, 0},
        {6, 17, "-33 deg", 11, 0},
        {6, 25, " 0 min", 11, 0},
        {6, 38, " 0 deg", 11, 0},
        {6, 46, " 30 min", 11, 0},
        {6, 76, "*", 11, 0},
        {7, 6, "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {9, 26, "A to ADD a location (limit 10)", 11, 0},
        {10, 26, "D to DELETE one or more locations", 11, 0},
        {11, 26, "R to RETURN to the CHANGE MENU", 11, 0},
        {14, 32, "ENTER A, D or R", 14, 0},
    };
    expectPlaced(placed);
    EXPECT_EQ(row(8), "");
}

TEST_F(HighlightsTest, EmptyListSaysNone) {
    EXPECT_EQ(menu(), Go::Map);
    // With no places the box still has a blank starred row under NONE, so the closing stars and
    // the choices sit on the same rows as with two places.
    const Placed placed[] = {
        {4, 6, "*", 11, 0}, {4, 76, "*", 11, 0}, {5, 6, "*", 11, 0}, {5, 40, "NONE", 11, 0},
        {5, 76, "*", 11, 0}, {6, 6, "*", 11, 0}, {6, 76, "*", 11, 0},
        {7, 6, "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {9, 26, "A to ADD a location (limit 10)", 11, 0},
    };
    expectPlaced(placed);
}

TEST_F(HighlightsTest, AddingWithCommentsOfEachEdition) {
    struct Case {
        Edition edition;
        const char* comment;
        const char* stored;
    };
    // The padded entry is 18 characters as typed but 14 once the outer blanks go, so trimming has
    // to come before the length check. "EXACTLY 15 CHAR" sits right on the limit.
    const Case cases[] = {
        {Edition::VGA, "CAIRO", "CAIRO          "},
        {Edition::CGA, "CAIRO", "CAIRO"},
        {Edition::VGA, "", "               "},
        {Edition::CGA, "", ""},
        {Edition::VGA, "  FIFTEEN CHARS!  ", "FIFTEEN CHARS! "},
        {Edition::CGA, "EXACTLY 15 CHAR", "EXACTLY 15 CHAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        useEdition(c.edition);
        // Without this reset the place from the previous case would remain and the count would be
        // 2.
        session.places = {};
        // The key after "a" that opens typed entry differs: P in VGA, N in CGA. The "c" after the
        // longitude accepts the position and leads to the comment.
        type(std::string("a") + (c.edition == Edition::VGA ? "p" : "n") + "30,4\r-31,15\rc" + c.comment + "\r");
        EXPECT_EQ(menu(), Go::Map);
        ASSERT_EQ(session.places.count, 1);
        EXPECT_EQ(comment(0), c.stored);
        EXPECT_NEAR(session.places.entries[0].latitude, 30 + 4.0 / 60, 1e-5);
        // The minutes follow the sign of the degrees: -31,15 is -(31 + 15/60) = -31.25, not
        // -30.75.
        EXPECT_NEAR(session.places.entries[0].longitude, -31.25, 1e-5);
        EXPECT_EQ(cells(5, 9, 10), " 1");   // listed again at once
        EXPECT_FALSE(exists(highlightsFileName(c.edition)));   // nothing saved before R
    }
}

TEST_F(HighlightsTest, OverlongCommentIsAskedAgainWithoutThePosition) {
    // The comment is 16 characters, one over the limit. The keys stop there, so the refusal stays
    // on display and no place has been counted yet.
    type("ap1,2\r3,4\rcSIXTEEN CHARS 16\r");
    EXPECT_EQ(menu(), Go::Map);
    EXPECT_EQ(session.places.count, 0);
    const Placed placed[] = {
        {5, 1, "                  Enter comment for location - (name of city, etc.)", 11, 0},
        {7, 1, "                          If no comment, press RETURN key.", 11, 0},
        {9, 1, "                                 COMMENT: SIXTEEN CHARS 16", 14, 0},
        {12, 1, "                          INVALID ENTRY - 15 CHARACTERS MAX", 7, 0},
        {14, 1, "                          Press any key to re-enter comment", 7, 0},
    };
    expectPlaced(placed);
    // The earlier visit was cut off, so the position is typed anew. The blank answers the refusal,
    // and SHORT follows at once with no second position, which shows that only the comment is
    // asked again.
    type("ap1,2\r3,4\rcSIXTEEN CHARS 16\r SHORT\r");
    EXPECT_EQ(menu(), Go::Map);
    ASSERT_EQ(session.places.count, 1);
    EXPECT_EQ(comment(0), "SHORT          ");
    EXPECT_NEAR(session.places.entries[0].latitude, 1 + 2.0 / 60, 1e-5);
}

TEST_F(HighlightsTest, TheTenthPlaceIsTheLast) {
    // The list is filled without the entry screens, so the first "a" typed below already meets the
    // limit.
    for (int i = 0; i < 10; ++i) {
        std::string name = "P";
        name += std::to_string(i);
        add(static_cast<float>(i), 0, name);
    }
    // The first "a" brings the refusal; the further "a" and "z" must neither add a place nor leave
    // the menu.
    type("aaz");
    EXPECT_EQ(menu(), Go::Map);
    EXPECT_EQ(session.places.count, 10);
    const Placed placed[] = {
        {21, 1, "                      INVALID ENTRY - LIMIT OF TEN LOCATIONS", 15, 0},
        {22, 1, "                                Enter (D) or (R)", 15, 0},
        {14, 6, "*   10", 11, 0},
    };
    expectPlaced(placed);
    // D and R still work from there.
    type("aaR");
    EXPECT_EQ(menu(), Go::ChangeMenu);
    EXPECT_TRUE(exists("HLITEV35.DAT"));
    // Deleting number 3 removes P2 at index 2, and P3 moves down into its place.
    type("ad3\r");
    EXPECT_EQ(menu(), Go::Map);
    EXPECT_EQ(session.places.count, 9);
    EXPECT_EQ(comment(2), "P3             ");
}

TEST_F(HighlightsTest, DeleteAnswers) {
    struct Case {
        const char* answer;
        bool refused;
        // Left empty for refused answers, where the loop goes on to the next case before reading
        // it.
        std::vector<std::string> left;   // comments left, in order
    };
    // A number is read from the front of the answer and its fraction dropped: "2.7" deletes TWO,
    // where rounding would have deleted THREE. Letters count only when they stand alone, so "None"
    // is refused although "N" is accepted.
    const Case cases[] = {
        {"2", false, {"ONE", "THREE"}},
        {"2.7", false, {"ONE", "THREE"}},
        {"3", false, {"ONE", "TWO"}},
        {"1 first", false, {"TWO", "THREE"}},
        {"n", false, {"ONE", "TWO", "THREE"}},
        {"N", false, {"ONE", "TWO", "THREE"}},
        {"a", false, {}},
        {"A", false, {}},
        {"4", true, {}},
        {"0", true, {}},
        {"-1", true, {}},
        {"x", true, {}},
        {"", true, {}},
        {"None", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // CGA comments aren't padded, so they compare directly with the short names in the table.
        useEdition(Edition::CGA);
        session.places = {};
        add(1, 1, "ONE");
        add(2, 2, "TWO");
        add(3, 3, "THREE");
        type(std::string(c.answer) + "\r");
        // A refusal waits for a key that was never queued, so the screen doesn't return; an
        // accepted answer lets it return.
        const bool returned = runs([&] { deleteHighlightedLocation(session); });
        EXPECT_EQ(returned, !c.refused);
        if (c.refused) {
            EXPECT_EQ(session.places.count, 3);
            EXPECT_TRUE(screenHas("        INVALID - ENTRY MUST BE 'A', 'N', OR # OF AN EXISTING LOCATION"))
                << screen();
            EXPECT_TRUE(screenHas("                           Press any key to re-enter"));
            continue;
        }
        ASSERT_EQ(session.places.count, static_cast<int>(c.left.size()));
        for (std::size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(comment(static_cast<int>(i)), c.left[i]);
        // Covers the rest of the ten slots. After "2", THREE has moved to index 1 and its old slot
        // at index 2 must be empty.
        for (std::size_t i = c.left.size(); i < 10; ++i) {
            EXPECT_EQ(comment(static_cast<int>(i)), "");   // freed slots are cleared
            EXPECT_EQ(session.places.entries[i].latitude, 0);
        }
    }
}

TEST_F(HighlightsTest, DeleteScreenRenumbers) {
    add(1, 1, "ONE");
    add(2, 2, "TWO");
    add(3, 3, "THREE");
    // THREE should move up from row 7 to row 6 and take number 2, with the closing stars drawn
    // where it stood.
    type("d2\r");
    EXPECT_EQ(menu(), Go::Map);   // back on the menu after the delete screen
    EXPECT_EQ(cells(6, 9, 10), " 2");
    EXPECT_EQ(cells(6, 60, 64), "THREE");
    EXPECT_EQ(row(7), "     * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *");
    // The delete screen itself, with its header even for an empty list.
    session.places = {};
    // The keys end at the delete prompt, so that screen, not the menu, is what remains on display.
    type("d");
    EXPECT_EQ(menu(), Go::Map);
    const Placed placed[] = {
        {1, 6, "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {2, 10, "#", 11, 0},
        {3, 6, "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *", 11, 0},
        {6, 1, "         ENTER # OF LOCATION TO BE DELETED (A for All; N for None): ", 14, 0},
    };
    expectPlaced(placed);
}

TEST_F(HighlightsTest, ReturnSavesTheListAndLeavingThePositionEntryDoesNot) {
    type("ap10,0\r20,0\rcHOME\rR");
    EXPECT_EQ(menu(), Go::ChangeMenu);
    ASSERT_TRUE(exists("HLITEV35.DAT"));
    // The file must match the serialiser's text exactly; the next check confirms that the padding
    // is kept inside the quotes.
    EXPECT_EQ(fileText("HLITEV35.DAT"), highlightsText(Edition::VGA, session.places));
    EXPECT_NE(fileText("HLITEV35.DAT").find("\"HOME           \""), std::string::npos);

    // Removed so that a file found after the visits below could only come from a new save.
    std::filesystem::remove("HLITEV35.DAT");
    std::filesystem::remove("TLV35.DAT");
    // Escape leaves for the Change menu both from the position entry itself and from the gazetteer
    // opened with "g".
    for (const char* keys : {"a\033", "ag\033"}) {
        SCOPED_TRACE(keys);
        type(keys);
        EXPECT_EQ(menu(), Go::ChangeMenu);
        EXPECT_EQ(session.places.count, 1);
        EXPECT_FALSE(exists("HLITEV35.DAT"));
    }
    // A place added and then abandoned in the same visit stays in memory only.
    type("ap5,0\r5,0\rcX\ra\033");
    EXPECT_EQ(menu(), Go::ChangeMenu);
    EXPECT_EQ(session.places.count, 2);
    EXPECT_FALSE(exists("HLITEV35.DAT"));
}

}  // namespace
}  // namespace tellura::testing
