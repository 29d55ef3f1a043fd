// GAZ35.DAT: fixed 62-byte display lines under the gazetteer's headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "shipped_files.h"

namespace tellura {
namespace {

using datatest::records;
using datatest::shippedFile;

// Checks the gazetteer as raw fixed-width text: each test loads the file afresh, and those that
// look at fields cut it into records of this size and pick the fields out by column number. The
// small helpers below trim, lower and validate fields for the tests on layout, sort order,
// coordinates and coverage of the US states. Numbers are parsed only from fixed column ranges, so
// a shift of a single byte upsets the layout checks first.
constexpr std::size_t RecordSize = 62;

// Strips spaces only, not tabs or line ends. A blank field is caught first, because substr with
// npos as its start would throw.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string lowered(std::string s) {
    // tolower is defined only for unsigned char values and EOF, so a char that may be negative is
    // cast first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A field of columns first..last (counted from 1).
std::string columns(const std::string& record, int first, int last) {
    // Turns one-based inclusive columns into an offset and a length: 38..41 becomes substr(37, 4),
    // which is r[37] to r[40].
    return record.substr(first - 1, last - first + 1);
}

// Accepts digits with an optional leading minus, padded on the left only. "  41" and "  -0" pass;
// a lone "-", a blank field and "41 " fail.
bool isWholeNumber(const std::string& field) {
    const std::string t = trimmed(field);
    if (t.empty()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!(std::isdigit(static_cast<unsigned char>(t[i])) || (i == 0 && t[i] == '-' && t.size() > 1))) return false;
    }
    return field.back() != ' ';  // right-aligned under its heading
}

TEST(Gazetteer, TwentyFivePagesOfSeventeenRecordsWithoutSeparators) {
    const std::string text = shippedFile("GAZ35.DAT");
    // That is 425 records, 26350 bytes in all; a line end after each record would add to the
    // length.
    EXPECT_EQ(text.size(), 25u * 17u * RecordSize);
    EXPECT_TRUE(datatest::printableAscii(text));  // no CR LF between records
}

TEST(Gazetteer, ColumnsStandUnderTheHeadings) {
    // "COUNTRY              CITY             DEG   MIN      DEG   MIN"
    const auto all = records(shippedFile("GAZ35.DAT"), RecordSize);
    ASSERT_EQ(all.size(), 425u);
    for (const std::string& r : all) {
        SCOPED_TRACE(r);
        EXPECT_NE(r[0], ' ');                               // region from column 1
        // Indexes here count from 0, so r[20] is column 21, the gap between region and city, and
        // r[37] is column 38, the gap before the latitude.
        EXPECT_EQ(r[20], ' ');
        EXPECT_NE(r[21], ' ');                              // city from column 22
        EXPECT_EQ(r[37], ' ');
        // These four must stop the test on failure, since std::stoi below throws when a field
        // holds no number.
        ASSERT_TRUE(isWholeNumber(columns(r, 38, 41)));     // latitude degrees to column 41
        ASSERT_TRUE(isWholeNumber(columns(r, 42, 47)));     // minutes under MIN at 45-47
        ASSERT_TRUE(isWholeNumber(columns(r, 48, 56)));     // longitude degrees to column 56
        ASSERT_TRUE(isWholeNumber(columns(r, 57, 62)));     // minutes under MIN at 60-62
        const int latDegrees = std::stoi(columns(r, 38, 41));
        const int lonDegrees = std::stoi(columns(r, 48, 56));
        EXPECT_LE(std::abs(latDegrees), 90);
        EXPECT_LE(std::abs(lonDegrees), 180);
        EXPECT_LE(std::stoi(columns(r, 42, 47)), 59);
        EXPECT_LE(std::stoi(columns(r, 57, 62)), 59);
    }
}

TEST(Gazetteer, SortedByRegionThenCity) {
    const auto all = records(shippedFile("GAZ35.DAT"), RecordSize);
    for (std::size_t i = 1; i < all.size(); ++i) {
        // Both keys are trimmed and lowered, so padding and capitals do not affect the order.
        const auto region = [](const std::string& r) { return lowered(trimmed(columns(r, 1, 21))); };
        const auto city = [](const std::string& r) { return lowered(trimmed(columns(r, 22, 38))); };
        // The city comparison is strict, so a region and city pair listed twice in a row fails as
        // well.
        const bool ordered = region(all[i - 1]) < region(all[i]) ||
                             (region(all[i - 1]) == region(all[i]) && city(all[i - 1]) < city(all[i]));
        EXPECT_TRUE(ordered) << all[i - 1] << "\n" << all[i];
    }
}

// Real coordinates, north and west positive, the sign on the degrees.
// Expected values in signed minutes of arc (41 30 N is 41 * 60 + 30).
TEST(Gazetteer, KnownPlaces) {
    struct Case { const char* region; const char* city; int latMinutes, lonMinutes; int tolerance; };
    const Case cases[] = {
        {"Ohio", "Cleveland", 41 * 60 + 30, 81 * 60 + 42, 1},  // the product's own example
        {"Australia", "Sydney", -(33 * 60 + 52), -(151 * 60 + 13), 2},
        {"Japan", "Tokyo", 35 * 60 + 41, -(139 * 60 + 42), 3},
        {"Argentina", "Buenos Aires", -(34 * 60 + 36), 58 * 60 + 23, 3},
        {"United Kingdom", "London", 51 * 60 + 30, 8, 3},
        {"Ecuador", "Quito", -13, 78 * 60 + 31, 3},  // shown as -0 13
        {"Alaska", "Anchorage", 61 * 60 + 13, 149 * 60 + 54, 3},
    };
    const auto signedMinutes = [](const std::string& degrees, const std::string& minutes) {
        const int d = std::stoi(degrees), m = std::stoi(minutes);
        // The sign is read from the text because std::stoi turns "-0" into plain 0. Quito's -0 13
        // thus gives -13, and Sydney's -33 52 gives -(33 * 60 + 52) = -2032. The minutes carry no
        // sign of their own and take that of the degrees.
        return (trimmed(degrees)[0] == '-' ? -1 : 1) * (std::abs(d) * 60 + m);
    };
    const auto all = records(shippedFile("GAZ35.DAT"), RecordSize);
    for (const Case& c : cases) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const std::string& r) {
            // Trimmed fields must match exactly, capitals included.
            return trimmed(columns(r, 1, 21)) == c.region && trimmed(columns(r, 22, 38)) == c.city;
        });
        // Ends the test before the end iterator could be dereferenced below.
        ASSERT_NE(found, all.end()) << c.city;
        const std::string& r = *found;
        EXPECT_NEAR(signedMinutes(columns(r, 38, 41), columns(r, 42, 47)), c.latMinutes, c.tolerance) << r;
        EXPECT_NEAR(signedMinutes(columns(r, 48, 56), columns(r, 57, 62)), c.lonMinutes, c.tolerance) << r;
    }
}

// The whole region field is compared, so "West Virginia" does not count for "Virginia". One record
// is enough for each name.
TEST(Gazetteer, EveryUsStateHasItsCities) {
    const char* states[] = {
        "Alabama",        "Alaska",        "Arizona",        "Arkansas",       "California",
        "Colorado",       "Connecticut",   "Delaware",       "Florida",        "Georgia",
        "Hawaii",         "Idaho",         "Illinois",       "Indiana",        "Iowa",
        "Kansas",         "Kentucky",      "Louisiana",      "Maine",          "Maryland",
        "Massachusetts",  "Michigan",      "Minnesota",      "Mississippi",    "Missouri",
        "Montana",        "Nebraska",      "Nevada",         "New Hampshire",  "New Jersey",
        "New Mexico",     "New York",      "North Carolina", "North Dakota",   "Ohio",
        "Oklahoma",       "Oregon",        "Pennsylvania",   "Rhode Island",   "South Carolina",
        "South Dakota",   "Tennessee",     "Texas",          "Utah",           "Vermont",
        "Virginia",       "Washington",    "West Virginia",  "Wisconsin",      "Wyoming",
        "District of Columbia"};
    const auto all = records(shippedFile("GAZ35.DAT"), RecordSize);
    for (const char* state : states) {
        const auto n = std::count_if(all.begin(), all.end(),
                                     [&](const std::string& r) { return trimmed(columns(r, 1, 21)) == state; });
        EXPECT_GE(n, 1) << state;
    }
}

}  // namespace
}  // namespace tellura
