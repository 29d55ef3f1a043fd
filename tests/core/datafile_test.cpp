#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/datafile.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

class DataFiles : public testing::WorkDir {};

std::string bytesOf(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = char('a' + i * 7 % 26);
    return s;
}

// The read buffer starts at the file's size; whatever it starts at, the
// bytes given back and the verdict on the length are the file's.
TEST_F(DataFiles, ReadsWholeFilesUpToTheLimit) {
    struct Case {
        std::size_t size, limit;
        Oversize oversize;
        bool read;
        std::size_t kept;
    };
    const Case cases[] = {
        {0, 100, Oversize::Refuse, true, 0},
        {1, 1 << 20, Oversize::Refuse, true, 1},
        {4095, 1 << 20, Oversize::Refuse, true, 4095},
        {4096, 1 << 20, Oversize::Refuse, true, 4096},
        {4097, 1 << 20, Oversize::Refuse, true, 4097},
        {38407, 7 + 0xFFFF, Oversize::KeepStart, true, 38407},
        {5000, 5000, Oversize::Refuse, true, 5000},
        {5001, 5000, Oversize::Refuse, false, 0},
        {5001, 5000, Oversize::KeepStart, true, 5000},
        {9000, 100, Oversize::KeepStart, true, 100},
        {10, 0, Oversize::KeepStart, true, 0},
        {10, 0, Oversize::Refuse, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", limit " + std::to_string(c.limit));
        const std::string content = bytesOf(c.size);
        writeFile("FILE.DAT", content);
        std::string why;
        const std::optional<std::string> got = tryReadDataFile("FILE.DAT", c.limit, c.oversize, &why);
        ASSERT_EQ(got.has_value(), c.read) << why;
        if (got) EXPECT_EQ(*got, content.substr(0, c.kept));
        else EXPECT_NE(why.find("longer than the " + std::to_string(c.limit) + " bytes"), std::string::npos) << why;
    }
}

// A plain file whose size the system does not tell (reads longer than its
// stated 0 bytes) is read whole all the same.
TEST_F(DataFiles, FileLongerThanItsStatedSizeIsReadWhole) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in) GTEST_SKIP() << "no /proc";
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    const std::optional<std::string> got = tryReadDataFile("/proc/self/cmdline", 1 << 20, Oversize::Refuse);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, expected);
    const std::optional<std::string> start = tryReadDataFile("/proc/self/cmdline", 3, Oversize::KeepStart);
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, expected.substr(0, 3));
}

}  // namespace
}  // namespace tellura
