// TLC35 as a user drives it over the installed files: it opens on the map,
// Escape leads to its menus, help comes back to the menu it was asked from,
// and the quit leaves the files as the last change left them.
#include "e2e.h"

namespace tellura::e2e {
namespace {

class Tlc35 : public Installation {};

const std::string mainMenuShown = "expect 1 33 M A I N   M E N U\n"
                                  "expect 16 25 P to PROCEED WITH PRESENT SETTINGS\n"
                                  "expect 21 25 H for HELP\n"
                                  "expect 23 27 ENTER  P, C, A, S, Q, or H:\n";
const std::string changeMenuShown = "expect 1 31 C H A N G E    M E N U\n"
                                    "expect 16 15 L to CHANGE LAT/LONG\n"
                                    "expect 18 15 S to CHANGE STD/DST\n"
                                    "expect 23 20 ENTER  D, T, L, Z, S, I, P, Q, H, or SPACE\n";

TEST_F(Tlc35, MapMenusHelpAndQuit) {
    const std::string settingsBefore = file("TLC35.DAT");
    const std::string places = file("HLITEC35.DAT");
    const std::string script =
        "wait 1\n"
        "expect-pixel 30 100 2\n"   // the map's frame: the first screen is the map
        "key esc\n" +
        mainMenuShown +
        "type h\n"
        "expect 1 28 HELP - page 1 of 7\n"
        "expect 21 1    PG DN:                         END:                          ESC:\n"
        "key pgdn pgdn\n"
        "expect 1 28 HELP - page 3 of 7\n"
        "key end\n"
        "expect 1 28 HELP - page 7 of 7\n"
        "expect 21 1     PG UP:                        HOME:                         ESC:\n"
        "key esc\n" +
        mainMenuShown +
        "type s\n"
        "line 7,1994\n"
        "wait 2\n"
        "expect 6 9 1    4:57   20: 5\n"   // minutes below ten without the zero
        "type x\n" +
        mainMenuShown +
        "type c\n" + changeMenuShown +
        "type h\n"
        "expect 1 28 HELP - page 1 of 7\n"
        "key esc\n" +
        changeMenuShown +
        "type s\n"
        "expect 8 15 STANDARD or DAYLIGHT SAVINGS TIME?  (S or D):\n"
        "line x\n"   // anything but D is standard time
        "expect 11 48 STANDARD\n"
        "type p\n"
        "wait 1\n"
        "expect-pixel 30 100 2\n"
        "key esc\n" +
        mainMenuShown +
        "type q\n"
        "expect 2 28 T E L L U R A    3.5\n"
        "expect 23 31 PRESS ANY KEY TO EXIT\n"
        "type x\n";
    ASSERT_EQ(run("TLC35", script), 0) << runnerMessages();
    EXPECT_EQ(file("TLC35.DAT"), settingsBefore);
    EXPECT_EQ(file("HLITEC35.DAT"), places);
}

}  // namespace
}  // namespace tellura::e2e
