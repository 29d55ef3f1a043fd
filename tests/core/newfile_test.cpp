#include "core/newfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

TEST(WriteTarget, ALinkLeadsToTheFileItNamesEvenOneNotMadeYet) {
    struct Case {
        const char* what;
        const char* name;
        const char* expected;   // under the scratch directory
    };
    const Case cases[] = {
        {"a plain file", "plain", "plain"},
        {"a name not made yet", "missing", "missing"},
        {"a link to a file not made yet", "dangling", "pictures/earth.png"},
        {"a link to a link", "chain", "pictures/earth.png"},
        {"a link in a folder, relative to that folder", "sub/up", "sub/../plain"},
    };
    ScratchDir dir;
    dir.write("plain", "x");
    fs::create_directory(dir.path() / "pictures");
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink("pictures/earth.png", dir.path() / "dangling");
    fs::create_symlink("dangling", dir.path() / "chain");
    fs::create_symlink("../plain", dir.path() / "sub/up");
    for (const Case& c : cases)
        EXPECT_EQ(writeTarget(dir.path() / c.name), dir.path() / c.expected) << c.what;
    // An absolute link gives its own path.
    fs::create_symlink(dir.path() / "plain", dir.path() / "absolute");
    EXPECT_EQ(writeTarget(dir.path() / "absolute"), dir.path() / "plain");
}

// The settings replace their files; the seeding of a working directory
// leaves a file the user made meanwhile.
TEST(FileBeside, PutInPlaceByReplacingOrOnlyWhereTheNameIsFree) {
    enum Way { Replace, UnlessTaken };
    struct Case {
        const char* what;
        const char* old;   // nullptr: no file of that name
        Way way;
        const char* expected;
        bool placed;
    };
    const Case cases[] = {
        {"replacing nothing", nullptr, Replace, "new", true},
        {"replacing an old file", "old", Replace, "new", true},
        {"where the name is free", nullptr, UnlessTaken, "new", true},
        {"where the user's file is", "user's", UnlessTaken, "user's", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.old) dir.write("TLV35.DAT", c.old);
        {
            FileBeside file(dir.path() / "TLV35.DAT");
            ASSERT_EQ(file.create("TLV35.NEW-"), 0);
            EXPECT_TRUE(isUniqueFileName(file.path().filename().string(), "TLV35.NEW-"));
            ASSERT_EQ(file.write("new", 3), 0);
            ASSERT_EQ(file.close(), 0);
            bool placed = false;
            if (c.way == Replace) {
                EXPECT_EQ(file.replace(), 0);
                placed = true;
            } else {
                EXPECT_EQ(file.placeUnlessTaken(placed), 0);
            }
            EXPECT_EQ(placed, c.placed);
        }
        EXPECT_EQ(dir.read("TLV35.DAT"), c.expected);
        EXPECT_EQ(dir.listing(), "TLV35.DAT ");
    }
}

// A picture whose name is taken by a folder, and new files where none can
// be made: the error is said and nothing is left beside the target.
TEST(FileBeside, AFailedStepLeavesNoNewFile) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "earth.png");
    dir.write("earth.png/keep", "x");
    {
        FileBeside file(dir.path() / "earth.png");
        ASSERT_EQ(file.create(".earth.png.part-"), 0);
        ASSERT_EQ(file.write("png", 3), 0);
        ASSERT_EQ(file.close(false), 0);
        EXPECT_EQ(file.replace(), EISDIR);
    }
    EXPECT_EQ(dir.listing(), "earth.png ");
    EXPECT_EQ(dir.read("earth.png/keep"), "x");

    FileBeside nowhere(dir.path() / "no folder" / "TLV35.DAT");
    EXPECT_EQ(nowhere.create("TLV35.NEW-"), ENOENT);
    EXPECT_EQ(nowhere.createNamed(".TLV35.DAT.new-1"), ENOENT);
    EXPECT_TRUE(nowhere.path().empty());
}

TEST(FileBeside, TheNewFileKeepsTheOldOnesPermissions) {
    for (mode_t mode : {0600, 0640, 0664, 0755}) {
        SCOPED_TRACE(mode);
        ScratchDir dir;
        dir.write("TLV35.DAT", "old");
        fs::permissions(dir.path() / "TLV35.DAT", fs::perms(mode));
        FileBeside file(dir.path() / "TLV35.DAT");
        ASSERT_EQ(file.create("TLV35.NEW-"), 0);
        ASSERT_EQ(file.keepPermissions(), 0);
        ASSERT_EQ(file.close(), 0);
        ASSERT_EQ(file.replace(), 0);
        struct stat now {};
        ASSERT_EQ(::stat((dir.path() / "TLV35.DAT").c_str(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, mode);
    }
}

// The seeding names its copies after its process, so that a later start
// can tell a killed one's: a leftover of that name is replaced, and a new
// file not put in place goes with its FileBeside.
TEST(FileBeside, ANamedNewFileReplacesALeftoverAndGoesUnlessPlaced) {
    ScratchDir dir;
    dir.write(".GAZ35.DAT.new-7", "left over");
    {
        FileBeside file(dir.path() / "GAZ35.DAT");
        ASSERT_EQ(file.createNamed(".GAZ35.DAT.new-7"), 0);
        ASSERT_EQ(file.write("copy", 4), 0);
        EXPECT_EQ(dir.read(".GAZ35.DAT.new-7"), "copy");
    }
    EXPECT_EQ(dir.listing(), "");
}

}  // namespace
}  // namespace tellura
