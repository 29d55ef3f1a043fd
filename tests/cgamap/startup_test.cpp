#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cgamap/tlc35.h"
#include "cga_fixture.h"
#include "cgamap/geometry.h"
#include "core/stop.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::countColour;
using testing::expectGlyphs;
using testing::ScratchDirectory;
using testing::writeMapFile;

std::string fileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// TLC35 in a scratch directory with its settings, no places and a blank map.
struct Tlc35Run {
    ScratchDirectory directory;
    HeadlessPc headless;
    Tlc35Run() {
        directory.write("TLC35.DAT", "5,41.5,81.7,41,30,81,42,0,0\r\n");
        directory.write("HLITEC35.DAT", "0\r\n");
        writeMapFile("MAPC35.DAT", [](int, int) { return 0; });
        headless.setClock(1994, 6, 21, 12, 0, 10);
        headless.setIdleAllowance(3);
    }
    Program run() { return runTlc35(headless.pc()); }
    CgaScreen& cga() { return headless.pc().cga; }
    TextConsole& console() { return headless.pc().console; }
};

TEST(Tlc35Flow, OpensOnTheLiveMap) {
    Tlc35Run tlc;
    EXPECT_EQ(tlc.run(), Program::None);   // the window closes while the map ticks
    EXPECT_EQ(tlc.console().mode(), DisplayMode::Cga320);
    expectGlyphs(tlc.cga(), 8, 27, "TIME", 2);
    expectGlyphs(tlc.cga(), 0, 90, "+{1}41\x01" "30\x02", 3);
    EXPECT_EQ(tlc.cga().pixel(30, 100), 2);   // the frame
}

TEST(Tlc35Flow, EscapeShowsTheMainMenuAndPRebuildsFromANewMapFile) {
    Tlc35Run tlc;
    tlc.headless.typeText("\x1b");
    int starved = 0;
    tlc.headless.onStarved = [&] {
        if (starved++ > 0) throw WindowClosed();
        // On the Main menu: a different picture, then P.
        EXPECT_NE(tlc.headless.textRow(1).find("M A I N   M E N U"), std::string::npos);
        writeMapFile("MAPC35.DAT", [](int x, int y) { return y == 150 && x >= 31 ? 2 : 0; });
        tlc.headless.typeText("p");
    };
    tlc.run();
    EXPECT_EQ(starved, 2);
    EXPECT_EQ(tlc.console().mode(), DisplayMode::Cga320);
    // The new picture's line, but where the terminator crossed it (the XOR
    // that takes the terminator out takes those pixels too).
    EXPECT_GE(countColour(tlc.cga(), 2, 31, 150, 318, 150), 318 - 31 + 1 - 4);
}

// The map takes one key a second; a key typed right after Escape stays in
// the keyboard queue for the Main menu.
TEST(Tlc35Flow, KeyTypedAfterEscapeReachesTheMainMenu) {
    Tlc35Run tlc;
    tlc.headless.setIdleAllowance(2.52);   // starved between two clock seconds
    int starved = 0;
    bool almanacShown = false;
    tlc.headless.onStarved = [&] {
        if (starved++ == 0) {
            tlc.headless.typeText("\x1b" "a");   // mid-second, while the map waits
            return;
        }
        for (int row = 1; row <= 25; ++row)
            if (tlc.headless.textRow(row).find("day of") != std::string::npos) almanacShown = true;
        throw WindowClosed();
    };
    tlc.run();
    EXPECT_TRUE(almanacShown);
}

TEST(Tlc35Flow, QuitShowsTheExitScreenWaitsAndEndsInTextWithoutSaving) {
    Tlc35Run tlc;
    const std::string settingsBefore = fileText("TLC35.DAT");
    tlc.headless.typeText("\x1bq");
    int starved = 0;
    tlc.headless.onStarved = [&] {
        if (starved++ > 0) throw WindowClosed();
        EXPECT_NE(tlc.headless.textRow(23).find("PRESS ANY KEY TO EXIT"), std::string::npos);
        tlc.headless.typeText("x");
    };
    EXPECT_EQ(tlc.run(), Program::None);
    EXPECT_EQ(starved, 1);
    EXPECT_EQ(tlc.console().mode(), DisplayMode::Text25);
    EXPECT_EQ(tlc.console().foreground(), 7);
    EXPECT_EQ(tlc.console().background(), 0);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(tlc.headless.textRow(row).find_first_not_of(' '), std::string::npos) << row;
    EXPECT_EQ(fileText("TLC35.DAT"), settingsBefore);
}

TEST(Tlc35Flow, ClosingTheWindowOnTheExitScreenEndsAtOnce) {
    Tlc35Run tlc;
    tlc.headless.typeText("\x1bq");
    EXPECT_EQ(tlc.run(), Program::None);
    EXPECT_NE(tlc.headless.textRow(23).find("PRESS ANY KEY TO EXIT"), std::string::npos);
}

TEST(Tlc35Flow, NewPositionRunsTheZoneFinderAndTheZonePromptShowsTheZoneMap) {
    Tlc35Run tlc;
    // Tokyo entered on the Change menu: the finder sets zone 15 and it is saved.
    tlc.headless.typeText("\x1b" "cl" "n" "35,41\r" "-139,46\r" "c");
    // Then the zone prompt: MAP shows the zone map until a key, then 7.
    tlc.headless.typeText("z" "MAP\r");
    int starved = 0;
    tlc.headless.onStarved = [&] {
        if (starved++ > 0) throw WindowClosed();
        EXPECT_NE(fileText("TLC35.DAT").find("15,35.68333"), std::string::npos) << fileText("TLC35.DAT");
        EXPECT_EQ(tlc.console().mode(), DisplayMode::Cga320);
        expectGlyphs(tlc.cga(), 100, 199, "PRESS{3}ANY{3}KEY", 3);
        tlc.headless.typeText("x" "7\r");
    };
    tlc.run();
    EXPECT_EQ(starved, 2);
    EXPECT_EQ(fileText("TLC35.DAT").substr(0, 2), "7,");
    EXPECT_EQ(tlc.console().mode(), DisplayMode::Text25);
}

// The scripted runner drives TLC35 over the installation's own files.
TEST(Tlc35Flow, ScriptedRunOverTheInstalledFiles) {
    ScratchDirectory directory;
    for (const char* name : {"TLC35.DAT", "HLITEC35.DAT", "MAPC35.DAT"}) directory.copyData(name);
    directory.write("run.script",
                    "wait 2\n"
                    "expect-pixel 30 100 2\n"      // the frame
                    "expect-pixel 319 18 2\n"
                    "expect-pixel 50 194 3\n"      // the Sun in the bottom strip
                    "key esc\n"
                    "wait 1\n"
                    "expect 1 33 M A I N   M E N U\n"
                    "type p\n"
                    "wait 1\n"
                    "expect-pixel 30 100 2\n");
    const std::string command = std::string(TELLURA_SCRIPT) + " --dir " + directory.path().string() +
                                " --clock 1994-06-21T21:30:10 --timeout 60 TLC35 " +
                                (directory.path() / "run.script").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(Tlc35Flow, MissingMapFileStopsWithAMessage) {
    Tlc35Run tlc;
    std::filesystem::remove("MAPC35.DAT");
    EXPECT_THROW(tlc.run(), FatalStop);
}

}  // namespace
}  // namespace tellura::cgamap
