// Filling the per-user directory from the installed data.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "apps/cli/workdir.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;

// ".NAME.new-PID"
std::string copyName(const std::string& name, const std::string& pid) {
    std::string out(1, '.');
    return out.append(name).append(".new-").append(pid);
}

// A process id no process has: a child that has ended and been waited for.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A first start killed while it copied left ".NAME.new-PID"; the next start
// removes exactly those of processes that are gone.
TEST(SeedDirectory, SweepsCopiesOfKilledStarts) {
    testing::ScratchDir data, user;
    data.write("GAZ35.DAT", "gazetteer");
    data.write("TLV35.DAT", "settings");
    const std::string dead = std::to_string(endedProcess());
    const char* const removed[] = {"GAZ35.DAT", "TLV35.DAT"};
    for (const char* name : removed) user.write(copyName(name, dead), "half");
    const std::string kept[] = {
        copyName("GAZ35.DAT", "1"),            // a process that is running
        copyName("GAZ35.DAT", dead + "x"),     // not a process id
        copyName("GAZ35.DAT", ""),             // none at all
        copyName("OTHER.DAT", dead),           // not a file of the installation
        copyName("GAZ35.DAT", dead).substr(1), // not hidden: the user's
    };
    for (const std::string& name : kept) user.write(name, "mine");
    std::string error;
    ASSERT_TRUE(cli::seedDirectory(user.path(), data.path(), error)) << error;
    for (const char* name : removed) EXPECT_FALSE(fs::exists(user / copyName(name, dead))) << name;
    for (const std::string& name : kept) EXPECT_EQ(user.read(name), "mine") << name;
    EXPECT_EQ(user.read("GAZ35.DAT"), "gazetteer");
    EXPECT_EQ(user.read("TLV35.DAT"), "settings");
}

}  // namespace
}  // namespace tellura
