// How well the zone finders know the world: the README's copy is what the
// committed cities give with the outlines as they are, the share of people
// given their zone does not fall below what the outlines reached, and the
// reader refuses a file that does not match.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/zoneaccuracy/measure/zoneaccuracy.h"

namespace tellura::testing {
namespace {

using namespace zoneaccuracy;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ZoneAccuracy : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string path = std::string(TELLURA_SOURCE_DIR) + "/tools/zoneaccuracy/cities.csv";
        std::ifstream csv(path);
        ASSERT_TRUE(csv) << path;
        cities_ = new std::vector<City>(readCities(csv, path));
        found_ = new std::vector<Found>(findZones(*cities_, TELLURA_DATA_DIR));
    }
    static void TearDownTestSuite() {
        delete cities_;
        delete found_;
    }
    static std::vector<City>* cities_;
    static std::vector<Found>* found_;
};
std::vector<City>* ZoneAccuracy::cities_ = nullptr;
std::vector<Found>* ZoneAccuracy::found_ = nullptr;

TEST_F(ZoneAccuracy, ReadmeShowsWhatTheCommittedCitiesGive) {
    const std::string readme = fileText(std::string(TELLURA_SOURCE_DIR) + "/README.md");
    EXPECT_EQ(readmeReport(readme), report(*cities_, *found_))
        << "the zone finders' figures changed: make zone-accuracy, or build/tools/tellura-zone-accuracy "
           "tools/zoneaccuracy/cities.csv data --update README.md";
}

TEST_F(ZoneAccuracy, TheShareOfPeopleGivenTheirZoneDoesNotFall) {
    // What the outlines reached; raise these when the outlines get better.
    constexpr double vgaFloor = 0.995, cgaFloor = 0.975;
    const Figures f = measure(*cities_, *found_);
    EXPECT_GE(f.vga.wholeHourShare, vgaFloor);
    EXPECT_GE(f.cga.wholeHourShare, cgaFloor);
}

TEST(ZoneAccuracyFile, RefusesCitiesThatDoNotMatch) {
    const std::string header = "city,country,country_name,tz,latitude,longitude_west,population,standard_zone\n";
    const std::string row = "London,GB,United Kingdom,Europe/London,51.50853,0.12574,7556900,0\n";
    struct Case {
        const char* what;
        std::string csv;
        const char* message;
    } cases[] = {
        {"no header", "# only a note\n", "x.csv: no header line"},
        {"other columns", "city,country\n" + row, "x.csv:1: the columns are not"},
        {"a field missing", header + "London,GB,United Kingdom,Europe/London,51.5,0.1,7556900\n",
         "x.csv:2: 7 fields, not 8"},
        {"letters for a number", header + "London,GB,United Kingdom,Europe/London,51.5,0.1,many,0\n",
         "x.csv:2: not a number: many"},
        {"a zone of 24", header + "London,GB,United Kingdom,Europe/London,51.5,0.1,7556900,24\n",
         "x.csv:2: a value out of its range"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.csv);
        try {
            readCities(in, "x.csv");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BadCities& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
    // A quoted name may hold a comma.
    std::istringstream quoted(header + "\"Washington, D.C.\",US,United States,America/New_York,38.9,77.0,689545,5\n");
    const std::vector<City> read = readCities(quoted, "x.csv");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "Washington, D.C.");
    EXPECT_TRUE(read[0].wholeHour());
}

}  // namespace
}  // namespace tellura::testing
