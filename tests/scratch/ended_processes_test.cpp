// The fuzz targets' scratch folders, left by children that were killed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/ended_processes.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;

// A process id no process has: a child that has ended and been waited for.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(EndedProcesses, OnlyTheFoldersOfProcessesThatAreGoneAreRemoved) {
    testing::ScratchDir scratch;
    const std::string dead = std::to_string(endedProcess()), self = std::to_string(::getpid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"tellura-fuzz-" + dead + "-a1B2c3", true},
        {"tellura-fuzz-" + dead + "-", true},
        {"tellura-fuzz-" + self + "-a1B2c3", false},   // this process runs
        {"tellura-fuzz-1-a1B2c3", false},              // so does process 1
        {"tellura-fuzz-" + dead, false},               // no dash after the id
        {"tellura-fuzz--" + dead + "-a", false},       // no id
        {"tellura-fuzz-" + dead + "x-a", false},
        {"tellura-fuzz-1234567890-a", false},          // longer than any id
        {"tellura-fuzzy-" + dead + "-a", false},
        {"other-" + dead + "-a", false},
    };
    for (const auto& c : cases) {
        fs::create_directories(scratch.path() / c.name / "inner");
        testing::writeFile(scratch.path() / c.name / "inner" / "TLV35.DAT", "copy");
    }
    testing::removeFoldersOfEndedProcesses(scratch.path(), "tellura-fuzz-");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(scratch.path() / c.name), !c.removed) << c.name;
}

}  // namespace
}  // namespace tellura
