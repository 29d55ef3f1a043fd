// The dispatcher: where each screen leads, help in both editions, the saves
// on the way, a long walk with a flat stack, and the exit screen.
#include <gtest/gtest.h>

#include <pthread.h>

#include <set>

#include "fixture.h"
#include "screens/flow.h"
#include "screens/screens.h"

namespace tellura::testing {
namespace {

class FlowTest : public ScreenTest {
protected:
    Go run(Go start) {
        Go got = Go::MainMenu;
        if (!runs([&] { got = runTextScreens(session, start); })) return Go::MainMenu;
        return got;
    }
    static void copyData(const char* name) {
        std::filesystem::copy_file(std::filesystem::path(TELLURA_DATA_DIR) / name, name);
    }
};

TEST_F(FlowTest, WhereTheMenusLead) {
    struct Case {
        Edition edition;
        Go start;
        const char* keys;
        Go end;
    };
    const Case cases[] = {
        {Edition::VGA, Go::MainMenu, "p", Go::Map},
        {Edition::VGA, Go::MainMenuRedraw, "q", Go::Quit},
        {Edition::VGA, Go::MainMenu, "cp", Go::Map},
        {Edition::CGA, Go::MainMenu, "cQ", Go::Quit},
        {Edition::VGA, Go::ChangeMenu, "iRp", Go::Map},                 // R leads to the Change menu
        {Edition::VGA, Go::HighlightsMenu, "a\033q", Go::Quit},         // abandoned: Change menu
        {Edition::VGA, Go::MainMenu, "a p", Go::Map},                  // almanac, any key, Main menu
        {Edition::CGA, Go::MainMenu, "s2,2024\r q", Go::Quit},         // solunar, any key, Main menu
        {Edition::VGA, Go::ChangeMenu, "lg\033p", Go::Map},             // gazetteer, then Change menu
        {Edition::CGA, Go::ChangeMenu, "ly\033q", Go::Quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        useEdition(c.edition);
        type(c.keys);
        EXPECT_EQ(run(c.start), c.end) << screen();
    }
}

TEST_F(FlowTest, AfterTheAlmanacTheClockIsReadAgainAndAfterTheSolunarTableNot) {
    session.shown = {3, 3, 1333, 3, 33};
    type("s7,1994\r ");
    EXPECT_EQ(run(Go::MainMenuRedraw), Go::MainMenu);
    EXPECT_EQ(row(1), "                                M A I N   M E N U");
    EXPECT_EQ(cells(5, 48, 57), " 3/ 3/1333");
    type("a ");
    EXPECT_EQ(run(Go::MainMenuRedraw), Go::MainMenu);
    EXPECT_EQ(cells(5, 48, 57), " 6/21/1994");
    EXPECT_EQ(console_.rows(), 25);   // the menu is back in its own 25 rows
}

TEST_F(FlowTest, Tlv35HandsHelpOverToLeafviewAfterSaving) {
    struct Case {
        Go start;
        const char* keys;
        ReturnTarget target;
    };
    const Case cases[] = {
        {Go::MainMenu, "h", ReturnTarget::Main},
        {Go::MainMenu, "cH", ReturnTarget::Change},
        {Go::ChangeMenu, "h", ReturnTarget::Change},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::filesystem::remove("TLV35.DAT");
        int handOvers = 0;
        session.beforeHandOver = [&](Session&) {
            ++handOvers;
            EXPECT_TRUE(exists("TLV35.DAT"));
        };
        type(c.keys);
        EXPECT_EQ(run(c.start), Go::StartLeafview);
        EXPECT_EQ(handOvers, 1);
        EXPECT_EQ(session.settings.returnTarget, c.target);
        expectSaved(session.settings);
    }
}

TEST_F(FlowTest, Tlc35ShowsItsOwnHelpAndComesBack) {
    useEdition(Edition::CGA);
    copyData("HELPC35.DAT");
    // From the Main menu: back to it with a fresh clock reading.
    session.shown = {3, 3, 1333, 3, 33};
    type("h");
    EXPECT_EQ(run(Go::MainMenuRedraw), Go::MainMenu);
    EXPECT_NE(row(1).find("HELP - page 1 of 7"), std::string::npos) << screen();
    type("h\033");
    EXPECT_EQ(run(Go::MainMenuRedraw), Go::MainMenu);
    EXPECT_EQ(row(1), "                                M A I N   M E N U");
    EXPECT_EQ(cells(5, 48, 57), " 6/21/1994");
    // From the Change menu: back to the Change menu.
    type("h\033");
    EXPECT_EQ(run(Go::ChangeMenu), Go::MainMenu);
    EXPECT_EQ(row(1), "                              C H A N G E    M E N U");
    EXPECT_FALSE(exists("TLC35.DAT"));   // help saves nothing in TLC35
}

// Saves happen after Change-menu actions and on R, and nowhere else.
TEST_F(FlowTest, NothingIsSavedOnTheWayThroughTheMenus) {
    type("cI\033l\033lg\033ia\033");
    type("q");
    EXPECT_EQ(run(Go::MainMenu), Go::Quit);
    EXPECT_FALSE(exists("TLV35.DAT"));
    EXPECT_FALSE(exists("HLITEV35.DAT"));
    type("a s7,1994\r q");
    EXPECT_EQ(run(Go::MainMenu), Go::Quit);
    EXPECT_FALSE(exists("TLV35.DAT"));
}

// A long walk through every screen that leads to another: the dispatcher
// runs on a thread with a small stack, which screens calling each other
// would overflow long before the walk ends.
TEST_F(FlowTest, LongWalkKeepsTheStackFlat) {
    copyData("GAZ35.DAT");
    const std::string lap =
        "I" "A" "\033"                 // highlights, position entry, Escape: Change menu
        "L" "G" "\033"                 // position entry, gazetteer, Escape: Change menu
        "L" "P" "10,0\r" "20,0\r" "R"   // re-enter from the first screen
        "\033"
        "T" "8,17\r"                   // time entry, save and redisplay
        "I" "D" "N\r" "R"              // delete screen, then R saves
        "Z" "5\r"
        "L" "P" "41,30\r" "81,42\r" "C";
    const std::string mainLap =
        "A" " "                        // almanac, any key: Main menu (full entry)
        "S" "7,1994\r" " ";             // solunar, cut short by the key: redraw only
    constexpr int laps = 2000;
    std::string keys;
    for (int i = 0; i < laps; ++i) keys += mainLap;
    keys += "C";
    for (int i = 0; i < laps; ++i) keys += lap;
    keys += "Q";
    type(keys);

    struct Walk {
        FlowTest* test;
        Go end = Go::Map;
        bool finished = false;
    } walk{this};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const auto body = [](void* argument) -> void* {
        auto* w = static_cast<Walk*>(argument);
        try {
            w->end = runTextScreens(w->test->session, Go::MainMenu);
            w->finished = true;
        } catch (const WindowClosed&) {
        }
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &walk), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    ASSERT_TRUE(walk.finished) << screen();
    EXPECT_EQ(walk.end, Go::Quit);
    EXPECT_EQ(session.settings.latDegrees, 41);
    EXPECT_EQ(session.settings.timeZone, 5);
}

TEST_F(FlowTest, ExitScreen) {
    type("x");
    EXPECT_TRUE(runs([&] { showExitScreen(session); }));
    EXPECT_EQ(console_.rows(), 25);
    const std::string stars = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";
    EXPECT_EQ(row(1), "     " + stars);
    EXPECT_EQ(row(21), "     " + stars);
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), "                              PRESS ANY KEY TO EXIT");
    EXPECT_EQ(colours(23, 31), std::make_pair(14, 0));
    EXPECT_EQ(cells(2, 28, 47), "T E L L U R A    3.5");
    for (int c = 28; c <= 47; ++c) {
        if (console_.charAt(2, c) != ' ') {
            EXPECT_EQ(colours(2, c), std::make_pair(14, 0));
        }
    }
    // Notice lines 1-19 on rows 2-20: stars at columns 6 and 76, text only on
    // the lines that carry it, each centred.
    const std::set<int> textLines = {3, 5, 6, 7, 9, 10, 12, 13, 14, 16, 17, 19};
    for (int line = 1; line <= 19; ++line) {
        SCOPED_TRACE(line);
        const int r = line + 1;
        EXPECT_EQ(cells(r, 1, 6), "     *");
        EXPECT_EQ(cells(r, 76, 80), "*    ");
        EXPECT_EQ(colours(r, 6), std::make_pair(11, 0));
        EXPECT_EQ(colours(r, 76), std::make_pair(11, 0));
        std::string inside = cells(r, 7, 75);
        if (line == 1) {
            EXPECT_EQ(inside.substr(21, 20), "T E L L U R A    3.5");
            continue;
        }
        const std::size_t first = inside.find_first_not_of(' ');
        if (!textLines.count(line)) {
            EXPECT_EQ(first, std::string::npos) << inside;
            continue;
        }
        ASSERT_NE(first, std::string::npos);
        const std::size_t last = inside.find_last_not_of(' ');
        EXPECT_LE(first > 68 - last ? first - (68 - last) : (68 - last) - first, 1u) << inside;
        EXPECT_EQ(colours(r, 7 + static_cast<int>(first)), std::make_pair(11, 0));
    }
}

}  // namespace
}  // namespace tellura::testing
