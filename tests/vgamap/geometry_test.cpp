#include <gtest/gtest.h>

#include <cmath>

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

// The poles and values no file may hold (loading refuses them, but the
// geometry is the last guard): rows and columns stay far off the screen or
// wrap into the frame, never overflow an integer nor loop for ever.
TEST(MapGeometry, PolesAndWildValuesStayOffTheScreenOrWrapIntoIt) {
    const float nan = std::nanf("");
    for (float latitude : {90.0f, 1e38f, nan}) EXPECT_LT(rowOfLatitude(latitude), -10000) << latitude;
    for (float latitude : {-90.0f, -1e38f}) EXPECT_GT(rowOfLatitude(latitude), 10000) << latitude;
    // 85 N lies above the frame, 89.99 far above, both still counted.
    EXPECT_LT(rowOfLatitude(85), FrameTop);
    EXPECT_LT(rowOfLatitude(89.99f), rowOfLatitude(85));
    EXPECT_FALSE(onMapRows(rowOfLatitude(85)));
    EXPECT_TRUE(onMapRows(rowOfLatitude(80)));
    EXPECT_TRUE(onMapRows(rowOfLatitude(-70)));
    EXPECT_LT(columnOfLongitude(1e38f), -10000);
    EXPECT_GT(columnOfLongitude(-1e38f), 10000);
    for (float longitude : {1e38f, -1e38f, 1e7f, 1000.0f, -1e9f, nan})
        for (int split : {63, 400, 638}) {
            const int column = shiftedColumnOfLongitude(longitude, split);
            EXPECT_GE(column, FrameLeft) << longitude << " at split " << split;
            EXPECT_LE(column, FrameRight) << longitude << " at split " << split;
        }
    // Zones and daylight hours out of range still give a shift of the day.
    for (float zone : {-90.0f, 1e6f, 1e38f, nan})
        for (float daylight : {0.0f, 90.0f}) {
            const MapShift s = computeShift(12, 0, zone, daylight);
            EXPECT_GE(s.hours, 0) << zone;
            EXPECT_LT(s.hours, 24) << zone;
            EXPECT_GE(s.shift, 63) << zone;
            EXPECT_LE(s.shift, 638) << zone;
        }
}

TEST(MapGeometry, WrapIntoKeepsNearValuesStepsAndReducesFarOnes) {
    EXPECT_EQ(wrapInto(-0.8f, 0, 24), 23.2f);   // the single step, as 24 + -0.8 rounds
    EXPECT_EQ(wrapInto(47.5f, 0, 24), 23.5f);
    EXPECT_EQ(wrapInto(24, 0, 24), 0);
    EXPECT_EQ(wrapInto(-1e6f, 0, 24), 8);        // 1e6 = 41666 x 24 + 16
    EXPECT_EQ(wrapInto(std::nanf(""), 63, 576), 63);
    const float far = wrapInto(1e38f, 63, 576);
    EXPECT_GE(far, 63);
    EXPECT_LT(far, 639);
}

}  // namespace
}  // namespace tellura::vgamap
