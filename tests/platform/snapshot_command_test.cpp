// tlv35 --snapshot as a command: under a memory limit, and with the
// longest name a file may have.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;

struct Ended {
    bool exited = false;
    int status = -1;
    std::string errors;
};

// Runs `args` in a child under an address-space limit of `megabytes`
// (0: none).
Ended runLimited(std::vector<std::string> args, rlim_t megabytes, const fs::path& errorsFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, 2) < 0) ::_exit(120);
        const rlimit limit{megabytes << 20, megabytes << 20};
        if (megabytes && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(121);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(122);
    }
    Ended ended;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return ended;
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    ended.errors = testing::readFile(errorsFile);
    return ended;
}

TEST(MemoryLimit, SnapshotSaysSoAndExitsOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    testing::ScratchDir scratch;
    scratch.copyInstallation();
    const fs::path picture = scratch.path() / "map.png", errors = scratch.path().parent_path() /
                                                                  (scratch.path().filename().string() + ".err");
    // From too little to start the program at all to enough for the
    // picture at scale 8 (a 5120 x 3840 frame): every run ends in the
    // picture or the message, and some in the message.
    int outOfMemory = 0, written = 0;
    for (rlim_t megabytes = 24; megabytes <= 160; megabytes += 8) {
        fs::remove(picture);
        const Ended ended = runLimited({TELLURA_TLV35, "--dir", scratch.path().string(), "--snapshot",
                                        picture.string(), "--scale", "8", "--at", "2000-01-01T12:00:00"},
                                       megabytes, errors);
        const std::string where = std::to_string(megabytes) + " MB: " + ended.errors;
        ASSERT_TRUE(ended.exited) << where << "ended by signal " << -ended.status;
        if (ended.status == 127 && ended.errors.find("error while loading shared libraries") != std::string::npos)
            continue;   // the loader could not map the program: it never ran
        if (ended.status == 0) {
            ++written;
            EXPECT_TRUE(fs::exists(picture)) << where;
            continue;
        }
        ASSERT_EQ(ended.status, 1) << where;
        ++outOfMemory;
        // Out of memory in the program, or in the picture's library.
        const bool said = ended.errors ==
                              "tlv35: the program met a fault it cannot recover from (memory ran out). Start it "
                              "again; if it happens again, please report it together with the files of the "
                              "working directory.\n" ||
                          ended.errors == "tlv35: cannot write the picture " + picture.string() +
                                              ": Cannot allocate memory\n";
        EXPECT_TRUE(said) << where;
        // No part of a picture is left.
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << where << entry.path();
        EXPECT_FALSE(fs::exists(picture)) << where;
    }
    fs::remove(errors);
    EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to matter";
    EXPECT_GT(written, 0) << "no limit left room for the picture";
#endif
}

// A picture's name may be as long as the directory allows: its new file
// beside it has a short name of its own.
TEST(SnapshotCommand, LongestFileNameIsWritten) {
    testing::ScratchDir scratch;
    scratch.copyInstallation();
    const std::string name = std::string(255 - 4, 'n') + ".png";
    const fs::path picture = scratch.path() / name, errors = scratch.path() / "errors.txt";
    const Ended ended = runLimited({TELLURA_TLV35, "--dir", scratch.path().string(), "--snapshot", picture.string(),
                                    "--at", "2000-01-01T12:00:00"},
                                   0, errors);
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_GT(fs::file_size(picture), 1000u);
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

}  // namespace
}  // namespace tellura
