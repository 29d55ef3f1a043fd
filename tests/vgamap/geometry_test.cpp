#include <gtest/gtest.h>

#include "vgamap/geometry.h"

namespace tellura::vgamap {
namespace {

TEST(MapGeometry, RowsOfLatitudes) {
    struct Case {
        float latitude;
        int row;
    } cases[] = {{80, 47}, {0, 280}, {-70, 446}};
    for (const Case& c : cases) EXPECT_EQ(rowOfLatitude(c.latitude), c.row) << c.latitude;
    // Mercator: rows grow faster towards the poles.
    EXPECT_GT(rowOfLatitude(60) - rowOfLatitude(70), rowOfLatitude(0) - rowOfLatitude(10));
}

TEST(MapGeometry, ColumnsOfLongitudesAndTimes) {
    struct Case {
        float longitude;
        int column;
    } cases[] = {{180, 63}, {0, 351}, {-180, 639}, {90, 207}, {-90, 495}};
    for (const Case& c : cases) EXPECT_EQ(columnOfLongitude(c.longitude), c.column) << c.longitude;
    EXPECT_FLOAT_EQ(columnOfTime(0), 63);
    EXPECT_FLOAT_EQ(columnOfTime(24), 639);
    EXPECT_FLOAT_EQ(columnOfTime(12.5f), 363);
}

TEST(MapGeometry, ShiftFollowsGreenwichTimeLessTwelveHours) {
    struct Case {
        int hour, minute;
        float zone, daylight;
        int shift;
    } cases[] = {
        {12, 0, 0, 0, 63},     // Greenwich noon: unshifted
        {12, 2, 0, 0, 63},     // still within the first 2.5 minutes
        {12, 3, 0, 0, 64},
        {7, 0, 5, 0, 63},      // Cleveland 7:00 standard = 12:00 UT
        {8, 0, 5, 1, 63},      // ... 8:00 daylight time
        {0, 0, 0, 0, 351},     // Greenwich midnight: h = 12
        {11, 59, 0, 0, 638},   // h just below 24
        {21, 0, 23, 0, 255},    // Rome 21:00 = 20:00 UT
    };
    for (const Case& c : cases) {
        MapShift s = computeShift(c.hour, c.minute, c.zone, c.daylight);
        EXPECT_EQ(s.shift, c.shift) << c.hour << ":" << c.minute << " zone " << c.zone;
        EXPECT_EQ(s.split, 701 - s.shift);
        EXPECT_GE(s.hours, 0);
        EXPECT_LT(s.hours, 24);
    }
}

TEST(MapGeometry, ShiftedPlacesWrapIntoTheFrame) {
    // The mean Sun stands at column 351 whatever the shift: a place under
    // it at Greenwich time h + 12 has longitude 15 h.
    for (int shift : {63, 100, 351, 600, 638}) {
        int split = 701 - shift;
        float hours = float(shift - 63) / 24.0f;
        EXPECT_EQ(shiftedColumnOfLongitude(15.0f * hours, split), 351) << shift;
    }
    // 180 W at 413 - X - 288, moved right by 576 when below 63.
    EXPECT_EQ(shiftedColumnOfLongitude(180, 638), 63);
    EXPECT_EQ(shiftedColumnOfLongitude(180, 500), 413 - 500 - 288 + 576);
    EXPECT_EQ(shiftedColumnOfLongitude(180, 63), 413 - 63 - 288 + 576);   // 62 wraps
}

}  // namespace
}  // namespace tellura::vgamap
