// The live map in words: the numbers are the ones the map's panel shows.
#include <gtest/gtest.h>

#include "platform/emu/machine.h"
#include "platform/web/summary.h"
#include "tests/support/scratch_dir.h"

namespace tellura::web {
namespace {

class LiveMapSummary : public testing::WorkDir {};

TEST_F(LiveMapSummary, SaysWhatThePanelShows) {
    copyInstallation();
    emu::EmuClock clock;
    // TLV35's panel at this moment: 12:03:10 (PM), GMT 17:03:10, SUN 4:54
    // 8:05 63.25%, MOON 6.9 DAY 49% WAXING.
    clock.setFixed(2026, 6, 21, 12, 3, 10);
    EXPECT_EQ(liveMapSummary(Edition::VGA, clock),
              "TLV35 live map, June 21, 2026.\n"
              "Local standard time 12:03 PM, Greenwich 17:03.\n"
              "Sunrise 4:54, sunset 8:05, daylight 63.25% of the day.\n"
              "Moon 6.9 days old, 49% lit, waxing.");
    // Only the clock line moves within the hour.
    clock.advance(65);
    const std::string later = liveMapSummary(Edition::VGA, clock);
    EXPECT_NE(later.find("\nLocal standard time 12:04 PM, Greenwich 17:04.\n"), std::string::npos) << later;
}

TEST_F(LiveMapSummary, IsEmptyWithoutReadableSettings) {
    emu::EmuClock clock;
    clock.setFixed(2026, 6, 21, 12, 3, 10);
    EXPECT_EQ(liveMapSummary(Edition::CGA, clock), "");
    writeFile("TLC35.DAT", "not a settings record\r\n");
    EXPECT_EQ(liveMapSummary(Edition::CGA, clock), "");
}

}  // namespace
}  // namespace tellura::web
