// The zone outline file of the VGA finder and the zone boundary lines of the
// VGA map, against the CGA edition's built-in outline table they come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cgamap/zone_outline_table.h"
#include "shipped_files.h"

namespace tellura {
namespace {

using datatest::numberStream;
using datatest::shippedFile;
using Point = std::pair<double, double>;
using Polyline = std::vector<Point>;

// Polylines of a pair stream; `zoneEnds` counts the zone markers.
std::vector<Polyline> polylines(const std::vector<double>& v, double lineEnd, double zoneEnd, int& zoneEnds) {
    // Begins with one empty line so that out.back() is valid for the first point.
    std::vector<Polyline> out(1);
    zoneEnds = 0;
    // Values are taken two at a time, longitude first; an odd value left at the end is ignored.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        // Both halves must equal the marker, otherwise the pair is kept as a point. A zone marker
        // closes the current line as well, so no line marker is needed before it.
        if (v[i] == lineEnd && v[i + 1] == lineEnd) {
            out.emplace_back();
        } else if (v[i] == zoneEnd && v[i + 1] == zoneEnd) {
            ++zoneEnds;
            out.emplace_back();
        } else {
            out.back().push_back({v[i], v[i + 1]});
        }
    }
    // The final marker opens a line that gets no points, and only that one is dropped. Two markers
    // in a row leave an empty line in the middle, which the callers' checks for at least two
    // points then report.
    if (out.back().empty()) out.pop_back();
    return out;
}

TEST(ZoneOutlineTable, TwentyFourZonesOfValidOutlines) {
    // Widened to double because polylines takes doubles; widening a float is exact, so no value
    // changes.
    const std::vector<double> values(zoneOutlineTable.begin(), zoneOutlineTable.end());
    int zones = 0;
    const auto lines = polylines(values, zoneOutlineLineEnd, zoneOutlineZoneEnd, zones);
    EXPECT_EQ(zones, 24);
    EXPECT_EQ(values.end()[-2], zoneOutlineZoneEnd);
    EXPECT_EQ(values.end()[-1], zoneOutlineZoneEnd);
    for (const auto& line : lines) {
        EXPECT_GE(line.size(), 2u);
        for (auto [lon, lat] : line) {
            EXPECT_LE(std::abs(lat), 80.0);
            EXPECT_LE(lon, 187.5);
            EXPECT_GE(lon, -180.0);
        }
    }
    // The points east of the date line stay as written; readers reduce them.
    EXPECT_NE(std::find(values.begin(), values.end(), 187.5f), values.end());
    // The f suffix matters: 180.1 has no exact binary form, so the double 180.1 would not equal
    // the widened float.
    EXPECT_NE(std::find(values.begin(), values.end(), 180.1f), values.end());
}

// Values are compared index by index, so the file must keep the table's order and length, with
// only the two markers written differently.
TEST(FinderOutlineFile, IsTheBuiltInTableWithFourDigitMarkers) {
    const auto file = numberStream(shippedFile("V35TZDET.DAT"));
    ASSERT_EQ(file.size(), zoneOutlineTable.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        const float builtIn = zoneOutlineTable[i];
        const double expected = builtIn == zoneOutlineLineEnd ? 8888.0 : builtIn == zoneOutlineZoneEnd ? 9999.0 : builtIn;
        // Narrowed to float because the file's decimals are parsed as doubles while the table
        // holds floats.
        EXPECT_FLOAT_EQ(static_cast<float>(file[i]), static_cast<float>(expected)) << "value " << i;
    }
}

// Joins the points in order with six decimals each, so the direction of a line is part of its key.
std::string key(const Polyline& line) {
    std::string k;
    for (auto [lon, lat] : line) k += std::to_string(lon) + "," + std::to_string(lat) + " ";
    return k;
}

TEST(BoundaryLineFile, EachOutlineOnceWithinTheMapAndEndedByTheFileMarker) {
    const auto file = numberStream(shippedFile("V35TZDR.DAT"));
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.end()[-2], 9999);
    EXPECT_EQ(file.end()[-1], 9999);
    int ends = 0;
    const auto lines = polylines(file, 8888, 9999, ends);
    // Zones are not separated in this file: its outlines are divided by 8888 pairs, and 9999
    // serves as the end of the file.
    EXPECT_EQ(ends, 1);  // only the final pair
    std::set<std::string> drawn;
    for (const auto& line : lines) {
        EXPECT_GE(line.size(), 2u);
        for (auto [lon, lat] : line) {
            EXPECT_GE(lon, -180.0);
            EXPECT_LE(lon, 180.0);  // the map reader does not reduce longitudes
        }
        const Polyline back(line.rbegin(), line.rend());
        EXPECT_EQ(drawn.count(key(back)), 0u) << "drawn twice: " << key(line);
        drawn.insert(key(line));
    }
    // Every outline of the table is drawn, reduced into -180..180.
    const std::vector<double> values(zoneOutlineTable.begin(), zoneOutlineTable.end());
    int zones = 0;
    // Each line is taken by value because its longitudes are changed below.
    for (auto line : polylines(values, zoneOutlineLineEnd, zoneOutlineZoneEnd, zones)) {
        for (auto& [lon, lat] : line) {
            // 187.5 becomes -172.5 and 180.1 becomes about -179.9, while 180 itself stays.
            if (lon > 180) lon = static_cast<double>(static_cast<float>(lon) - 360.0f);
        }
        // Built after the reduction, so both directions are compared in the map's range.
        Polyline back(line.rbegin(), line.rend());
        bool found = false;
        for (const auto& drawnLine : lines) {
            auto same = [](const Polyline& a, const Polyline& b) {
                // The sizes are compared first because this form of std::equal reads as many
                // points from b as a has. The tolerance absorbs the difference between decimal
                // text and float values.
                return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Point p, Point q) {
                    return std::abs(p.first - q.first) < 1e-3 && std::abs(p.second - q.second) < 1e-3;
                });
            };
            // An outline counts as drawn in either direction, since the file may run it the
            // opposite way from the table.
            found = found || same(drawnLine, line) || same(drawnLine, back);
        }
        EXPECT_TRUE(found) << "not drawn: " << key(line);
    }
}

}  // namespace
}  // namespace tellura
