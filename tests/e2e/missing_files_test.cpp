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

// Values the readers took once and the programs could not handle (start-up
// looping for ever on a longitude of 1E+38, labels read beyond their table,
// integer overflows at the poles, a zone line of 1E+09 drawn for minutes):
// each now stops the program at start, naming the file and the value.
TEST_F(BrokenInstallation, ValuesOutsideTheirRangesStopAtStart) {
    const struct {
        const char* program;
        const char* file;
        const char* content;
        const char* phrase;
    } cases[] = {
        {"TLV35", "TLV35.DAT", "5,41.5,1E+38,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", "longitude 1E+38 is outside"},
        {"TLC35", "TLC35.DAT", "5,41.5,1E+38,41,30,81,42,0,0\r\n", "longitude 1E+38 is outside"},
        {"TLV35", "HLITEV35.DAT", "1\r\n10,1E+38,\"FAR\"\r\n", "place 1 longitude 1E+38"},
        {"TLC35", "HLITEC35.DAT", "1\r\n10,1E+38,\"FAR\"\r\n", "place 1 longitude 1E+38"},
        {"TLC35", "TLC35.DAT", "1E+06,41.5,81.7,41,30,81,42,0,0\r\n", "time zone 1000000 is outside 0 to 23.99"},
        {"TLV35", "TLV35.DAT", "-90,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", "time zone -90"},
        {"TLV35", "TLV35.DAT", "5,41.5,81.7,41,30,81,42,90,0,8,1,0,1,1,0,\"NONE\"\r\n", "daylight saving 90"},
        {"TLV35", "TLV35.DAT", "5,41.5,81.7,41,30,81,42,0,1D+09,8,1,0,1,1,0,\"NONE\"\r\n", "clock offset"},
        {"TLC35", "TLC35.DAT", "5,-90.5,81.7,-90,30,81,42,0,0\r\n", "latitude -90.5 is outside -90 to 90"},
        {"TLV35", "MSLOOKUP.DAT", "nan\r\n", "holds \"nan\" where a number belongs"},
        // The zone lines are on in the shipped settings: drawn at start.
        {"TLV35", "V35TZDR.DAT", "172.5,80\r\n1E+09,80\r\n9999,9999\r\n", "holds 1E+09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.file + " " + c.content);
        install();
        write(c.file, c.content);
        const std::string settings = std::string(c.program) + ".DAT";
        const std::string settingsBefore = file(settings);
        EXPECT_EQ(run(c.program, "wait 1\n", "1994-06-21T21:30:10", "--timeout 20"), 3);
        EXPECT_NE(runnerMessages().find(c.file), std::string::npos) << runnerMessages();
        EXPECT_NE(runnerMessages().find(c.phrase), std::string::npos) << runnerMessages();
        EXPECT_EQ(file(settings), settingsBefore);
        EXPECT_EQ(file(c.file), c.content);
    }
}

// The clock offset must keep the clock the program runs on within the years
// 0 to 3000: the same file may load on one clock and stop on another.
TEST_F(BrokenInstallation, ClockOffsetIsCheckedAgainstTheClockInUse) {
    const struct {
        const char* clock;
        const char* offset;   // days
        int status;           // 0 runs, 3 stopped at start
    } cases[] = {
        {"0000-01-01T12:00:00", "-10", 3},
        {"0000-01-01T12:00:00", "0", 0},
        {"0100-03-01T12:00:00", "-37000", 3},
        {"0100-03-01T12:00:00", "-36000", 0},
        {"3000-12-31T12:00:00", "1", 3},
        {"3000-12-31T12:00:00", "-1000000", 0},
        {"1000-01-01T12:00:00", "700000", 0},
        {"2026-06-21T12:00:00", "-767012", 3},
        {"2026-06-21T12:00:00", "372913", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " with an offset of " + c.offset);
        install();
        const std::string content = std::string("5,41.5,81.7,41,30,81,42,0,") + c.offset + "\r\n";
        write("TLC35.DAT", content);
        EXPECT_EQ(run("TLC35", "wait 1\n", c.clock, "--timeout 20"), c.status) << runnerMessages();
        if (c.status == 3)
            EXPECT_NE(runnerMessages().find(std::string("TLC35.DAT: its clock offset of ") +
                                            c.offset + " days takes this clock outside the years 0 to 3000"),
                      std::string::npos)
                << runnerMessages();
        else
            EXPECT_EQ(runnerMessages(), "");
        EXPECT_EQ(file("TLC35.DAT"), content);
    }
}

}  // namespace
}  // namespace tellura::e2e
