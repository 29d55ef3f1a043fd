// Daylight saving follows the computer's while the settings' zone is the
// computer's standard zone; another zone keeps the flag the user set.
#include <stdlib.h>
#include <time.h>

#include <optional>

#include "fixture.h"
#include "platform/emu/machine.h"
#include "screens/daylight.h"

namespace tellura {
namespace {

class Daylight : public testing::ScreenTest {
protected:
    void computerZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    void TearDown() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST_F(Daylight, FollowsTheComputerInItsOwnZoneOnly) {
    struct Case {
        float zone;             // the settings'
        const char* computer;   // the computer's
        int year, month, day, hour, minute;   // universal time
        float before, after;    // the flag
    } cases[] = {
        {23, "Europe/Berlin", 2026, 7, 1, 12, 0, 0, 1},
        {23, "Europe/Berlin", 2026, 1, 15, 12, 0, 1, 0},
        {23, "Europe/Berlin", 2026, 3, 29, 0, 59, 0, 0},   // a minute before the change
        {23, "Europe/Berlin", 2026, 3, 29, 1, 0, 0, 1},
        {0, "Europe/London", 2026, 7, 1, 12, 0, 0, 1},
        // Ireland's tz rules count winter as the exception: its standard
        // time is still the winter's.
        {0, "Europe/Dublin", 2026, 7, 1, 12, 0, 0, 1},
        {0, "Europe/Dublin", 2026, 1, 15, 12, 0, 1, 0},
        {5, "America/New_York", 2026, 7, 1, 12, 0, 0, 1},
        {14, "Australia/Sydney", 2026, 1, 15, 12, 0, 0, 1},
        {14, "Australia/Sydney", 2026, 7, 1, 12, 0, 1, 0},
        {18.5f, "Asia/Kolkata", 2026, 7, 1, 12, 0, 1, 0},
        {15, "Asia/Tokyo", 2026, 7, 1, 12, 0, 0, 0},
        // Another zone than the computer's keeps what the user set.
        {5, "Europe/Berlin", 2026, 7, 1, 12, 0, 0, 0},
        {5, "Europe/Berlin", 2026, 1, 15, 12, 0, 1, 1},
        {22, "Europe/Berlin", 2026, 7, 1, 12, 0, 0, 0},
        {5, "UTC", 2026, 7, 1, 12, 0, 1, 1},
    };
    copyInstallation();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.computer) + " " + std::to_string(c.month) + "/" + std::to_string(c.day) +
                     ", zone " + std::to_string(c.zone));
        computerZone(c.computer);
        headless_.machine().clock.setFixedUniversal(c.year, c.month, c.day, c.hour, c.minute, 0);
        session.settings.timeZone = c.zone;
        session.settings.daylightSaving = c.before;
        EXPECT_EQ(followComputerDaylight(session), c.before != c.after);
        EXPECT_EQ(session.settings.daylightSaving, c.after);
        // Saved as S saves it, when it changed.
        PresentSettings saved;
        HighlightedLocations places;
        loadPresentSettings(Edition::VGA, saved, places);
        if (c.before != c.after) {
            EXPECT_EQ(saved.daylightSaving, c.after);
        }
        copyInstallation();
    }
}

TEST_F(Daylight, TheClockReadsTheFollowedFlag) {
    copyInstallation();
    computerZone("America/New_York");
    headless_.machine().clock.setFixedUniversal(2026, 7, 1, 12, 0, 0);
    session.settings.timeZone = 5;
    session.settings.daylightSaving = 0;
    setClockToSettings(session);
    EXPECT_EQ(session.settings.daylightSaving, 1);
    EXPECT_EQ(pc_.clock.now().time, "08:00:00");
    pc_.clock.setToZoneOf(nullptr);
}

}  // namespace
}  // namespace tellura
