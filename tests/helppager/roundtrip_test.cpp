// LEAFVIEW as the user meets it: started by TLV35's H key, it hands back to
// TLV35, which resumes where help was asked for. Runs the real programs
// through the scripted runner on a copy of the installation's data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

class LeafviewRoundTrip : public testing::WorkDir {
protected:
    void SetUp() override {
        WorkDir::SetUp();
        copyInstallation();
    }
    // Runs LEAFVIEW with the keys of `script`; the screen afterwards.
    std::string screenAfter(const std::string& script) {
        writeFile("keys.txt", script + "wait 1\nscreen text after.txt\n");
        const std::string command = std::string("\"") + TELLURA_SCRIPT +
                                    "\" --clock 2024-02-01T09:00:00 --timeout 120 LEAFVIEW keys.txt";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readFile("after.txt");
    }
};

TEST_F(LeafviewRoundTrip, BackToWhereHelpWasAsked) {
    const struct {
        const char* target;
        const char* keys;
        const char* shown;   // text somewhere on TLV35's screen afterwards
    } cases[] = {
        {"MAIN", "key ESC\n", "M A I N   M E N U"},
        {"CHANGE", "key PGDN PGDN END\nkey ESC\n", "C H A N G E    M E N U"},
        {"NONE", "key PGDN\nkey ESC\n", "ESC for Main Menu"},
    };
    for (const auto& c : cases) {
        writeFile("TLV35.DAT",
                  std::string("5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"") + c.target + "\"\r\n");
        const std::string screen = screenAfter(c.keys);
        EXPECT_NE(screen.find(c.shown), std::string::npos) << c.target << ":\n" << screen;
    }
}

}  // namespace
}  // namespace tellura
