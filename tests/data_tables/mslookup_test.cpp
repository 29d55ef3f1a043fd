// The mouse readout's latitude of each map row, against the map's row rule.
#include <gtest/gtest.h>

#include "shipped_files.h"
#include "vgamap/geometry.h"

namespace tellura {
namespace {

using datatest::numberStream;
using datatest::shippedFile;

constexpr int FirstRow = 47, LastRow = 445;

TEST(RowLatitudeFile, HoldsOneLatitudePerRow) {
    const auto table = numberStream(shippedFile("MSLOOKUP.DAT"));
    ASSERT_EQ(table.size(), static_cast<std::size_t>(LastRow - FirstRow + 1));
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i], table[i - 1]) << "row " << FirstRow + i;
}

TEST(RowLatitudeFile, TellingRows) {
    const auto table = numberStream(shippedFile("MSLOOKUP.DAT"));
    ASSERT_EQ(table.size(), 399u);
    struct Case { int row; double latitude; double tolerance; };
    const Case cases[] = {
        {47, 80.0, 0.1},
        {280, 0.0, 0.1},
        {445, -69.9, 0.1},  // the row above the bottom row, -70 standing on 446
    };
    for (const Case& c : cases) EXPECT_NEAR(table[c.row - FirstRow], c.latitude, c.tolerance) << "row " << c.row;
    EXPECT_EQ(vgamap::rowOfLatitude(-70.0f), 446);
}

// Each value is the centre of its row: the row rule takes it back to the
// same row, and a point a third of a row either side stays in it.
TEST(RowLatitudeFile, EachValueLiesInsideItsRow) {
    const auto table = numberStream(shippedFile("MSLOOKUP.DAT"));
    ASSERT_EQ(table.size(), 399u);
    for (int row = FirstRow; row <= LastRow; ++row) {
        const double lat = table[row - FirstRow];
        EXPECT_EQ(vgamap::rowOfLatitude(static_cast<float>(lat)), row) << lat;
        const double above = row > FirstRow ? table[row - FirstRow - 1] : lat + (lat - table[1]);
        const double below = row < LastRow ? table[row - FirstRow + 1] : lat - (table[LastRow - FirstRow - 1] - lat);
        EXPECT_EQ(vgamap::rowOfLatitude(static_cast<float>(lat + (above - lat) / 3)), row) << "row " << row;
        EXPECT_EQ(vgamap::rowOfLatitude(static_cast<float>(lat - (lat - below) / 3)), row) << "row " << row;
    }
}

}  // namespace
}  // namespace tellura
