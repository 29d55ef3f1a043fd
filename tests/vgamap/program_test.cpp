// TLV35 run whole on the headless PC: start-up and resume, the loop's
// timing, the map keys, the mouse, the hand-overs and the quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "apps/launcher/launcher.h"
#include "vgamap/tlv35.h"
#include "core/settings.h"
#include "core/stop.h"
#include "fixture.h"
#include "tests/support/locked_dir.h"
#include "tests/support/console.h"
#include "tests/support/settings.h"
#include "vgamap/city_table.h"
#include "vgamap/geometry.h"
#include "vgamap/startup.h"

namespace tellura::vgamap {
namespace {

using testing::cleveland;
using testing::CountingConsole;

// Counts driver resets (the timed redraws reset the driver first).
class CountingMouse : public MouseDriver {
public:
    // The wrapped driver is held by reference and not owned, so it has to outlive this object.
    // Calls pass straight through, and reset also counts.
    explicit CountingMouse(MouseDriver& inner) : inner_(inner) {}
    // Counts up for as long as the wrapper lives, over several runs. Tests either set it to 0
    // before a run or compare it with a value noted earlier.
    int resets = 0;

    bool present() const override { return inner_.present(); }
    void reset() override {
        ++resets;
        inner_.reset();
    }
    void showCursor() override { inner_.showCursor(); }
    void hideCursor() override { inner_.hideCursor(); }
    MouseState state() override { return inner_.state(); }
    void setPosition(int x, int y) override { inner_.setPosition(x, y); }
    void setHorizontalLimits(int a, int b) override { inner_.setHorizontalLimits(a, b); }
    void setVerticalLimits(int a, int b) override { inner_.setVerticalLimits(a, b); }
    void setCursorShape(int x, int y, const std::array<std::uint16_t, 32>& m) override {
        inner_.setCursorShape(x, y, m);
    }
    void setMotionRatio(int h, int v) override { inner_.setMotionRatio(h, v); }

private:
    MouseDriver& inner_;
};

class ProgramTest : public vgamaptest::MapTest {
protected:
    // The program under test gets a machine with the counting console and mouse in place of the
    // plain ones. Screen, CGA and clock are those of the headless PC, so the tests can look at the
    // result through pc() and vga().
    ProgramTest()
        : console(headless.pc().console),
          mouse(headless.pc().mouse),
          machine{console, headless.pc().vga, headless.pc().cga, mouse, headless.pc().clock} {
        headless.setMousePresent(false);
        headless.setIdleAllowance(1.0);
        // Called when the idle allowance has passed without input. It plays the next step of the
        // script, or throws WindowClosed when none is left, and that is how a script without a
        // quit key ends its run.
        headless.onStarved = [this] {
            if (step >= steps.size()) throw WindowClosed();
            // The index moves on before the step is called, so after a run it equals the number of
            // steps started. Tests compare it with the script's length, since expectations inside
            // a step that was not reached would fail nobody.
            steps[step++]();
        };
        writeSettings(cleveland());
        // Clear of the timed redraws for the length of every script.
        headless.setClock(1994, 6, 21, 12, 1, 10);
    }

    void writeSettings(const PresentSettings& s) { writeFile("TLV35.DAT", settingsRecord(Edition::VGA, s)); }
    // Reads the file back through the program's own loader, so a test sees what the next start
    // would see. The highlighted places are loaded along with the settings and dropped.
    PresentSettings savedSettings() {
        PresentSettings s;
        HighlightedLocations places;
        loadPresentSettings(Edition::VGA, s, places);
        return s;
    }
    // Each step runs after a second with no input; when they are used up
    // the window is closed.
    void script(std::vector<std::function<void()>> s) {
        // Starting again from step 0 lets one test play several scripts in turn, and the count
        // afterwards belongs to the last one.
        steps = std::move(s);
        step = 0;
    }
    Program run() { return runTlv35(machine); }

    // A map can be complete in the planes and still be invisible. All 16 attributes have to be 0
    // for the screen to count as black.
    bool paletteBlack() {
        for (int a = 0; a < 16; ++a)
            if (vga().palette(a) != 0) return false;
        return true;
    }
    // Three signs together: the graphics mode, a palette that is not all black, and the panel's
    // LAT: label. A map that has been built but is still blacked out does not count as live.
    bool liveMap() {
        return pc().console.mode() == DisplayMode::Vga640 && !paletteBlack() && cells(13, 1, 4) == "LAT:";
    }
    // The notice stands in columns 35 to 53 of rows 10 and 11. Column 35 starts at x = 34 * 8 =
    // 272, and the two rows cover y 144 to 175.
    ImageBlock noticeArea() { return vga().capture(34 * 8, 9 * 16, 53 * 8, 11 * 16 - 1); }

    CountingConsole console;
    CountingMouse mouse;
    // Has to stay below console and mouse: members are initialised in the order of their
    // declaration, and the machine is built from those two.
    Pc machine;
    std::vector<std::function<void()>> steps;
    std::size_t step = 0;
};

TEST_F(ProgramTest, ResumeDispatchFollowsReturnTarget) {
    struct Case {
        ReturnTarget target;
        int row, column;
        const char* title;   // nullptr: the live map
    } cases[] = {
        {ReturnTarget::Main, 1, 33, "M A I N   M E N U"}, {ReturnTarget::Change, 1, 31, "C H A N G E    M E N U"},
        {ReturnTarget::None, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        PresentSettings s = cleveland();
        s.returnTarget = c.target;
        writeSettings(s);
        // The counter belongs to the fixture and not to the run, so each case has to start it from
        // 0.
        console.graphicsModes = 0;
        // Shows that the step ran at all. Had the program ended early, the expectations inside
        // would have been skipped without a failure.
        bool checked = false;
        script({[&] {
            if (c.title) {
                EXPECT_EQ(pc().console.mode(), DisplayMode::Text25) << static_cast<int>(c.target);
                EXPECT_EQ(cells(c.row, c.column, int(strlen(c.title))), c.title) << static_cast<int>(c.target);
                EXPECT_TRUE(paletteBlack()) << "the map was built unseen";
            } else {
                EXPECT_TRUE(liveMap()) << static_cast<int>(c.target);
            }
            // One graphics mode is expected for the menus too: the map is built first and the
            // screen then goes back to text.
            EXPECT_EQ(console.graphicsModes, 1) << static_cast<int>(c.target);
            checked = true;
        }});
        EXPECT_EQ(run(), Program::None);
        EXPECT_TRUE(checked) << static_cast<int>(c.target);
    }
}

TEST_F(ProgramTest, EscapeShowsTheMainMenuWithoutItsFullEntry) {
    // The full entry would clear the return target; ESC leaves it as read
    // (the file can hold no other target that shows the live map).
    PresentSettings s = cleveland();
    s.returnTarget = ReturnTarget::None;
    writeSettings(s);
    script({[&] {
                EXPECT_TRUE(liveMap());
                headless.typeText(std::string(1, key::Escape));
            },
            [&] {
                EXPECT_EQ(cells(1, 33, 17), "M A I N   M E N U");
                headless.typeText("q");
            },
            [&] { headless.typeText(" "); }});
    EXPECT_EQ(run(), Program::None);
    EXPECT_EQ(step, 3u);
    EXPECT_EQ(savedSettings().returnTarget, ReturnTarget::None);
}

// North of the map's 80 N, or at a pole, the observer and the places get
// no marker (and the start-up ends): the strips above the map are as for a
// place on it.
TEST_F(ProgramTest, NoMarkerBeyondTheMap) {
    // Puts the observer and one highlighted place at the same latitude, runs the program and
    // returns the pixels between the top of the screen and the frame. The place file holds a
    // count, then latitude, longitude and quoted name.
    auto stripsAbove = [&](float latitude) {
        PresentSettings s = cleveland();
        s.latitude = s.latDegrees = latitude;
        s.latMinutes = 0;
        writeSettings(s);
        writeFile("HLITEV35.DAT", "1\r\n" + std::to_string(latitude) + ",0,\"P\"\r\n");
        ImageBlock strips;
        // The empty first step lets another second go by before the strips are captured. Reaching
        // the second step also proves that the start-up came to an end.
        script({[&] {}, [&] { strips = vga().capture(FrameLeft, 0, FrameRight, FrameTop - 1); }});
        EXPECT_EQ(run(), Program::None);
        EXPECT_EQ(step, 2u) << latitude;
        return strips.pixels;
    };
    // The strips for latitude 41 are the yardstick. A marker drawn north of the frame would change
    // some of these pixels.
    const auto onTheMap = stripsAbove(41);
    for (float latitude : {83.0f, 85.0f, 90.0f, -90.0f}) EXPECT_EQ(stripsAbove(latitude), onTheMap) << latitude;
}

TEST_F(ProgramTest, FrameLeavesTheTwoColumnsLeftOfIt) {
    script({[&] {
        // One point on each side of the frame and two opposite corners are in 7, while columns 63
        // and 64 beside the left edge stay 0.
        struct Pixel {
            int x, y, attribute;
        } pixels[] = {{65, 200, 7}, {639, 200, 7}, {300, 47, 7}, {300, 446, 7}, {65, 47, 7}, {639, 446, 7},
                      {63, 200, 0}, {64, 200, 0}};
        for (const Pixel& p : pixels) EXPECT_EQ(vga().pixel(p.x, p.y), p.attribute) << p.x << "," << p.y;
    }});
    run();
    EXPECT_EQ(step, 1u);
}

TEST_F(ProgramTest, TimedRedrawsAndRebuilds) {
    struct Case {
        // The redraws seen here fall at 12:02:30, 12:05, 12:07:30, 12:10, 12:12:30 and 12:15. A
        // run of 20 seconds from 12:04:50 passes 12:05:00 and gets one, while 12:03:20 to 12:03:40
        // passes none. At the full hour the map is built anew instead, without a counted redraw.
        int hour, minute;
        double second, seconds;   // start and length of the run
        // The build at the start is included, so 1 means that none was added and 2 that the hour
        // brought another.
        int builds, redraws;
    } cases[] = {
        {12, 4, 50, 20, 1, 1},   {12, 2, 20, 20, 1, 1},  {12, 7, 20, 20, 1, 1},  {12, 9, 55, 10, 1, 1},
        {12, 12, 29, 3, 1, 1},   {12, 3, 20, 20, 1, 0},  {12, 1, 0, 50, 1, 0},   {12, 6, 0, 50, 1, 0},
        {12, 59, 50, 20, 2, 0},  {12, 0, 0, 3, 2, 0},    {23, 59, 59.9, 3, 2, 0},
        // Started within second 1 of minute 15: one redraw, not one a poll.
        {12, 15, 1.5, 3, 1, 1},
    };
    for (const Case& c : cases) {
        headless.setClock(1994, 6, 21, c.hour, c.minute, c.second);
        // With an empty script the window closes the first time input runs dry, so the allowance
        // is the length of the whole run.
        headless.setIdleAllowance(c.seconds);
        console.graphicsModes = 0;
        mouse.resets = 0;
        script({});
        run();
        std::string at = std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second);
        EXPECT_EQ(console.graphicsModes, c.builds) << at;
        EXPECT_EQ(mouse.resets - 1, c.redraws) << at << " (the quit resets once)";
    }
}

TEST_F(ProgramTest, PanelClockTicksOnEverySecond) {
    // Starting on a half second keeps the checks away from the tick. The steps come at about 8.5
    // and 9.5 seconds, where the panel has to show 08 and 09.
    headless.setClock(1994, 6, 21, 19, 4, 7.5);
    script({[&] { EXPECT_EQ(cells(21, 1, 8), "07:04:08"); },
            [&] {
                EXPECT_EQ(cells(21, 1, 8), "07:04:09");
                EXPECT_EQ(cells(24, 1, 8), "00:04:09");
            }});
    run();
    EXPECT_EQ(step, 2u);
}

TEST_F(ProgramTest, BrightnessStaysWithinItsLimits) {
    struct Case {
        // The levels run from 1 to 15. A key pressed at either end has to leave both the palette
        // and the saved value as they were, and one pressed in the middle moves the level by one.
        int start;
        char scan;
        int saved;
    } cases[] = {{15, scan::Up, 15}, {1, scan::Down, 1}, {8, scan::Up, 9}, {8, scan::Down, 7}};
    for (const Case& c : cases) {
        PresentSettings s = cleveland();
        s.brightness = std::int16_t(c.start);
        writeSettings(s);
        std::uint32_t before = 0;
        script({[&] {
                    // Taken before the key goes in, since the next step can judge the change by
                    // comparison alone.
                    before = vga().palette(9);
                    headless.pressExtended(c.scan);
                },
                [&] {
                    if (c.saved == c.start) EXPECT_EQ(vga().palette(9), before);
                    else EXPECT_NE(vga().palette(9), before);
                }});
        run();
        EXPECT_EQ(savedSettings().brightness, c.saved) << c.start;
    }
}

// Of the keys in "1tAc33", the 1 names the map shown at the start and the second 3 the map just
// built. That leaves two builds, the first one and the one for map 3. Letters are taken in either
// case.
TEST_F(ProgramTest, OptionKeysReachTheFileAtTheNextSave) {
    // A key naming the map already shown builds nothing.
    script({[&] { headless.typeText("1tAc33"); },
            [&] {
                EXPECT_TRUE(liveMap());
                EXPECT_EQ(cells(27, 1, 8), "national");
                EXPECT_EQ(console.graphicsModes, 2) << "a new map is a new build, and only that";
            }});
    // The script has no quit key, so the save comes from the quit path that the closed window
    // starts.
    run();
    PresentSettings s = savedSettings();
    EXPECT_EQ(s.showZoneLines, 1);
    EXPECT_EQ(s.showAnalemma, 1);
    EXPECT_EQ(s.showCities, 1);
    EXPECT_EQ(s.mapNumber, 3);
}

TEST_F(ProgramTest, ElevationChartOnlyFromMapOne) {
    for (int map : {2, 3}) {
        PresentSettings s = cleveland();
        s.mapNumber = std::int16_t(map);
        writeSettings(s);
        script({[&] { headless.typeText("E"); }, [&] { EXPECT_TRUE(liveMap()) << map; }});
        EXPECT_EQ(run(), Program::None) << map;
        EXPECT_EQ(step, 2u);
    }
    writeSettings(cleveland());
    script({[&] { headless.typeText("e"); }});
    // The run ends by itself here and names the program to start next. On maps 2 and 3 the same
    // key changes nothing, and the run goes on until the window closes.
    EXPECT_EQ(run(), Program::TINTCARD);
    EXPECT_EQ(savedSettings().returnTarget, ReturnTarget::None);
    EXPECT_EQ(pc().console.mode(), DisplayMode::Vga640) << "the chart draws on the map's screen";
}

TEST_F(ProgramTest, ElevationChartRoundTripReturnsToTheLiveMap) {
    bool back = false;
    script({[&] { headless.typeText("E"); },
            [&] {
                EXPECT_EQ(headless.textRow(25).substr(22, 34), "ELEVATION MAP (#1) COLOR KEY CHART");
                headless.typeText("x");
            },
            [&] {
                EXPECT_TRUE(liveMap());
                // Two graphics modes for the whole round trip: the first map and the map after the
                // chart. The chart sets none of its own.
                EXPECT_EQ(console.graphicsModes, 2);
                back = true;
            }});
    // launch is used instead of run because it follows the hand-over to the chart and back again,
    // where run would stop at the first one.
    EXPECT_EQ(launch(machine, Program::TLV35), 0);
    EXPECT_TRUE(back);
}

TEST_F(ProgramTest, OptionsPanelUntilTheNextRedraw) {
    script({[&] { headless.typeText("m"); },
            [&] {
                EXPECT_EQ(cells(18, 10, 21), "      MAP OPTION KEYS");
                EXPECT_EQ(cells(21, 10, 22), "1 - Map #1 (elevation)");
                EXPECT_EQ(cells(24, 39, 24), "To change local position");
                // This pixel in 15 serves as the sign that the options panel is up. The last step
                // expects another value there after the second M.
                EXPECT_EQ(vga().pixel(66, 300), 15);
                EXPECT_EQ(cells(21, 1, 3), "12:") << "the clock keeps ticking";
                headless.pressExtended(scan::Up);
            },
            [&] {
                // A key works as usual and leaves the panel up.
                EXPECT_EQ(vga().pixel(66, 300), 15);
                EXPECT_EQ(cells(18, 10, 21), "      MAP OPTION KEYS");
                headless.typeText("M");
            },
            [&] { EXPECT_NE(vga().pixel(66, 300), 15); }});
    run();
    EXPECT_EQ(step, 4u);
    // One level more proves that the Up key was acted on while the panel covered the map.
    EXPECT_EQ(savedSettings().brightness, cleveland().brightness + 1);
}

TEST_F(ProgramTest, WithoutADriverLShowsTheNoticeAndRedraws) {
    // The wait is measured as elapsed time, so midnight inside it ends it
    // like any other second.
    for (double second : {10.0, 58.6}) {
        // The second pass starts at 23:59:58.6. The key goes in one second later at 23:59:59.6, so
        // midnight falls 0.4 seconds into the notice.
        int minute = second < 30 ? 1 : 59, hour = second < 30 ? 12 : 23;
        headless.setClock(1994, 6, 21, hour, minute, second);
        ImageBlock plain;
        int beeps = 0;
        script({[&] {
                    // The map under the notice is kept for comparison, so that later steps can
                    // tell the notice from the map drawn again.
                    plain = noticeArea();
                    beeps = headless.beeps();
                    headless.typeText("L");
                },
                [&] {
                    EXPECT_EQ(cells(10, 35, 18), "  MOUSE REQUIRED -");
                    EXPECT_EQ(cells(11, 35, 19), "DRIVER NOT DETECTED");
                    EXPECT_NE(noticeArea().pixels, plain.pixels);
                    EXPECT_EQ(headless.beeps(), beeps + 1);
                },
                [&] { EXPECT_NE(noticeArea().pixels, plain.pixels) << "still up after 2 s, " << hour; },
                [&] { EXPECT_EQ(noticeArea().pixels, plain.pixels) << "map drawn again after 2.5 s, " << hour; }});
        run();
        EXPECT_EQ(step, 4u) << hour;
        EXPECT_EQ(savedSettings().mouseReadout, 0);
    }
}

TEST_F(ProgramTest, NoDriverForcesTheReadoutOffInTheFile) {
    PresentSettings s = cleveland();
    s.mouseReadout = 1;
    writeSettings(s);
    // With no steps the program starts, idles for a second and quits. The forced change must
    // therefore be enough by itself to make the quit save the settings.
    script({});
    run();
    EXPECT_EQ(savedSettings().mouseReadout, 0);
}

class MouseProgramTest : public ProgramTest {
protected:
    // Runs after the base constructor, which has taken the mouse away and written settings with
    // the readout off, and overrides both before the program starts.
    MouseProgramTest() {
        headless.setMousePresent(true);
        PresentSettings s = cleveland();
        s.mouseReadout = 1;
        writeSettings(s);
    }
};

TEST_F(MouseProgramTest, ReadoutShowsPositionUnderTheCursor) {
    // The search goes by the exact name, and the entry has to be in the table, because the
    // iterator found is used at once.
    const CityTableEntry& london =
        *std::find_if(cityTable.begin(), cityTable.end(),
                      [](const CityTableEntry& e) { return std::string(e.name) == "London, England"; });
    script({[&] { headless.moveMouse(300, 200, 0); },
            [&] {
                EXPECT_EQ(cells(27, 67, 6), " Lat: ");
                EXPECT_EQ(cells(28, 67, 6), " Lon: ");
                // 0.875 degrees is 52.5 minutes. The text compared stops after the first digit of
                // the minutes, so it does not matter which way the half is rounded.
                EXPECT_EQ(cells(28, 73, 6), "+106 5");   // 106.875 W at 17:00 UT
                EXPECT_EQ(pc().console.coloursAt(27, 68).first, 8);
                // Over London's centre its name shows top right.
                int x = london.column - 518;
                // City columns belong to the unshifted map. At 17:00 UT the shown map is split at
                // column 518, so that is subtracted, and a result left of the frame's inside is
                // moved right by the map's full width of 576.
                if (x < 66) x += 576;
                headless.moveMouse(x, london.row, 0);
            },
            [&] {
                // Column 73 holds the sign and is left out, as a cursor this close to Greenwich
                // may read on either side of it.
                EXPECT_EQ(cells(28, 74, 3), "  0") << "near Greenwich";
                // The name is compared with its trailing blanks over the full 19 columns, so
                // nothing of a longer name shown before may remain.
                EXPECT_EQ(cells(4, 62, 19), "London, England    ");
                headless.moveMouse(400, 440, 0);   // southern ocean: no city
            },
            [&] { EXPECT_EQ(cells(4, 62, 19), std::string(19, ' ')); }});
    run();
    EXPECT_EQ(step, 4u);
}

TEST_F(MouseProgramTest, RelocationAnsweredNoKeepsThePosition) {
    // The whole content is kept and compared inside the last step, while the program is still
    // running, so the quit plays no part in the result.
    std::string before = readFile("TLV35.DAT");
    // The 3 at this position brings up the question. The next step sends 0 before it answers, so
    // the map comes back with nothing held down.
    script({[&] { headless.moveMouse(300, 200, 3); },
            [&] {
                EXPECT_EQ(cells(10, 22, 38), "DO YOU REALLY WANT TO CHANGE LAT/LONG?");
                EXPECT_EQ(cells(12, 31, 17), "Old Lat:   +41,30");
                EXPECT_EQ(cells(22, 35, 8), "Y or N ?");
                headless.moveMouse(300, 200, 0);
                // The q comes first to show that it is ignored: the question has to remain open
                // for the n that follows.
                headless.typeText("qn");   // other keys are ignored
            },
            [&] {
                EXPECT_TRUE(liveMap());
                EXPECT_EQ(readFile("TLV35.DAT"), before) << "nothing saved";
                EXPECT_EQ(cells(14, 1, 7), " +41 30");
            }});
    run();
    EXPECT_EQ(step, 3u);
}

TEST_F(MouseProgramTest, RelocationAnsweredYesMovesFindsTheZoneAndSaves) {
    script({[&] { headless.moveMouse(300, 200, 3); },
            [&] {
                headless.moveMouse(300, 200, 0);
                headless.typeText("y");
            },
            [&] {
                EXPECT_TRUE(liveMap());
                // The file is read while the program is still running, so this save belongs to the
                // answer and not to the quit.
                PresentSettings s = savedSettings();
                EXPECT_NEAR(s.longitude, 106.875f, 1e-3);
                EXPECT_EQ(s.lonDegrees, 106);
                // 0.875 * 60 = 52.5 minutes, rounded up to 53.
                EXPECT_EQ(s.lonMinutes, 53);
                EXPECT_GT(s.latitude, 25);
                EXPECT_LT(s.latitude, 45);
                // The degrees are the whole part of the decimal value. For a northern latitude, as
                // here, floor gives just that.
                EXPECT_EQ(s.latDegrees, std::floor(s.latitude));
                EXPECT_EQ(s.timeZone, 7) << "mountain time";
                EXPECT_EQ(cells(16, 1, 7), "+106 53");
            }});
    run();
    EXPECT_EQ(step, 3u);
}

TEST_F(ProgramTest, QuitDeletesNoFileItDidNotMake) {
    // The map keeps its planes in memory, so files named like the
    // temporary planes of "DEL TEMPMAP.*", "DEL VVTERM.*" and "DEL TEMP.DUM"
    // are the user's, and stay.
    const char* kept[] = {"TEMPMAP.BLU", "TEMPMAP.GRN", "TEMPMAP.RED", "TEMPMAP.INT", "TEMPMAP.TXT",
                          "TEMPMAP",     "VVTERM.BLU",  "VVTERM.GRN",  "VVTERM.RED",  "VVTERM.INT",
                          "VVTERM.X",    "TEMP.DUM",    "TEMPMAPS.BLU", "XTEMPMAP.BLU", "VVTERM2.INT",
                          "TEMP.DAT",    "TEMPMAP.BLU.OLD", "tempmap.blu", "MAP1.TMP"};
    for (const char* name : kept) writeFile(name, "keep");
    auto listing = [] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename());
        // A directory is read in no fixed order, so the names are sorted before two listings are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    auto before = listing();
    script({[&] {
                EXPECT_EQ(listing(), before) << "the map writes no files while it runs";
                headless.typeText(std::string(1, key::Escape));
            },
            [&] { headless.typeText("q"); },
            [&] {
                EXPECT_EQ(cells(23, 31, 21), "PRESS ANY KEY TO EXIT");
                headless.typeText(" ");
            }});
    EXPECT_EQ(run(), Program::None);
    EXPECT_EQ(step, 3u);
    for (const char* name : kept) EXPECT_EQ(readFile(name), "keep") << name;
    EXPECT_EQ(pc().console.mode(), DisplayMode::Text25);
    EXPECT_EQ(pc().console.foreground(), 7);
    EXPECT_EQ(pc().console.background(), 0);
    // These cells held the start of the exit prompt a moment before.
    EXPECT_EQ(cells(23, 31, 5), "     ") << "screen cleared";
}

// A quit saves only what changed since the start: with nothing changed it
// writes nothing, so a directory the user may not write quits cleanly.
TEST_F(ProgramTest, QuitWithNothingChangedWritesNothing) {
    writeFile("HLITEV35.DAT", "0\r\n");
    const struct {
        const char* what;
        const char* keys;   // on the live map
        const char* ends;   // how the run ends
    } cases[] = {
        {"nothing changed", "", "quit"},
        {"analemma on", "A", "stopped: TLV35.DAT: the settings could not be saved: a new file cannot be written "
                             "(Permission denied)"},
    };
    for (const auto& c : cases) {
        const std::string settingsBefore = readFile("TLV35.DAT");
        // The run can end by returning or by a FatalStop, so its outcome comes back as text and
        // both are compared in the same way. An empty optional means there is no unprivileged user
        // to run as.
        const std::optional<std::string> ended = testing::inReadOnlyDirectory([&] {
            script({[&] { headless.typeText(c.keys); },
                    [&] { headless.typeText(std::string(1, key::Escape)); },
                    [&] { headless.typeText("q"); },
                    [&] { headless.typeText(" "); }});
            try {
                return std::string(run() == Program::None ? "quit" : "went on");
            } catch (const FatalStop& stop) {
                const std::string message = stop.what();
                // The message is cut at its first semicolon, so the wording after it is not part
                // of the comparison. Without a semicolon the whole message is kept.
                return "stopped: " + message.substr(0, message.find(';'));
            }
        });
        // Skipping leaves the whole test, so the check in a writable directory below is passed
        // over too.
        if (!ended) GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(*ended, c.ends) << c.what;
        // Holds for the failed save as well: the old file must be intact after the stop.
        EXPECT_EQ(readFile("TLV35.DAT"), settingsBefore) << c.what;
    }
    // Where it may write, a change is saved at the quit.
    script({[&] { headless.typeText("A"); }, [&] { headless.typeText(std::string(1, key::Escape)); },
            [&] { headless.typeText("q"); }, [&] { headless.typeText(" "); }});
    EXPECT_EQ(run(), Program::None);
    EXPECT_EQ(savedSettings().showAnalemma, 1);
}

TEST_F(ProgramTest, ClosedWindowRunsTheQuitPathWithoutAKey) {
    script({[&] { headless.typeText("A"); }});
    // The exception for the closed window must not get out of the run. It ends like an ordinary
    // quit, with the settings saved and the screen back in text mode.
    EXPECT_EQ(run(), Program::None);
    EXPECT_EQ(savedSettings().showAnalemma, 1);
    EXPECT_EQ(pc().console.mode(), DisplayMode::Text25);
}

}  // namespace
}  // namespace tellura::vgamap

namespace tellura::vgamap {
namespace {

TEST_F(ProgramTest, ObserverMarkerBlinksWithTheSeconds) {
    // Cleveland at 17:01 UT: shift 183, split 518.
    int column = shiftedColumnOfLongitude(81.7f, 518), row = rowOfLatitude(41.5f);
    std::vector<int> seen;
    // Looks at three neighbouring pixels, which must agree: the marker is larger than one dot and
    // changes as a whole.
    auto look = [&] {
        seen.push_back(vga().pixel(column, row));
        EXPECT_EQ(vga().pixel(column - 1, row), seen.back());
        EXPECT_EQ(vga().pixel(column, row + 1), seen.back());
    };
    script({look, look, look});
    run();
    ASSERT_EQ(seen.size(), 3u);
    // Which phase comes first depends on the second in which the run starts. Three looks a second
    // apart include both phases, and sorting puts the dark one first and the lit one last.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 8);
}

TEST_F(ProgramTest, ZoneMapShowsTheMapAtMiddleBrightnessAndKeepsTheSetting) {
    PresentSettings s = cleveland();
    s.brightness = 13;
    writeSettings(s);
    script({[&] { headless.typeText(std::string(1, key::Escape) + "cz"); },
            [&] { headless.typeText("map\r"); },
            [&] {
                EXPECT_EQ(pc().console.mode(), DisplayMode::Vga640);
                // Level 8 is the middle of the range from 1 to 15. The setting is 13, so the zone
                // map must not take its brightness from there.
                EXPECT_EQ(vga().palette(1), 24u * 65536u) << "map 1 night sea at level 8";
                int dotted = 0;
                for (int y = 47; y <= 446; ++y)
                    for (int x = 63; x <= 639; ++x) dotted += vga().pixel(x, y) == 7;
                EXPECT_GT(dotted, 500) << "zone boundaries";
                headless.typeText("x");
            },
            [&] {
                EXPECT_EQ(pc().console.mode(), DisplayMode::Text25);
                // The zone has to be answered before the change menu comes back.
                headless.typeText("5\r");
            },
            [&] { EXPECT_EQ(cells(1, 31, 22), "C H A N G E    M E N U"); }});
    run();
    EXPECT_EQ(step, 5u);
    // The middle brightness was for showing the zone map and must not reach the file.
    EXPECT_EQ(savedSettings().brightness, 13);
}

TEST_F(MouseProgramTest, LTurnsTheReadoutOffAndResetsTheDriver) {
    int resets = 0;
    script({[&] {
                // Resets made during the start-up are noted first and so left out. The comparison
                // comes in the next step, before the quit adds its own.
                resets = mouse.resets;
                headless.typeText("l");
            },
            [&] { EXPECT_GT(mouse.resets, resets); }});
    run();
    EXPECT_EQ(savedSettings().mouseReadout, 0);
}

}  // namespace
}  // namespace tellura::vgamap

namespace tellura::vgamap {
namespace {

TEST_F(ProgramTest, HelpRoundTripsResumeTheMenuItCameFrom) {
    struct Case {
        // The second string below is split after \x1b because a hex escape takes in as many hex
        // digits as follow, and c is one. An h is not, so the first string needs no split.
        const char* keys;   // from the live map to the help
        int column;
        const char* title;
    } cases[] = {
        {"\x1bh", 33, "M A I N   M E N U"},
        {"\x1b" "ch", 31, "C H A N G E    M E N U"},
    };
    for (const Case& c : cases) {
        writeSettings(cleveland());
        bool back = false;
        script({[&] { headless.typeText(c.keys); },
                [&] {
                    // While the help is on the screen, the file already names the menu to go back
                    // to. The title's column tells the cases apart: 33 is the main menu, 31 the
                    // change menu.
                    EXPECT_EQ(savedSettings().returnTarget, c.column == 33 ? ReturnTarget::Main : ReturnTarget::Change);
                    headless.typeText("\x1b");   // leave the help pager
                },
                [&] {
                    EXPECT_EQ(cells(1, c.column, int(strlen(c.title))), c.title);
                    back = true;
                }});
        // launch carries the run from the map to the help and back, so the third step looks at a
        // map program that has been started again.
        EXPECT_EQ(launch(machine, Program::TLV35), 0);
        EXPECT_TRUE(back) << c.title;
        EXPECT_EQ(savedSettings().returnTarget, ReturnTarget::None) << "the menu's entry clears it";
    }
}

}  // namespace
}  // namespace tellura::vgamap

namespace tellura::vgamap {
namespace {

// All the keys are typed in one step and wait in the queue, so each screen takes its share: ESC
// for the main menu, c for the change menu, then the position entry and its two lines.
TEST_F(ProgramTest, NewPositionFromTheChangeMenuFindsItsZone) {
    // Tokyo, typed on the position entry; the finder runs before the save.
    script({[&] { headless.typeText(std::string("\x1b") + "clp" + "35,41\r" + "-139,-42\r" + "c"); },
            [&] { EXPECT_EQ(cells(1, 31, 22), "C H A N G E    M E N U"); }});
    run();
    EXPECT_EQ(step, 2u);
    PresentSettings s = savedSettings();
    // 35 degrees and 41 minutes are 35 + 41/60 = 35.683. In the longitude both parts carry the
    // minus: -(139 + 42/60) = -139.7.
    EXPECT_NEAR(s.latitude, 35.683f, 1e-3);
    EXPECT_NEAR(s.longitude, -139.7f, 1e-3);
    // Nine hours east of Greenwich, counted westward: 24 - 9 = 15.
    EXPECT_EQ(s.timeZone, 15);
}

}  // namespace
}  // namespace tellura::vgamap

namespace tellura::vgamap {
namespace {

TEST_F(ProgramTest, ZoneLinesOffKeepTheHourLabels) {
    auto greys = [&] {
        int n = 0;
        // The bounds lie just inside the frame, whose own pixels are in 7 and would otherwise be
        // counted. Masking with 7 drops the top bit of the attribute, so 15 counts the same as 7.
        for (int y = 48; y <= 445; ++y)
            for (int x = 66; x <= 638; ++x) n += (vga().pixel(x, y) & 7) == 7;
        return n;
    };
    // The labels travel with the map as pixels, above its top row.
    auto labelPixels = [&] {
        int n = 0;
        // Row 47 is the top line of the frame, so this strip of 13 rows lies wholly above it.
        for (int y = 34; y < 47; ++y)
            for (int x = 63; x <= 638; ++x) n += vga().pixel(x, y) == 15;
        return n;
    };
    int off = 0, on = 0;
    script({[&] {
                off = greys();
                EXPECT_GT(labelPixels(), 300) << "zone hour labels drawn";
                headless.typeText("T");
            },
            [&] {
                on = greys();
                EXPECT_GT(labelPixels(), 300);
            }});
    run();
    // The two counts are compared with each other, so grey pixels present with the lines off
    // cancel out.
    EXPECT_GT(on, off + 500) << "boundaries, equator and date line";
}

TEST_F(MouseProgramTest, CursorStaysOnTheMapRows) {
    script({[&] { headless.moveMouse(0, 0, 0); },
            [&] {
                // The mouse was sent to the corner at row 0 but is held at row 48, the first row
                // inside the frame. Nine cells end at the first digit of the latitude, so +7
                // stands for seventy-odd degrees.
                EXPECT_EQ(cells(27, 67, 9), " Lat:  +7") << "row 48, just below 80 N";
                headless.moveMouse(639, 479, 0);
            },
            [&] { EXPECT_EQ(cells(27, 67, 9), " Lat:  -6") << "row 445, just above 70 S"; }});
    run();
    EXPECT_EQ(step, 3u);
}

}  // namespace
}  // namespace tellura::vgamap
