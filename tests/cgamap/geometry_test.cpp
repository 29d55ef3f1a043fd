/*
 * Pins the conversions from latitude, longitude and hour to CGA rows and columns. The first tests
 * compare known places and times with their positions and fix how fractions round. The last feeds
 * in poles, huge numbers and NaN, where only bounds are checked, since the exact result does not
 * matter as long as it stays in range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cgamap/geometry.h"
#include "cgamap/maplayers.h"

namespace tellura::cgamap {
namespace {

TEST(CgaGeometry, RowsOfLatitudesByMeridionalParts) {
    // Rows mirror about the equator at 116 and spread towards the poles: 30 degrees is 22 rows
    // away, 60 degrees 53.
    const struct {
        float latitude;
        int row;
    } cases[] = {
        {80, 18}, {60, 63}, {30, 94}, {0, 116}, {-30, 138}, {-60, 169}, {-70, 186},
    };
    for (const auto& c : cases) EXPECT_EQ(rowOfLatitude(c.latitude), c.row) << c.latitude;
}

TEST(CgaGeometry, ColumnsOfLongitudesAndHours) {
    // The 288 columns span 360 degrees, 0.8 a degree: 81.7 west gives 30 + 98.3 * 0.8 = 108.64.
    const struct {
        float longitude;   // west positive
        float column;
    } longitudes[] = {{180, 30}, {0, 174}, {-180, 318}, {81.7f, 108.64f}};
    for (const auto& c : longitudes)
        EXPECT_FLOAT_EQ(columnOfLongitude(c.longitude), c.column) << c.longitude;
    // An hour is 12 columns wide, so noon shares column 174 with Greenwich.
    const struct {
        float hours;
        float column;
    } hours[] = {{0, 30}, {6, 102}, {12, 174}, {18, 246}, {24, 318}};
    for (const auto& c : hours) EXPECT_FLOAT_EQ(columnOfTime(c.hours), c.column) << c.hours;
}

TEST(CgaGeometry, FractionalCoordinatesRoundToNearestHalvesToEven) {
    EXPECT_EQ(pixelOf(172.8), 173);
    EXPECT_EQ(pixelOf(176.4), 176);
    EXPECT_EQ(pixelOf(40.5), 40);
    EXPECT_EQ(pixelOf(41.5), 42);
}

// The poles and values no file may hold: rows held far off the screen,
// columns of places wrapped into the map, never an integer overflow or a
// loop without end.
TEST(CgaGeometry, PolesAndWildValuesStayOffTheScreenOrWrapIntoIt) {
    const float nan = std::nanf("");
    // NaN counts as far north, landing above the screen like the pole.
    for (float latitude : {90.0f, 1e38f, nan}) EXPECT_LT(rowOfLatitude(latitude), -10000) << latitude;
    for (float latitude : {-90.0f, -1e38f}) EXPECT_GT(rowOfLatitude(latitude), 10000) << latitude;
    EXPECT_LT(rowOfLatitude(85), FrameTop);
    EXPECT_FALSE(onMapRows(rowOfLatitude(85)));
    EXPECT_FALSE(onMapRows(rowOfLatitude(-75)));
    EXPECT_TRUE(onMapRows(rowOfLatitude(-70)));
    EXPECT_EQ(pixelOf(1e300), 100000);
    EXPECT_EQ(pixelOf(-1e300), -100000);
    for (float longitude : {1e38f, -1e38f, 1e7f, -1e9f, nan})
        for (float hours : {0.0f, 12.5f, 23.9f}) {
            const float column = localTimeColumn(longitude, hours);
            // Comparisons with NaN are false, so these bounds also fail on a NaN column.
            EXPECT_GE(column, FrameLeft) << longitude << " at " << hours;
            EXPECT_LE(column, FrameRight) << longitude << " at " << hours;
        }
    PresentSettings s;
    for (float zone : {1e6f, -90.0f, 1e38f, nan}) {
        s.timeZone = zone;
        const float hours = astro::greenwichHours(astro::placeOf(s), 12, 0, 0);
        EXPECT_GE(hours, 0) << zone;
        EXPECT_LT(hours, 24) << zone;
    }
}

}  // namespace
}  // namespace tellura::cgamap
