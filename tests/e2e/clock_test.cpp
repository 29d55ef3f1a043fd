// The PC's clock runs on the computer's universal time and reads the local
// time of the settings' zone: the Sun, the night side and the Greenwich row
// are the same whatever zone the computer runs on, and stay put when the
// settings' zone changes.
#include <stdlib.h>

#include <optional>

#include "e2e.h"

namespace tellura::e2e {
namespace {

// The computer's zone for the runner started meanwhile.
class ComputerZone {
public:
    explicit ComputerZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) before_ = was;
        ::setenv("TZ", zone, 1);
    }
    ~ComputerZone() {
        if (before_) ::setenv("TZ", before_->c_str(), 1);
        else ::unsetenv("TZ");
    }

private:
    std::optional<std::string> before_;
};

class Clock : public Installation {
protected:
    // The shipped settings line with another zone and clock offset.
    void setZone(const std::string& zone, const std::string& offset = "0") const {
        write("TLV35.DAT", zone + ",41.5,81.7,41,30,81,42,0," + offset + ",8,1,0,1,1,0,\"NONE\"\r\n");
    }
};

// TLV35's panel: the local clock on row 21, Greenwich on row 24.
const std::string atThree = "2026-06-21T03:00:00Z";

TEST_F(Clock, TheSameMomentLooksTheSameWhateverZoneTheComputerRunsOn) {
    std::string vga, cga;
    for (const char* zone : {"UTC", "Asia/Tokyo", "Europe/Berlin", "America/Los_Angeles", "Australia/Sydney"}) {
        SCOPED_TRACE(zone);
        ComputerZone computer(zone);
        install();
        ASSERT_EQ(run("TLV35",
                      "wait 1\nexpect 21 1 10:00:01\nexpect 22 1   (PM)\nexpect 24 1 03:00:01\n"
                      "screen png vga.png\n",
                      atThree),
                  0)
            << runnerMessages();
        ASSERT_EQ(run("TLC35", "wait 1\nscreen png cga.png\n", atThree), 0) << runnerMessages();
        if (vga.empty()) {
            vga = file("vga.png");
            cga = file("cga.png");
        } else {
            EXPECT_EQ(file("vga.png"), vga) << "the Sun and the night side moved";
            EXPECT_EQ(file("cga.png"), cga) << "the Sun and the night side moved";
        }
    }
}

TEST_F(Clock, TheLocalClockIsTheSettingsZonesAndTheOffsetAppliesOnTop) {
    ComputerZone computer("Asia/Tokyo");
    struct Case {
        const char* zone;
        const char* offset;
        const char* local;       // the panel's 12-hour clock
        const char* greenwich;
        const char* menuDate;    // the Main menu's date and 24-hour time
        const char* menuTime;
    } cases[] = {
        {"9", "0", "06:00:01", "03:00:01", "6/20/2026", "18: 0"},
        {"15", "0", "12:00:01", "03:00:01", "6/21/2026", "12: 0"},
        {"5", ".25", "04:00:01", "09:00:01", "6/21/2026", " 4: 0"},   // six hours on, both clocks
        {"5", "-1", "10:00:01", "03:00:01", "6/19/2026", "22: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("zone ") + c.zone + ", offset " + c.offset);
        install();
        setZone(c.zone, c.offset);
        EXPECT_EQ(run("TLV35",
                      std::string("wait 1\nexpect 21 1 ") + c.local + "\nexpect 24 1 " + c.greenwich +
                          "\nkey esc\nexpect 5 49 " + c.menuDate + "\nexpect 6 48 " + c.menuTime + "\n",
                      atThree),
                  0)
            << runnerMessages();
    }
}

TEST_F(Clock, ANewZoneKeepsGreenwichTimeAndTheSun) {
    ComputerZone computer("UTC");
    // Relocation by the mouse to 135 38 E: the finder gives zone 15.
    const std::string relocate = "wait 1\nexpect 24 1 03:00:01\n"
                                 "mouse 352 240\nwait 1\nmouse 352 240 both\nmouse 352 240 none\ntype y\nwait 1\n"
                                 "expect 16 1 -135 38\nexpect 21 1 12:00:0\nexpect 22 1   (PM)\nexpect 24 1 03:00:0\n";
    ASSERT_EQ(run("TLV35", relocate, atThree), 0) << runnerMessages();
    EXPECT_EQ(fields("TLV35.DAT").at(Zone), "15");

    // A new position typed in the Change menu: Sydney, zone 14.
    install();
    const std::string typed = "wait 1\nkey esc\ntype c\ntype l\ntype p\nline -33,52\nline -151,13\ntype c\n"
                              "expect 10 47  14 \ntype p\nwait 1\nexpect 21 1 01:00:0\nexpect 24 1 03:00:0\n";
    ASSERT_EQ(run("TLV35", typed, atThree), 0) << runnerMessages();
    EXPECT_EQ(fields("TLV35.DAT").at(Zone), "14");
}

}  // namespace
}  // namespace tellura::e2e
