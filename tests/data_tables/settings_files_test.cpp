// The settings and highlighted-places files the installation ships with.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "core/stop.h"
#include "shipped_files.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

using datatest::shippedFile;

// The comparison is on the raw text, since shippedFile opens in binary mode and so the CR LF
// endings count too. The VGA record starts with the nine values of the CGA record and adds seven
// of its own, ending in the quoted word.
TEST(ShippedSettings, ExactBytes) {
    struct Case { const char* file; const char* bytes; };
    const Case cases[] = {
        {"TLV35.DAT", "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n"},
        {"TLC35.DAT", "5,41.5,81.7,41,30,81,42,0,0\r\n"},
        {"HLITEV35.DAT", "0\r\n"},
        {"HLITEC35.DAT", "0\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(shippedFile(c.file), c.bytes) << c.file;
}

// The shipped files must read through the program's own loader and hold the
// Cleveland example; writing that state back gives the same bytes.
TEST(ShippedSettings, LoadAsClevelandAndWriteBackUnchanged) {
    // loadPresentSettings is given no directory, so the four files are copied under their own
    // names into the scratch directory the test enters.
    const testing::ScratchDir dir(testing::ScratchDir::Enter);
    for (const char* name : {"TLV35.DAT", "TLC35.DAT", "HLITEV35.DAT", "HLITEC35.DAT"}) {
        std::filesystem::copy_file(std::filesystem::path(TELLURA_DATA_DIR) / name, dir.path() / name);
    }
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        PresentSettings s;
        HighlightedLocations places;
        // Starts at a nonzero count so that the later check for 0 shows the loader set it.
        places.count = 3;
        try {
            loadPresentSettings(edition, s, places);
        } catch (const FatalStop& stop) {
            // A stop fails this edition only; the loop goes on to the other without checking
            // half-loaded values.
            ADD_FAILURE() << stop.what();
            continue;
        }
        EXPECT_FLOAT_EQ(s.timeZone, 5);
        // The place is held twice, in decimal and in degrees and minutes: 41 + 30/60 = 41.5 and 81
        // + 42/60 = 81.7. West longitude is positive here.
        EXPECT_FLOAT_EQ(s.latitude, 41.5f);
        EXPECT_FLOAT_EQ(s.longitude, 81.7f);
        EXPECT_FLOAT_EQ(s.latDegrees, 41);
        EXPECT_FLOAT_EQ(s.latMinutes, 30);
        EXPECT_FLOAT_EQ(s.lonDegrees, 81);
        EXPECT_FLOAT_EQ(s.lonMinutes, 42);
        EXPECT_FLOAT_EQ(s.daylightSaving, 0);
        EXPECT_DOUBLE_EQ(s.clockOffsetDays, 0);
        EXPECT_EQ(stdDstLabel(s), "STANDARD");
        EXPECT_EQ(places.count, 0);
        if (edition == Edition::VGA) {
            EXPECT_EQ(s.brightness, 8);
            EXPECT_EQ(s.showZoneLines, 1);
            EXPECT_EQ(s.showAnalemma, 0);
            EXPECT_EQ(s.mouseReadout, 1);
            EXPECT_EQ(s.mapNumber, 1);
            EXPECT_EQ(s.showCities, 0);
            EXPECT_EQ(s.returnTarget, ReturnTarget::None);
        }
        // Compared with the file in the data directory, not with the scratch copy.
        EXPECT_EQ(settingsRecord(edition, s), shippedFile(settingsFileName(edition)));
        EXPECT_EQ(highlightsText(edition, places), shippedFile(highlightsFileName(edition)));
    }
}

}  // namespace
}  // namespace tellura
