// The VGA map's city lookup table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "vgamap/city_table.h"
#include "vgamap/geometry.h"
#include "shipped_files.h"

namespace tellura {
namespace {

// The name the lookup reports at (column, row): the first entry whose
// windows hold it, or nothing.
std::string firstMatch(int column, int row) {
    // Table order decides where windows overlap, and both ends of a window count. Row 167, column
    // 406 lies in the windows of Glasgow (rows 166..168) and Glascow (167..169); the earlier
    // entry, Glasgow, is returned.
    for (const CityTableEntry& e : cityTable) {
        if (row >= e.rowFirst && row <= e.rowLast && column >= e.columnFirst && column <= e.columnLast) return e.name;
    }
    return "";
}

// Compares the whole name, case included, and gives the first entry that has it, or -1. Callers
// must check for -1 before they index the table.
int indexOf(const char* name) {
    for (std::size_t i = 0; i < cityTable.size(); ++i) if (std::strcmp(cityTable[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

TEST(CityTable, TellingRows) {
    struct Case { const char* name; int rowFirst, rowLast, columnFirst, columnLast; };
    const Case cases[] = {
        {"Fairbanks, Alaska", 135, 137, 175, 177},
        {"Glasgow, Scotland", 166, 168, 405, 407},
        {"Glascow, Scotland", 167, 169, 405, 407},
        {"Cincinnati, Ohio", 208, 210, 278, 279},
        {"Townsville, Aus.", 311, 313, 71, 73},
        {"Sydney, Australia", 338, 340, 78, 80},
        {"Cape Town, S Africa", 339, 340, 441, 443},
        {"Pt Elizabeth, S Afr", 339, 340, 453, 455},
        {"Darwin, Argentina", 388, 390, 303, 305},
    };
    for (const Case& c : cases) {
        const int i = indexOf(c.name);
        // An ASSERT rather than an EXPECT: it ends the test here, before a -1 could be used as an
        // index on the next line.
        ASSERT_GE(i, 0) << c.name;
        const CityTableEntry& e = cityTable[i];
        EXPECT_EQ(e.rowFirst, c.rowFirst) << c.name;
        EXPECT_EQ(e.rowLast, c.rowLast) << c.name;
        EXPECT_EQ(e.columnFirst, c.columnFirst) << c.name;
        EXPECT_EQ(e.columnLast, c.columnLast) << c.name;
        EXPECT_GE(e.row, e.rowFirst);
        EXPECT_LE(e.row, e.rowLast);
        EXPECT_GE(e.column, e.columnFirst);
        EXPECT_LE(e.column, e.columnLast);
    }
    EXPECT_STREQ(cityTable.front().name, "Fairbanks, Alaska");
    EXPECT_STREQ(cityTable.back().name, "Darwin, Argentina");
}

// The odd spellings are expected values. Correcting one in the table, or inserting an entry ahead
// of a listed index, fails this test.
TEST(CityTable, NamesKeepTheirPlacesAndSpelling) {
    struct Case { int index; const char* name; };
    const Case cases[] = {
        {0, "Fairbanks, Alaska"}, {19, "Glasgow, Scotland"}, {22, "Glascow, Scotland"},
        {106, "Rapid Dity, S.D."}, {128, "Sofia, Bulgariaa"}, {377, "Kinshasa, Ziare"},
        {420, "Sydney, Australia"}, {434, "Darwin, Argentina"},
    };
    for (const Case& c : cases) EXPECT_STREQ(cityTable[c.index].name, c.name);
    for (const CityTableEntry& e : cityTable) {
        const std::string name = e.name;
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), cityNameWidth) << name;
        EXPECT_TRUE(datatest::printableAscii(name)) << name;
    }
}

// A window is the centre +-1, or two wide with the centre in it.
bool windowAround(int centre, int first, int last) {
    // Glasgow's rows 166..168 around 167 pass by the first form. Cincinnati's columns 278..279
    // pass by the second, with either of the two as centre. A window one pixel wide or wider than
    // three fails both.
    return (first == centre - 1 && last == centre + 1) || (last - first == 1 && first <= centre && centre <= last);
}

TEST(CityTable, WindowsAreTheCentrePlusOrMinusOneElseNarrower) {
    int narrow = 0;
    for (const CityTableEntry& e : cityTable) {
        EXPECT_GE(e.row, 135) << e.name;
        EXPECT_LE(e.row, 389) << e.name;
        // Columns 64..639 are 576 pixels, a full turn of 360 degrees at 1.6 pixels a degree, so a
        // longitude has one column in the table and not a second one a turn away.
        EXPECT_GE(e.column, 64) << e.name;
        EXPECT_LE(e.column, 639) << e.name;
        EXPECT_TRUE(windowAround(e.row, e.rowFirst, e.rowLast)) << e.name;
        EXPECT_TRUE(windowAround(e.column, e.columnFirst, e.columnLast)) << e.name;
        // Counts entries, not windows: a city narrow in both directions would add one, not two. A
        // full window spans last - first = 2, a narrow one 1, as with Cape Town's rows 339..340.
        if (e.rowLast - e.rowFirst != 2 || e.columnLast - e.columnFirst != 2) ++narrow;
    }
    EXPECT_EQ(narrow, 3);  // Cincinnati, Cape Town, Pt Elizabeth
}

// North first; the two entries listed among the wrong latitudes stand at
// their real places instead.
TEST(CityTable, InOrderOfRow) {
    // Zero lies above the northernmost row allowed, 135, so the first entry passes. Equal rows
    // pass too.
    int previous = 0;
    for (const CityTableEntry& e : cityTable) {
        const std::string name = e.name;
        // Skipped before previous is updated, so the row of an entry out of order does not become
        // the bar for the one after it.
        if (name == "Nuku Alofa, Tonga" || name == "Medan, Indonesia") continue;
        EXPECT_GE(e.row, previous) << name;
        previous = e.row;
    }
}

// The Glasgow and Glascow cases depend on table order: row 169 is past Glasgow's window and falls
// through to Glascow, while row 167 is in both and goes to the earlier entry.
TEST(CityTable, LookupAtAndAroundCentres) {
    struct Case { int column, row; const char* expected; };
    const Case cases[] = {
        {406, 169, "Glascow, Scotland"},
        {406, 167, "Glasgow, Scotland"},
        {406, 166, "Glasgow, Scotland"},
        {72, 312, "Townsville, Aus."},
        {73, 313, "Townsville, Aus."},
        {279, 209, "Cincinnati, Ohio"},
        {442, 340, "Cape Town, S Africa"},
        {454, 339, "Pt Elizabeth, S Afr"},
        {304, 389, "Darwin, Argentina"},
        {176, 136, "Fairbanks, Alaska"},
        {178, 136, ""},  // two pixels off
        {176, 134, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(firstMatch(c.column, c.row), c.expected) << c.column << "," << c.row;
}

// No entry is hidden behind earlier ones: each is reported somewhere.
TEST(CityTable, EveryCityIsReportedSomewhere) {
    // Scanning an entry's own window is enough, because firstMatch cannot return that entry for a
    // pixel outside it. Glascow passes through its row 169, which Glasgow's window does not cover.
    for (const CityTableEntry& e : cityTable) {
        bool reported = false;
        for (int row = e.rowFirst; row <= e.rowLast; ++row)
            for (int column = e.columnFirst; column <= e.columnLast; ++column)
                reported = reported || firstMatch(column, row) == e.name;
        EXPECT_TRUE(reported) << e.name;
    }
}

// Centres come from the places' real coordinates through the map geometry.
TEST(CityTable, CentresStandOnTheirPlaces) {
    struct Case { const char* name; float lat; float lonWest; };
    const Case cases[] = {
        {"Cleveland, Ohio", 41.50f, 81.69f},
        {"London, England", 51.51f, 0.13f},
        {"Kuybyshev, Russia", 53.20f, -50.15f},
        {"Tokyo, Japan", 35.69f, -139.69f},
        {"Auckland, N Zealand", -36.85f, -174.76f},
        {"Honolulu, Hawaii", 21.31f, 157.86f},
        {"Rio de Janeiro, Br.", -22.91f, 43.17f},
        {"Nuku Alofa, Tonga", -21.14f, 175.20f},
        {"Medan, Indonesia", 3.59f, -98.67f},
    };
    for (const Case& c : cases) {
        const int i = indexOf(c.name);
        ASSERT_GE(i, 0) << c.name;
        // Longitude 0 stands at column 413, and west-positive degrees move left by 1.6 pixels
        // each. Tokyo gives 413 + 223.5, rounded to 637, and stays. Auckland gives 693, past the
        // right edge at 639, and wraps by a full turn to 117.
        int column = static_cast<int>(std::lround(413 - 1.6 * c.lonWest));
        if (column > 639) column -= 576;
        EXPECT_NEAR(cityTable[i].row, vgamap::rowOfLatitude(c.lat), 1) << c.name;
        EXPECT_NEAR(cityTable[i].column, column, 1) << c.name;
    }
}

}  // namespace
}  // namespace tellura
