#include <gtest/gtest.h>

#include <filesystem>

#include "astro/engine.h"
#include "cga_fixture.h"
#include "cgamap/geometry.h"
#include "cgamap/mapscreen.h"
#include "core/stop.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::expectGlyphs;
using testing::ScratchDirectory;
using testing::writeMapFile;

// A blank world with a colour-2 stroke on Greenwich, rows 120-124.
int greenwichMarker(int x, int y) { return x == 174 && y >= 120 && y <= 124 ? 2 : 0; }

int markerColumn(const CgaScreen& screen) {
    for (int x = 31; x <= 318; ++x)
        if (screen.pixel(x, 122) == 2) return x;
    return -1;
}

// One map run on a fixed clock at Greenwich, zone 0, standard time.
struct MapRun {
    ScratchDirectory directory;
    CgaPc machine;
    Tlc35 app{machine.pc};
    Session& session = app.session;
    ImageBlocks& blocks = app.blocks;
    MapScreen map{app};

    MapRun(int hour, int minute, double second) {
        writeMapFile("MAPC35.DAT", greenwichMarker);
        machine.headless.setClock(1994, 3, 21, hour, minute, second);
        session.settings.latitude = session.settings.latDegrees = 51.5f;
    }
    // Runs the loop until the machine has idled `seconds` without a key.
    void runFor(double seconds) {
        machine.headless.setIdleAllowance(seconds);
        EXPECT_THROW(map.run(), WindowClosed);
    }
    double clockSeconds() { return machine.pc.clock.now().seconds; }
};

TEST(CgaMapScreen, FiveMinuteShiftAtSecondOneOfEveryFifthMinute) {
    const struct {
        int minute;
        double second;
        int markerAtBuild, markerAfter;   // the column Greenwich stands on
    } cases[] = {
        {4, 59.0, 150, 151},   // 10:05:01 passes: one pixel right
        {5, 3.0, 151, 151},    // nothing due within the run
        {7, 59.0, 151, 151},   // 10:08:01 is no fifth minute
    };
    for (const auto& c : cases) {
        MapRun run(10, c.minute, c.second);
        run.map.fullBuild();
        EXPECT_EQ(markerColumn(run.machine.cga), c.markerAtBuild) << c.minute << ":" << c.second;
        run.machine.headless.setClock(1994, 3, 21, 10, c.minute, c.second);
        run.runFor(4);
        EXPECT_EQ(markerColumn(run.machine.cga), c.markerAfter) << c.minute << ":" << c.second;
    }
}

// North of the map's 80 N (or at a pole) the observer and the places get
// no mark: the strips above the map are as for a place on it.
TEST(CgaMapScreen, NoMarkBeyondTheMap) {
    auto stripsAbove = [](float latitude) {
        MapRun run(10, 20, 0.0);
        run.session.settings.latitude = run.session.settings.latDegrees = latitude;
        run.session.places.count = 1;
        run.session.places.entries[0] = {latitude, 0, "P"};
        run.map.fullBuild();
        run.runFor(3);
        return testing::pixelsOf(run.machine.cga, FrameLeft, 0, 319, FrameTop - 1);
    };
    const std::string onTheMap = stripsAbove(51.5f);
    for (float latitude : {83.0f, 85.0f, 90.0f, -90.0f}) EXPECT_EQ(stripsAbove(latitude), onTheMap) << latitude;
}

TEST(CgaMapScreen, HourlyRebuildRenewsThePanel) {
    MapRun run(10, 59, 58.0);
    run.map.fullBuild();
    EXPECT_EQ(markerColumn(run.machine.cga), 161);
    expectGlyphs(run.machine.cga, 0, 185, "10:", 3);
    // The rebuild starts from the picture kept at the build, not the file.
    std::filesystem::remove("MAPC35.DAT");
    for (int second = 59; second <= 61; ++second) {   // to 11:00:01
        run.map.refresh();
        run.map.waitForNextSecond();
        run.map.check();
    }
    // Rebuilt at 11:00:01: the shift taken afresh, the Greenwich hour redrawn.
    EXPECT_EQ(markerColumn(run.machine.cga), 162);
    // (The colon's cell is shared with the ticking minutes beside it.)
    expectGlyphs(run.machine.cga, 0, 185, "11", 3);
    expectGlyphs(run.machine.cga, 0, 143, "11", 3);
}

TEST(CgaMapScreen, ClockFieldsTickOnceASecond) {
    // The minutes are the program's clock, the seconds always the computer's,
    // also when the program's clock is set away from it.
    const struct {
        double offsetDays;
        const char* field;
    } cases[] = {
        {0, "20:32"},
        {(60 + 7) / 1440.0 + 20 / 86400.0, "27:32"},       // 1 h 7 min 20 s ahead
        {-2 - 25 / 1440.0 - 40 / 86400.0, "54:32"},        // 2 days 25 min 40 s behind
    };
    for (const auto& c : cases) {
        MapRun run(10, 20, 30.2);
        run.session.settings.clockOffsetDays = c.offsetDays;
        run.runFor(2.5);
        expectGlyphs(run.machine.cga, 10, 143, c.field, 3);
        expectGlyphs(run.machine.cga, 10, 185, c.field, 3);
    }
}

// The hour labels and the date bars are drawn on the geographic map and cut
// and shifted with it: the label of the zone split by the map's edge comes
// together again, and the later date's bar starts near local midnight.
TEST(CgaMapScreen, HourLabelsAndDateBarsMoveWithTheShiftedMap) {
    const struct {
        int greenwichHour;
        struct {
            int tensColumn;
            const char* digits;
            int colour;
        } labels[2];                 // the zone split by the edge, another zone
        int laterDateFrom, laterDateTo;   // the lower bar on the shifted map
    } cases[] = {
        // Shifted 71 pixels: the split label at 98/102, Greenwich's zone
        // (6 PM) over column 245.
        {18, {{98, "06", 3}, {242, "06", 1}}, 35, 101},
        // Shifted 143 pixels: the zone at 180 degrees at noon of the day
        // before, the next zone east an hour later.
        {0, {{170, "12", 1}, {182, "01", 1}}, 35, 173},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.greenwichHour);
        MapRun run(c.greenwichHour, 0, 0);
        run.map.fullBuild();
        const CgaScreen& cga = run.machine.cga;
        for (const auto& label : c.labels) {
            expectGlyphs(cga, label.tensColumn, 17, std::string(1, label.digits[0]), label.colour);
            expectGlyphs(cga, label.tensColumn + 4, 17, std::string(1, label.digits[1]), label.colour);
        }
        // Lower bar: its outline's top row from the date change to 180 E.
        for (int x = 31; x <= 318; ++x) {
            const bool later = x >= c.laterDateFrom && x <= c.laterDateTo;
            EXPECT_EQ(cga.pixel(x, 7), later ? 2 : 0) << x;
            EXPECT_EQ(cga.pixel(x, 3), later ? 0 : 2) << x;   // the upper bar elsewhere
        }
    }
}

// The wait for the next second wakes on a key: Escape leaves within the
// second however many other keys came before it, and those are dropped.
TEST(CgaMapScreen, EscapeLeavesAtOnceOtherKeysAreDropped) {
    const struct {
        const char* keysBefore;   // then an extended key when asked, then Escape
        bool extended;
        double leastSeconds, mostSeconds;
    } cases[] = {{"", false, 0, 0.5}, {"ab", false, 0, 0.5}, {"", true, 0, 0.5}, {"xyz", true, 0, 0.5}};
    for (const auto& c : cases) {
        MapRun run(10, 20, 30.0);
        run.machine.headless.typeText(c.keysBefore);
        if (c.extended) run.machine.headless.pressExtended(scan::Up);
        run.machine.headless.typeText("\x1b");
        const double start = run.clockSeconds();
        EXPECT_EQ(run.map.run(), Go::MainMenuRedraw);
        const double spent = run.clockSeconds() - start;
        EXPECT_GE(spent, c.leastSeconds) << spent;
        EXPECT_LE(spent, c.mostSeconds) << spent;
        // The screen is cleared for the Main menu.
        EXPECT_EQ(testing::countColour(run.machine.cga, 0), CgaScreen::Width * CgaScreen::Height);
    }
}

TEST(CgaMapScreen, ObserverBlinksOnTopOfAHighlightedPlace) {
    MapRun run(12, 0, 10.2);
    run.session.settings.longitude = 81.7f;
    run.session.settings.latitude = 41.5f;
    run.session.places.count = 1;
    run.session.places.entries[0] = {41.5f, 81.7f, "HOME"};
    run.map.fullBuild();
    const int x = pixelOf(run.map.observerColumn()), y = run.map.observerRow();
    EXPECT_EQ(y, rowOfLatitude(41.5f));
    EXPECT_EQ(run.machine.cga.pixel(x, y), 3);   // the place's dot
    run.map.waitForNextSecond();                 // second 11: odd
    EXPECT_EQ(run.machine.cga.pixel(x, y), 3);
    run.map.waitForNextSecond();                 // second 12: even
    EXPECT_EQ(run.machine.cga.pixel(x, y), 2);
}

TEST(CgaMapScreen, BuildLeavesFiguresAndPanelInPlace) {
    MapRun run(21, 30, 0);
    run.session.settings.timeZone = 5;
    run.session.settings.latitude = run.session.settings.latDegrees = 41.5f;
    run.session.settings.latMinutes = 30;
    run.session.settings.longitude = 81.7f;
    run.session.settings.lonDegrees = 81;
    run.session.settings.lonMinutes = 42;
    run.map.fullBuild();
    const CgaScreen& cga = run.machine.cga;
    EXPECT_FLOAT_EQ(run.map.greenwichHours(), 2.5f);   // 21:30 in zone 5
    expectGlyphs(cga, 8, 27, "TIME", 2);
    expectGlyphs(cga, 0, 90, "+{1}41\x01" "30\x02", 3);
    expectGlyphs(cga, 0, 105, "+{1}81\x01" "42\x02", 3);
    expectGlyphs(cga, 0, 185, "02:", 3);
    expectGlyphs(cga, 0, 143, "09:", 3);
    expectGlyphs(cga, 7, 150, "(PM)", 3);
    // The Sun in the bottom strip.
    EXPECT_EQ(cga.pixel(50, 194), 3);
    EXPECT_EQ(cga.pixel(46, 194), 3);
}

// The Moon east of the Sun on the map (its hour past noon) is waxing, west
// of it waning; the phase in the bottom strip says the same.
TEST(CgaMapScreen, MoonTrendByTheMoonsHourOnTheMap) {
    const struct {
        int month, day;
        const char* trend;
        char glyph;   // after the percentage and "WA"
    } cases[] = {
        {6, 16, "WAX", 'X'},   // first quarter
        {6, 30, "WAN", 'N'},   // last quarter
        {6, 12, "WAX", 'X'},   // crescent, three days old
        {7, 4, "WAN", 'N'},    // old crescent
    };
    for (const auto& c : cases) {
        MapRun run(12, 0, 0);
        run.machine.headless.setClock(1994, c.month, c.day, 12, 0, 0);
        run.map.fullBuild();
        EXPECT_EQ(run.map.moonTrend(), c.trend) << c.month << "/" << c.day;
        const float percent = run.app.session.sky.moonIlluminatedPercent;
        ASSERT_TRUE(percent > 10 && percent < 96) << percent;
        // Two digits, the percent sign, W and A from pen (242, 199).
        expectGlyphs(run.machine.cga, 257, 199, std::string("WA") + c.glyph + "ING", 3);
    }
}

}  // namespace
}  // namespace tellura::cgamap
