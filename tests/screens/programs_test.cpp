// The text screens inside the real programs, driven by the scripted runner
// on a copy of the installation's data: Main menu, a Change-menu change
// that is saved and shown again, and the quit through the exit screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixture.h"

namespace tellura::testing {
namespace {

class ProgramTest : public ScreenTest {
protected:
    ProgramTest() { copyInstallation(); }
    // Runs the program under the script; the runner's exit status.
    static int script(const char* program, const std::string& commands) {
        writeFile("keys.txt", commands);
        const std::string command = std::string("\"") + TELLURA_SCRIPT +
                                    "\" --clock 1994-06-21T12:00:00 --timeout 120 " + program +
                                    " keys.txt > runner.txt 2>&1";
        return std::system(command.c_str());
    }
    static PresentSettings saved(Edition edition) {
        PresentSettings s;
        HighlightedLocations places;
        loadPresentSettings(edition, s, places);
        return s;
    }
};

TEST_F(ProgramTest, Tlv35MenusSaveAndQuit) {
    const PresentSettings before = saved(Edition::VGA);
    const std::string commands =
        "key ESC\n"
        "expect 1 33 M A I N   M E N U\n"
        "expect 22 27 ENTER  P, C, A, S, Q, or H:\n"
        "type c\n"
        "expect 1 31 C H A N G E    M E N U\n"
        "type s\n"
        "expect 1 31 C H A N G E    M E N U\n"
        + std::string(before.daylightSaving == 1 ? "expect 11 48 STANDARD\n" : "expect 11 48 DAYLIGHT SAVINGS\n") +
        "type z\n"
        "line 7 PM\n"
        "expect 10 47  7 \n"
        "type q\n"
        "expect 2 28 T E L L U R A    3.5\n"
        "expect 23 31 PRESS ANY KEY TO EXIT\n"
        "type x\n";
    EXPECT_EQ(script("TLV35", commands), 0) << fileText("runner.txt");
    const PresentSettings after = saved(Edition::VGA);
    EXPECT_EQ(after.daylightSaving, before.daylightSaving == 1 ? 0 : 1);
    EXPECT_EQ(after.timeZone, 7);
    EXPECT_EQ(after.returnTarget, ReturnTarget::None);
}

TEST_F(ProgramTest, Tlc35MenusSaveAndQuitWithoutSaving) {
    const std::string commands =
        "key ESC\n"
        "expect 1 33 M A I N   M E N U\n"
        "expect 23 27 ENTER  P, C, A, S, Q, or H:\n"
        "type C\n"
        "expect 23 20 ENTER  D, T, L, Z, S, I, P, Q, H, or SPACE\n"
        "type s\n"
        "line d\n"
        "expect 11 48 DAYLIGHT SAVINGS\n"
        "type q\n"
        "expect 23 31 PRESS ANY KEY TO EXIT\n"
        "type x\n";
    EXPECT_EQ(script("TLC35", commands), 0) << fileText("runner.txt");
    EXPECT_EQ(saved(Edition::CGA).daylightSaving, 1);   // saved by the Change menu

    // A place added and left through the gazetteer stays in memory; Q does
    // not write it.
    std::filesystem::remove("HLITEC35.DAT");
    writeFile("HLITEC35.DAT", "0\r\n");
    const std::string addThenQuit =
        "key ESC\n"
        "type c\n"
        "type i\n"
        "type a\n"
        "type n\n"
        "line 10,0\n"
        "line 20,0\n"
        "type c\n"
        "line HOME\n"
        "expect 5 60 HOME\n"
        "type a\n"
        "type y\n"
        "key ESC\n"
        "expect 1 31 C H A N G E    M E N U\n"
        "type q\n"
        "expect 23 31 PRESS ANY KEY TO EXIT\n"
        "type x\n";
    EXPECT_EQ(script("TLC35", addThenQuit), 0) << fileText("runner.txt");
    EXPECT_EQ(fileText("HLITEC35.DAT"), "0\r\n");
}

}  // namespace
}  // namespace tellura::testing
