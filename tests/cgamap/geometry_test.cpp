#include <gtest/gtest.h>

#include "cgamap/geometry.h"

namespace tellura::cgamap {
namespace {

TEST(CgaGeometry, RowsOfLatitudesByMeridionalParts) {
    const struct {
        float latitude;
        int row;
    } cases[] = {
        {80, 18}, {60, 63}, {30, 94}, {0, 116}, {-30, 138}, {-60, 169}, {-70, 186},
    };
    for (const auto& c : cases) EXPECT_EQ(latitudeToRow(c.latitude), c.row) << c.latitude;
}

TEST(CgaGeometry, ColumnsOfLongitudesAndHours) {
    const struct {
        float longitude;   // west positive
        float column;
    } longitudes[] = {{180, 30}, {0, 174}, {-180, 318}, {81.7f, 108.64f}};
    for (const auto& c : longitudes)
        EXPECT_FLOAT_EQ(longitudeToColumn(c.longitude), c.column) << c.longitude;
    const struct {
        float hours;
        float column;
    } hours[] = {{0, 30}, {6, 102}, {12, 174}, {18, 246}, {24, 318}};
    for (const auto& c : hours) EXPECT_FLOAT_EQ(hourToColumn(c.hours), c.column) << c.hours;
}

TEST(CgaGeometry, FractionalCoordinatesRoundToNearestHalvesToEven) {
    EXPECT_EQ(pixelOf(172.8), 173);
    EXPECT_EQ(pixelOf(176.4), 176);
    EXPECT_EQ(pixelOf(40.5), 40);
    EXPECT_EQ(pixelOf(41.5), 42);
}

}  // namespace
}  // namespace tellura::cgamap
