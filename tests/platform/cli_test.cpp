// tellura-script as a command: options, exit statuses, a real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;

class ScriptCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // LEAFVIEW's help file: 10 pages of 18 records of 80 bytes.
        std::ofstream help(dir / "HELPV35.DAT", std::ios::binary);
        for (int record = 1; record <= 180; ++record) {
            std::string line = "page " + std::to_string((record - 1) / 18 + 1) + " line " + std::to_string(record);
            line.resize(80, ' ');
            help << line;
        }
    }

    // Runs tellura-script with the arguments and the script on standard
    // input; returns its exit status, its standard error in `errors`.
    int run(const std::string& args, const std::string& script) {
        const fs::path input = dir / "script.txt", err = dir / "stderr.txt";
        std::ofstream(input) << script;
        const std::string command =
            std::string(TELLURA_SCRIPT) + " " + args + " < " + input.string() + " 2> " + err.string();
        const int raw = std::system(command.c_str());
        std::ifstream e(err);
        std::stringstream all;
        all << e.rdbuf();
        errors = all.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    testing::ScratchDir scratch;
    const fs::path dir = scratch.path();
    std::string errors;
};

TEST_F(ScriptCommand, UsageErrorsAreStatusTwo) {
    const char* bad[] = {"", "NOSUCH", "--clock yesterday LEAFVIEW", "--frobnicate LEAFVIEW",
                         "--timeout 0 LEAFVIEW", "LEAFVIEW a b", "--dir /no/such/dir LEAFVIEW",
                         "--timeout nan LEAFVIEW", "--timeout inf LEAFVIEW", "--timeout 1e300 LEAFVIEW",
                         "LEAFVIEW /", "LEAFVIEW /dev/zero"};
    for (const char* args : bad) EXPECT_EQ(run(args, ""), 2) << args << ": " << errors;
    EXPECT_EQ(run("LEAFVIEW", "explode now\n"), 2);
    EXPECT_NE(errors.find("line 1"), std::string::npos) << errors;
}

TEST_F(ScriptCommand, LeafviewPagesUnderAScript) {
    const std::string args = "--dir " + dir.string() + " --clock 2024-01-01T10:00:00 --timeout 60 LEAFVIEW";
    EXPECT_EQ(run(args, "expect 1 28 HELP - page  1 of 10\nexpect 2 1 page 1 line 1\n"
                        "key PGDN\nexpect 2 1 page 2 line 19\nkey END\nexpect 1 28 HELP - page 10 of 10\n"),
              0)
        << errors;
    EXPECT_EQ(run(args, "key PGDN\nexpect 2 1 page 1 line 1\n"), 1);
    EXPECT_NE(errors.find("expected"), std::string::npos) << errors;
}

TEST_F(ScriptCommand, HandOverThatEndsIsStatusThree) {
    // Escape hands over to TLV35, which stops: its settings are missing.
    const std::string args = "--dir " + dir.string() + " --clock 2024-01-01T10:00:00 --timeout 60 LEAFVIEW";
    EXPECT_EQ(run(args, "key ESC\nkey x\n"), 3) << errors;
    EXPECT_NE(errors.find("line 2: key x"), std::string::npos) << errors;
    // The program's own stop message is on standard error too.
    EXPECT_NE(errors.find("TLV35.DAT"), std::string::npos) << errors;
}

TEST_F(ScriptCommand, ScriptFileAndRelativeDirectory) {
    const fs::path script = dir / "named.txt";
    std::ofstream(script) << "expect 1 28 HELP - page  1 of 10\n";
    EXPECT_EQ(run("--dir " + dir.string() + " --no-mouse LEAFVIEW " + script.string(), ""), 0) << errors;
    EXPECT_EQ(run("LEAFVIEW " + (dir / "missing.txt").string(), ""), 2);
}

TEST_F(ScriptCommand, TimeoutStopsARunThatTakesTooLong) {
    // Without --clock a wait takes real time.
    EXPECT_EQ(run("--dir " + dir.string() + " --timeout 0.5 LEAFVIEW", "wait 30\n"), 4);
    EXPECT_NE(errors.find("0.5 seconds"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tellura
