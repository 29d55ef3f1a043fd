// The accuracy tables: the README's copy is the one the committed references
// give with the engine as it is now, bad reference files are refused, and
// errors across midnight or a new moon are counted the short way round.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/accuracy/compare/comparison.h"

namespace tellura::testing {
namespace {

using namespace accuracy;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string header =
    "place,latitude,longitude,zone,date,julian_date_ut,sunrise_min,sunset_min,declination_deg,"
    "equation_of_time_min,moon_illuminated_pct,moon_age_days,sun_distance_km,moon_distance_km\n";
// Cleveland, 1 January 1900 at noon EST.
const std::string row =
    "Cleveland,41.499,-81.695,-5,1900-01-01,2415021.208333,473.581,1027.678,-23.00614,-3.7685,0.054,"
    "0.1302,147094721,365934.8\n";

TEST(AccuracyTables, ReadmeShowsWhatTheCommittedReferencesGive) {
    const std::string csvPath = std::string(TELLURA_SOURCE_DIR) + "/tools/accuracy/reference.csv";
    std::ifstream csv(csvPath);
    ASSERT_TRUE(csv) << csvPath;
    const std::string tables = accuracyReport(readReferences(csv, csvPath));
    const std::string readme = fileText(std::string(TELLURA_SOURCE_DIR) + "/README.md");
    EXPECT_EQ(readmeTables(readme), tables)
        << "the engine's figures changed: make accuracy, or "
           "build/tools/tellura-accuracy tools/accuracy/reference.csv --update README.md";
}

TEST(AccuracyTables, RefusesReferencesThatDoNotMatch) {
    struct Case {
        const char* what;
        std::string csv;
        const char* message;
    };
    std::string swapped = header;
    swapped.replace(swapped.find("sunrise_min,sunset_min"), 22, "sunset_min,sunrise_min");
    std::string shortRow = row;
    shortRow.erase(shortRow.rfind(','));
    std::string letters = row;
    letters.replace(letters.find("-23.00614"), 9, "-23.0o614");
    // The same noon read in the Gregorian calendar for a year the page
    // counts in the Julian one.
    const std::string gregorian =
        "Rome,41.903,12.496,1,1000-01-15,2086316.958333,,,0,0,0,0,147000000,380000.0\n";
    const Case cases[] = {
        {"empty file", "", "x.csv:1: the file is empty"},
        {"a column missing", header.substr(0, header.rfind(',')) + "\n" + row, "x.csv:1: the columns are not"},
        {"columns swapped", swapped + row, "x.csv:1: the columns are not"},
        {"a row one field short", header + row + shortRow, "x.csv:3: 13 fields, the header has 14"},
        {"a row with a field too many", header + row.substr(0, row.size() - 1) + ",1\n", "x.csv:2: 15 fields"},
        {"letters in a number", header + letters, "x.csv:2: declination_deg \"-23.0o614\" is not a number"},
        {"no date", header + "Rome,41.903,12.496,1,1000-13-15,2086329.958333,,,0,0,0,0,1,1\n",
         "x.csv:2: date \"1000-13-15\""},
        {"a header only", header, "x.csv:2: no cases"},
        {"the calendars disagree", header + gregorian, "line 2: the page's instant 2086321.958333 is not the reference's 2086316.958333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.csv);
        try {
            accuracyReport(readReferences(in, "x.csv"));
            ADD_FAILURE() << "accepted";
        } catch (const BadReferences& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AccuracyTables, ErrorsAcrossMidnightAndNewMoonAreShort) {
    std::istringstream in(header + row);
    Reference r = readReferences(in, "x.csv").front();
    const AlmanacFigures f = almanacFigures(r);
    ASSERT_TRUE(f.riseAndSet);
    // A reference a minute earlier than the page, on the other side of
    // midnight, and a new moon 0.2 days later than the page's.
    r.sunriseMinutes = f.sunriseMinutes + 1440 - 1;
    r.sunsetMinutes = f.sunsetMinutes - 1440 + 2;
    r.moonAgeDays = f.moonAgeDays + 29.530589 - 0.2;
    const std::string tables = accuracyReport({r});
    EXPECT_NE(tables.find("| Sunrise (min) | 1 | 1.00 | 1.00 | 1.00 |"), std::string::npos) << tables;
    EXPECT_NE(tables.find("| Sunset (min) | 1 | 2.00 |"), std::string::npos) << tables;
    EXPECT_NE(tables.find("| Age of the Moon (days) | 1 | 0.20 |"), std::string::npos) << tables;
}

}  // namespace
}  // namespace tellura::testing
