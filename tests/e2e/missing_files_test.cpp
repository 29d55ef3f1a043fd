// An installation with a file missing or cut short: the program stops at
// start with a message naming the file, and writes nothing back.
#include "e2e.h"

namespace tellura::e2e {
namespace {

class BrokenInstallation : public Installation {};

TEST_F(BrokenInstallation, StopsAtStartNamingTheFileAndWritesNothing) {
    struct Case {
        const char* program;
        const char* file;
        const char* content;   // nullptr: the file is missing
    };
    const Case cases[] = {
        {"TLV35", "TLV35.DAT", nullptr},
        {"TLV35", "HLITEV35.DAT", nullptr},
        {"TLV35", "TLV35.DAT", "5,41.5\r\n"},
        {"TLV35", "MAP1.BLU", nullptr},
        {"TLV35", "MSLOOKUP.DAT", nullptr},
        // Files read only when a key asks for them are checked at start too.
        {"TLV35", "MAP2.BLU", nullptr},
        {"TLV35", "MAP3.INT", nullptr},
        {"TLV35", "V35TZDR.DAT", nullptr},
        {"TLV35", "V35TZDET.DAT", nullptr},
        {"TLC35", "TLC35.DAT", nullptr},
        {"TLC35", "HLITEC35.DAT", "2\r\n10,20,\"A\"\r\n"},
        {"TLC35", "MAPC35.DAT", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.file);
        install();
        if (c.content) write(c.file, c.content);
        else std::filesystem::remove(dir() / c.file);
        const std::string settings = std::string(c.program) + ".DAT";
        const std::string settingsBefore = file(settings);
        EXPECT_EQ(run(c.program, "wait 1\n"), 3);   // the program ended before the script
        EXPECT_NE(runnerMessages().find(c.file), std::string::npos) << runnerMessages();
        EXPECT_EQ(exists(c.file), c.content != nullptr);
        EXPECT_EQ(file(settings), settingsBefore);
    }
}

}  // namespace
}  // namespace tellura::e2e
