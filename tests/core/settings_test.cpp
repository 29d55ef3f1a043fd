/*
 * Checks how the present settings and the highlighted places are written to and read from their
 * pair of files, in the VGA and the CGA edition. The record texts are compared first; after that
 * the tests save and load real files in a working directory, and a refusal is observed as the
 * message of a FatalStop. Loads must either deliver a complete, valid pair or leave the caller's
 * records alone, and saves must either replace both files or say what is still old. Several tests
 * fork child processes, to limit file sizes, give up root or save concurrently. The FailedSave
 * fixture starts from an existing pair, so that intact old files can be recognised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>

#include <filesystem>
#include <string>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "astro/timebase.h"
#include "core/settings.h"
#include "core/stop.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/settings.h"

namespace tellura {
namespace {

using testing::WorkDir;

// The shipped "TLV35.DAT": Cleveland with zone lines and the mouse readout on.
PresentSettings shippedSettings() {
    // Rows further down spell this record out as literal text, so a change to any value here has
    // to be carried into them.
    PresentSettings s = testing::cleveland();
    s.showZoneLines = 1;
    s.mouseReadout = 1;
    return s;
}

// The comments have 5 and 14 characters, so padding to 15 adds ten blanks to one and a single
// blank to the other.
HighlightedLocations twoPlaces() {
    HighlightedLocations places;
    places.count = 2;
    places.entries[0] = {30.05f, -31.25f, "CAIRO"};
    places.entries[1] = {-33.86667f, -151.2f, "SYDNEY HARBOUR"};
    return places;
}

// The file keeps the offset to 16 digits; 15 must survive.
std::string fifteenDigits(double value) {
    // One digit before the point and 14 after it make 15. The longest result, with sign and
    // three-digit exponent, takes 22 characters and fits the buffer.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.14e", value);
    return digits;
}

// Singles are compared exactly, because the file text must read back to the identical value. Only
// the clock offset, a double, is compared by its first 15 digits.
void expectSameSettings(const PresentSettings& a, const PresentSettings& b, bool vgaFields) {
    EXPECT_EQ(a.timeZone, b.timeZone);
    EXPECT_EQ(a.latitude, b.latitude);
    EXPECT_EQ(a.longitude, b.longitude);
    EXPECT_EQ(a.latDegrees, b.latDegrees);
    EXPECT_EQ(a.latMinutes, b.latMinutes);
    EXPECT_EQ(a.lonDegrees, b.lonDegrees);
    EXPECT_EQ(a.lonMinutes, b.lonMinutes);
    EXPECT_EQ(a.daylightSaving, b.daylightSaving);
    EXPECT_EQ(fifteenDigits(a.clockOffsetDays), fifteenDigits(b.clockOffsetDays));
    // A CGA record ends after its ninth field, so the remaining members have no counterpart in the
    // file.
    if (!vgaFields) return;
    EXPECT_EQ(a.brightness, b.brightness);
    EXPECT_EQ(a.showZoneLines, b.showZoneLines);
    EXPECT_EQ(a.showAnalemma, b.showAnalemma);
    EXPECT_EQ(a.mouseReadout, b.mouseReadout);
    EXPECT_EQ(a.mapNumber, b.mapNumber);
    EXPECT_EQ(a.showCities, b.showCities);
    EXPECT_EQ(a.returnTarget, b.returnTarget);
}

// The message of the stop a call ends in ("" when it does not stop).
template <typename F>
std::string stopMessage(F&& call) {
    // Only FatalStop is turned into text. Any other exception passes through and fails the test
    // that made the call.
    try {
        call();
    } catch (const FatalStop& stop) {
        return stop.what();
    }
    return "";
}

// The flag is a float compared exactly with 1. 1.0000001f is the next single above 1, so the last
// row shows that no tolerance is applied.
TEST(StdDstLabel, OnlyExactlyOneIsDaylight) {
    const struct {
        float flag;
        const char* label;
    } cases[] = {{1, "DAYLIGHT SAVINGS"}, {0, "STANDARD"}, {2, "STANDARD"}, {0.5f, "STANDARD"},
                 {-1, "STANDARD"}, {1.0000001f, "STANDARD"}};
    for (const auto& c : cases) {
        PresentSettings s;
        s.daylightSaving = c.flag;
        EXPECT_EQ(stdDstLabel(s), c.label) << c.flag;
    }
}

TEST(SettingsText, RecordsAsStored) {
    PresentSettings south = shippedSettings();
    south.latDegrees = -33;
    south.latMinutes = 52;
    // The single nearest to -33.8666667 is about -33.866665, which seven digits show as -33.86666.
    // The constant -33.86667f used elsewhere is the neighbouring single, hence the different last
    // digit in the expected texts.
    south.latitude = -33 - 52 / 60.0f;
    south.timeZone = 14;
    south.daylightSaving = 1;
    // Shows a fraction in the stored form, -.5, without a zero before the point.
    south.clockOffsetDays = -0.5;
    south.returnTarget = ReturnTarget::Change;

    HighlightedLocations none;
    HighlightedLocations places = twoPlaces();
    const struct {
        const char* what;
        std::string produced;
        std::string expected;
    } cases[] = {
        {"example record", settingsRecord(Edition::VGA, shippedSettings()),
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n"},
        {"CGA edition writes the first nine", settingsRecord(Edition::CGA, shippedSettings()),
         "5,41.5,81.7,41,30,81,42,0,0\r\n"},
        {"south, fractions and a target", settingsRecord(Edition::VGA, south),
         "14,-33.86666,81.7,-33,52,81,42,1,-.5,8,1,0,1,1,0,\"CHANGE\"\r\n"},
        {"empty list is the single line 0", highlightsText(Edition::VGA, none), "0\r\n"},
        {"VGA comments padded to 15", highlightsText(Edition::VGA, places),
         "2\r\n30.05,-31.25,\"CAIRO          \"\r\n-33.86667,-151.2,\"SYDNEY HARBOUR \"\r\n"},
        {"CGA comments as typed", highlightsText(Edition::CGA, places),
         "2\r\n30.05,-31.25,\"CAIRO\"\r\n-33.86667,-151.2,\"SYDNEY HARBOUR\"\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.produced, c.expected) << c.what;
}

// Adds nothing to WorkDir; it groups the tests that work on the files themselves.
class SettingsFiles : public WorkDir {};

TEST_F(SettingsFiles, RoundTripBothEditions) {
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        PresentSettings saved = shippedSettings();
        // 3652 days and 37.5 minutes is 3652.0260416..., more digits than a single holds, so an
        // offset that passed through a float on the way would fail the comparison.
        saved.clockOffsetDays = 3652.0 + 37.5 / 1440.0;   // days plus a fraction of a minute
        saved.latitude = -33.86667f;
        saved.latDegrees = -33;
        saved.latMinutes = 52;
        saved.returnTarget = ReturnTarget::Main;
        const HighlightedLocations places = twoPlaces();
        // Besides the two data files, a save leaves the edition's .LCK file behind, which is why
        // the listing at the end has six names.
        savePresentSettings(edition, saved, places);

        PresentSettings loaded;
        HighlightedLocations loadedPlaces;
        loadPresentSettings(edition, loaded, loadedPlaces);
        expectSameSettings(loaded, saved, edition == Edition::VGA);
        ASSERT_EQ(loadedPlaces.count, 2);
        // The VGA edition stores comments padded to 15 characters and the loader does not trim
        // them, so the padded form is what comes back.
        const std::string cairo = edition == Edition::VGA ? "CAIRO          " : "CAIRO";
        EXPECT_EQ(loadedPlaces.entries[0].comment, cairo);
        // Exact equality is right here: 30.05 is written in its short form and reads back to the
        // same single.
        EXPECT_EQ(loadedPlaces.entries[0].latitude, 30.05f);
        EXPECT_EQ(loadedPlaces.entries[1].longitude, -151.2f);
        // Slots above the count are empty.
        EXPECT_EQ(loadedPlaces.entries[2].latitude, 0);
        EXPECT_EQ(loadedPlaces.entries[2].comment, edition == Edition::VGA ? std::string(15, ' ') : "");
    }
    // Each edition has its own pair of files.
    EXPECT_EQ(listing(), "HLITEC35.DAT HLITEV35.DAT TLC35.DAT TLC35.LCK TLV35.DAT TLV35.LCK ");
}

TEST_F(SettingsFiles, SouthernLatitudeAsEntered) {
    PresentSettings south = shippedSettings();
    south.latDegrees = -33;
    south.latMinutes = 52;
    // With negative degrees the minutes are subtracted, as they lead further south: -33 - 52/60 =
    // -33.8667. Adding them would give -32.13.
    south.latitude = south.latDegrees - south.latMinutes / 60.0f;
    savePresentSettings(Edition::CGA, south, {});
    PresentSettings loaded;
    HighlightedLocations places;
    loadPresentSettings(Edition::CGA, loaded, places);
    EXPECT_EQ(loaded.latDegrees, -33);
    EXPECT_EQ(loaded.latMinutes, 52);
    EXPECT_NEAR(loaded.latitude, -33.8667, 1e-4);
    // The empty list passed to the save still produces a places file, holding only its count.
    EXPECT_EQ(readFile("HLITEC35.DAT"), "0\r\n");
}

TEST_F(SettingsFiles, ReaderAcceptsWhatTheFormatAllows) {
    // The blanks around the numbers are deliberate, so that each row also tests the places reader
    // for them.
    const char* places = "1\r\n 10 , -20.5 , \"X\"\r\n";
    const struct {
        const char* what;
        const char* settings;
        float timeZone;
        // The offsets in the rows are exactly representable as doubles, so they can be compared
        // without a tolerance. The D exponent is read like E: -1.25D+02 is -125.
        double offset;
        // Whole-number fields may be written with a fraction or an exponent: 1.2e1 loads as 12,
        // and 7.6 is rounded to 8.
        std::int16_t brightness;
        ReturnTarget target;
    } cases[] = {
        {"blanks around fields, unquoted text",
         " 5 , 41.5,81.7,41,30,81,42,0, 0 , 8,1,0,1,1,0, MAIN \r\n", 5, 0, 8, ReturnTarget::Main},
        {"signs, exponents E and D",
         "+5E0,41.5,81.7,41,30,81,42,0,-1.25D+02,1.2e1,1,0,1,1,0,\"CHANGE\"\r\n", 5, -125, 12, ReturnTarget::Change},
        {"leading point and trailing point", ".5,41.5,81.7,41,30,81,42,0,3.,8,1,0,1,1,0,\"NONE\"\r\n",
         0.5f, 3, 8, ReturnTarget::None},
        {"two records: the last stands",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n"
         "6,41.5,81.7,41,30,81,42,0,2,9,1,0,1,1,0,\"MAIN\"\r\n",
         6, 2, 9, ReturnTarget::Main},
        {"fields across line ends, LF only",
         "5,41.5,81.7\n41,30,81,42,0,0\n8,1,0,1,1,0,\"NONE\"\n", 5, 0, 8, ReturnTarget::None},
        {"trailing blank lines and an end-of-file mark",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n\r\n  \r\n\x1a", 5, 0, 8, ReturnTarget::None},
        {"extra fields on the line are passed over",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\",99,\"X\"\r\n", 5, 0, 8, ReturnTarget::None},
        {"whole fields round", "5,41.5,81.7,41,30,81,42,0,0,7.6,1,0,1,1,0,\"NONE\"\r\n", 5, 0, 8, ReturnTarget::None},
    };
    for (const auto& c : cases) {
        writeFile("TLV35.DAT", c.settings);
        writeFile("HLITEV35.DAT", places);
        PresentSettings s;
        HighlightedLocations p;
        const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p); });
        // An ASSERT, because after a refused load the remaining comparisons would only report the
        // untouched defaults.
        ASSERT_EQ(stop, "") << c.what;
        EXPECT_EQ(s.timeZone, c.timeZone) << c.what;
        EXPECT_EQ(s.clockOffsetDays, c.offset) << c.what;
        EXPECT_EQ(s.brightness, c.brightness) << c.what;
        EXPECT_EQ(s.returnTarget, c.target) << c.what;
        EXPECT_EQ(p.count, 1) << c.what;
        EXPECT_EQ(p.entries[0].longitude, -20.5f) << c.what;
        // The file holds a bare "X"; the VGA loader itself pads it to 15 characters.
        EXPECT_EQ(p.entries[0].comment, "X              ") << c.what;
    }
}

TEST_F(SettingsFiles, CommentsKeepTheirBlanksAndStrayQuotes) {
    // The places rows need a valid settings file next to them, as one load reads both.
    writeFile("TLC35.DAT", "5,41.5,81.7,41,30,81,42,0,0\r\n");
    // A quoted comment runs to the last quote of its line, so the quote inside 6" RULER is part of
    // the text. Without quotes the outer blanks are dropped, and "" gives an empty comment.
    writeFile("HLITEC35.DAT",
              "4\r\n1,2,\"  CAIRO  \"\r\n3,4,\"6\" RULER\"\r\n5,6,PLAIN TEXT \r\n7,8,\"\"\r\n");
    PresentSettings s;
    HighlightedLocations p;
    loadPresentSettings(Edition::CGA, s, p);
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(p.entries[0].comment, "  CAIRO  ");
    EXPECT_EQ(p.entries[1].comment, "6\" RULER");
    EXPECT_EQ(p.entries[2].comment, "PLAIN TEXT");
    EXPECT_EQ(p.entries[3].comment, "");

    // Quotes typed into comments survive a save and load.
    HighlightedLocations quoted;
    quoted.count = 3;
    quoted.entries[0].comment = "\"HOME\"";
    // The hardest case: a comment that is a single quote is stored between two more, and must not
    // be taken for an empty text followed by junk.
    quoted.entries[1].comment = "\"";
    quoted.entries[2].comment = "5' 6\" ROCK";
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        // These settings were loaded from a nine-field CGA record, so their VGA-only members never
        // came from a file. They still have to lie within their ranges, or the VGA save would stop
        // here.
        savePresentSettings(edition, s, quoted);
        HighlightedLocations back;
        loadPresentSettings(edition, s, back);
        ASSERT_EQ(back.count, 3);
        for (int i = 0; i < 3; ++i) {
            std::string expected = quoted.entries[static_cast<std::size_t>(i)].comment;
            // The padding lies inside the quotes, so it comes back as part of the comment.
            if (edition == Edition::VGA) expected.resize(15, ' ');
            EXPECT_EQ(back.entries[static_cast<std::size_t>(i)].comment, expected) << i;
        }
    }
}

// Damaged or missing files stop loading with a message naming the file and
// the fault, and leave the records in memory as they were.
TEST_F(SettingsFiles, DamagedFilesStopClearly) {
    // This record followed by 64 * 1024 blanks exceeds the size limit by exactly its own length.
    const std::string good = "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n";
    const std::string goodPlaces = "1\r\n10,20,\"X\"\r\n";
    // Used twice: as a settings line it is a number too large for its field, and inside quotes it
    // is a comment far beyond the allowed length.
    const std::string longLine(10000, '7');
    const struct {
        const char* what;
        // A separate marker is needed because an empty text is a case of its own: the file exists
        // but holds nothing. In the rows, "" means the file is written.
        const char* settings;   // nullptr: the file is absent
        std::string settingsText;
        const char* places;
        std::string placesText;
        const char* file;       // named in the message
        const char* phrase;     // part of the message
    } cases[] = {
        {"settings missing", nullptr, "", "", goodPlaces, "TLV35.DAT", "is missing"},
        {"places missing", "", good, nullptr, "", "HLITEV35.DAT", "is missing"},
        {"settings over 64 KiB", "", good + std::string(64 * 1024, ' '), "", goodPlaces, "TLV35.DAT",
         "longer than the 65536 bytes"},
        {"empty settings", "", "", "", goodPlaces, "TLV35.DAT", "no settings record"},
        {"only blank lines", "", "\r\n  \r\n", "", goodPlaces, "TLV35.DAT", "no settings record"},
        {"record cut short", "", "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0\r\n", "", goodPlaces,
         "TLV35.DAT", "ends before field 16"},
        {"second record cut short", "", good + "5,41.5\r\n", "", goodPlaces, "TLV35.DAT",
         "ends before field 3"},
        {"text where a number belongs", "", "5,41.5,NORTH,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", "",
         goodPlaces, "TLV35.DAT", "field 3 (longitude) holds \"NORTH\""},
        {"empty number field", "", "5,,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", "", goodPlaces,
         "TLV35.DAT", "not a number"},
        {"number with junk", "", "5,41.5x,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", "",
         goodPlaces, "TLV35.DAT", "not a number"},
        {"too large for a single", "", "5,1E39,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", "",
         goodPlaces, "TLV35.DAT", "too large"},
        {"beyond any double", "", "5,41.5,81.7,41,30,81,42,0,1D999,8,1,0,1,1,0,\"NONE\"\r\n", "",
         goodPlaces, "TLV35.DAT", "field 9 (clock offset) is too large"},
        {"too large for 16 bits", "", "5,41.5,81.7,41,30,81,42,0,0,40000,1,0,1,1,0,\"NONE\"\r\n", "",
         goodPlaces, "TLV35.DAT", "too large"},
        {"quote never closed", "", "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\r\n", "", goodPlaces,
         "TLV35.DAT", "no closing quote"},
        {"10,000-character line", "", longLine, "", goodPlaces, "TLV35.DAT", "too large"},
        {"count above ten", "", good, "", "11\r\n", "HLITEV35.DAT", "counts 11 places"},
        {"negative count", "", good, "", "-1\r\n", "HLITEV35.DAT", "counts -1 places"},
        {"empty places file", "", good, "", "", "HLITEV35.DAT", "ends before the count"},
        {"list shorter than its count", "", good, "", "2\r\n1,2,\"A\"\r\n", "HLITEV35.DAT",
         "ends before place 2 latitude"},
        {"entry cut short", "", good, "", "1\r\n1,2\r\n", "HLITEV35.DAT", "ends before place 1 comment"},
        {"text count", "", good, "", "TWO\r\n", "HLITEV35.DAT", "not a number"},
        {"10,000-character comment", "", good, "", "1\r\n1,2,\"" + longLine + "\"\r\n", "HLITEV35.DAT",
         "place 1 has a comment of 10000 characters"},
    };
    for (const auto& c : cases) {
        // Clears what the previous row left, or a row that wants a file absent would find the old
        // one. Removing a file that does not exist is not an error.
        std::filesystem::remove("TLV35.DAT");
        std::filesystem::remove("HLITEV35.DAT");
        if (c.settings) writeFile("TLV35.DAT", c.settingsText);
        if (c.places) writeFile("HLITEV35.DAT", c.placesText);

        // Both records start with recognisable values, so that a partly applied load shows up in
        // the comparisons below.
        PresentSettings s = shippedSettings();
        HighlightedLocations p = twoPlaces();
        const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p); });
        EXPECT_NE(stop.find(c.file), std::string::npos) << c.what << ": " << stop;
        EXPECT_NE(stop.find(c.phrase), std::string::npos) << c.what << ": " << stop;
        EXPECT_NE(stop.find("working directory"), std::string::npos) << c.what << ": " << stop;
        // What was read before the damage is not kept.
        EXPECT_EQ(p.count, 2) << c.what;
        EXPECT_EQ(p.entries[0].comment, "CAIRO") << c.what;
        // The settings are compared only in the rows where their own file is at fault; the check
        // on the places runs in every row.
        if (std::string(c.file) == "TLV35.DAT") expectSameSettings(s, shippedSettings(), true);
        // Loading never writes.
        if (c.settings) {
            // Compared byte for byte, so a loader that repaired or rewrote a damaged file would be
            // noticed.
            EXPECT_EQ(readFile("TLV35.DAT"), c.settingsText) << c.what;
        }
    }
}

// The shipped record with one field replaced (fields counted from 1).
std::string withField(int field, const std::string& value, Edition edition = Edition::VGA) {
    // Built by the writer under test, so the base record follows the stored format by itself. The
    // field must exist, 1 to 16 for VGA and 1 to 9 for CGA.
    std::string line = settingsRecord(edition, shippedSettings());
    // Takes off the CR and LF so that the last field ends at the end of the line; they are put
    // back on return.
    line.resize(line.size() - 2);
    std::size_t start = 0;
    // Each step moves past one comma, so field 3 starts after the second. Beyond the last comma
    // find returns npos, and npos + 1 is 0, which would put the search back at field 1.
    for (int i = 1; i < field; ++i) start = line.find(',', start) + 1;
    // The last field has no comma after it; the minimum turns npos into the end of the line.
    const std::size_t end = std::min(line.find(',', start), line.size());
    return line.substr(0, start) + value + line.substr(end) + "\r\n";
}

// Values no screen can produce are damage: the stop names the file, the
// field by its meaning and its range, and nothing is kept or written.
TEST_F(SettingsFiles, ValuesOutsideTheirRangesAreDamage) {
    const std::string goodPlaces = "1\r\n10,20,\"X\"\r\n";
    const std::string good = settingsRecord(Edition::VGA, shippedSettings());
    // A decimal coordinate must match its degrees and minutes to within a minute. 41.6 against 41
    // 30 is off by 0.1 degree, or six minutes, and -41.5 has the wrong sign. Range faults are
    // reported ahead of disagreement: degrees of 91 disagree with 41.5 as well, yet the message
    // names the range.
    const struct {
        std::string settings;
        // Left empty in rows that are only about the settings; the loop then writes the good
        // places instead.
        std::string places;
        const char* file;
        const char* phrase;
    } cases[] = {
        {withField(1, "99"), goodPlaces, "TLV35.DAT", "time zone 99 is outside 0 to 23.99"},
        {withField(1, "24"), goodPlaces, "TLV35.DAT", "time zone 24 is outside 0 to 23.99"},
        {withField(1, "-1"), goodPlaces, "TLV35.DAT", "time zone -1 is outside"},
        {withField(1, "1E+06", Edition::CGA), "", "TLC35.DAT", "time zone 1000000 is outside"},
        {withField(1, "-90"), goodPlaces, "TLV35.DAT", "time zone -90 is outside"},
        {withField(2, "90.5"), goodPlaces, "TLV35.DAT", "latitude 90.5 is outside -90 to 90"},
        {withField(2, "-1E+38"), goodPlaces, "TLV35.DAT", "latitude -1E+38 is outside"},
        {withField(3, "1E+38"), goodPlaces, "TLV35.DAT", "longitude 1E+38 is outside -180 to 180"},
        {withField(3, "-180.5", Edition::CGA), "", "TLC35.DAT", "longitude -180.5 is outside"},
        {withField(4, "91"), goodPlaces, "TLV35.DAT", "latitude degrees 91 is outside -90 to 90"},
        {withField(5, "60"), goodPlaces, "TLV35.DAT", "latitude minutes 60 is outside 0 to 59.99"},
        {withField(5, "-1"), goodPlaces, "TLV35.DAT", "latitude minutes -1 is outside"},
        {withField(6, "-181"), goodPlaces, "TLV35.DAT", "longitude degrees -181 is outside -180 to 180"},
        {withField(7, "75"), goodPlaces, "TLV35.DAT", "longitude minutes 75 is outside 0 to 59.99"},
        {withField(2, "41.6"), goodPlaces, "TLV35.DAT",
         "latitude 41.6 disagrees with its degrees and minutes 41 30 by more than a minute"},
        {withField(2, "-41.5"), goodPlaces, "TLV35.DAT", "latitude -41.5 disagrees"},
        {withField(3, "-81.7"), goodPlaces, "TLV35.DAT", "longitude -81.7 disagrees"},
        {withField(7, "50", Edition::CGA), "", "TLC35.DAT", "longitude 81.7 disagrees"},
        {withField(8, "90"), goodPlaces, "TLV35.DAT", "daylight saving 90 is not 0 or 1"},
        {withField(8, ".5", Edition::CGA), "", "TLC35.DAT", "daylight saving .5 is not 0 or 1"},
        {withField(9, "1.1D+06"), goodPlaces, "TLV35.DAT",
         "clock offset 1100000 days is outside -1096095 to 1096095"},
        {withField(9, "-1096096", Edition::CGA), "", "TLC35.DAT", "clock offset -1096096 days is outside"},
        {withField(9, "1.7976931348623157D+308"), goodPlaces, "TLV35.DAT", "clock offset"},
        {withField(10, "0"), goodPlaces, "TLV35.DAT", "brightness 0 is outside 1 to 15"},
        {withField(10, "16"), goodPlaces, "TLV35.DAT", "brightness 16 is outside 1 to 15"},
        {withField(11, "2"), goodPlaces, "TLV35.DAT", "zone lines switch 2 is not 0 or 1"},
        {withField(12, "-1"), goodPlaces, "TLV35.DAT", "analemma switch -1 is not 0 or 1"},
        {withField(13, "7"), goodPlaces, "TLV35.DAT", "mouse readout switch 7 is not 0 or 1"},
        {withField(14, "0"), goodPlaces, "TLV35.DAT", "map number 0 is outside 1 to 3"},
        {withField(14, "4"), goodPlaces, "TLV35.DAT", "map number 4 is outside 1 to 3"},
        {withField(15, "32767"), goodPlaces, "TLV35.DAT", "city dots switch 32767 is not 0 or 1"},
        {withField(16, "\"MAP\""), goodPlaces, "TLV35.DAT", "return target \"MAP\" is not NONE, MAIN or CHANGE"},
        {withField(16, "\"\""), goodPlaces, "TLV35.DAT", "return target \"\" is not"},
        {withField(16, "\"main\""), goodPlaces, "TLV35.DAT", "return target \"main\" is not"},
        // An earlier record is damaged even when a later one would stand.
        {withField(1, "99") + good, goodPlaces, "TLV35.DAT", "time zone 99"},
        {good, "1\r\n90.01,20,\"X\"\r\n", "HLITEV35.DAT", "place 1 latitude 90.01 is outside -90 to 90"},
        {good, "2\r\n10,20,\"X\"\r\n10,1E+38,\"Y\"\r\n", "HLITEV35.DAT",
         "place 2 longitude 1E+38 is outside -180 to 180"},
        {withField(1, "5", Edition::CGA), "1\r\n-95,20,\"X\"\r\n", "HLITEC35.DAT",
         "place 1 latitude -95 is outside"},
    };
    for (const auto& c : cases) {
        // The edition follows from the file the message should name: TLC35.DAT and HLITEC35.DAT
        // contain "C35", the VGA names do not. A new row must therefore give a record of the
        // matching edition.
        const bool vga = std::string(c.file).find("C35") == std::string::npos;
        const Edition edition = vga ? Edition::VGA : Edition::CGA;
        writeFile(settingsFileName(edition), c.settings);
        writeFile(highlightsFileName(edition), c.places.empty() ? goodPlaces : c.places);
        PresentSettings s = shippedSettings();
        HighlightedLocations p = twoPlaces();
        const std::string stop = stopMessage([&] { loadPresentSettings(edition, s, p); });
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to open with the file name and a colon.
        EXPECT_EQ(stop.rfind(std::string(c.file) + ": ", 0), 0u) << c.phrase << ": " << stop;
        EXPECT_NE(stop.find(c.phrase), std::string::npos) << c.phrase << ": " << stop;
        // This runs for CGA rows too, and with all fields, because the record in memory was the
        // full shipped one before the load.
        expectSameSettings(s, shippedSettings(), true);
        EXPECT_EQ(p.count, 2) << c.phrase;
        EXPECT_EQ(readFile(settingsFileName(edition)), c.settings) << c.phrase;
    }
}

// The ends of each range, and values inside it that no entry screen makes,
// load as they stand.
TEST_F(SettingsFiles, ValuesAtTheEndsOfTheirRangesLoad) {
    const struct {
        // Empty in rows that continue the one above; the failure message therefore prints the
        // settings text as well.
        const char* what;
        // The agreement rule is met closely in some rows. 41.508 against 41 30 is off by 0.008
        // degree, about half a minute. 41.5 degrees with 30 minutes make 42, and 41 degrees with
        // 59.999 minutes make 41.99998.
        std::string settings;
        std::string places;
    } cases[] = {
        {"zone 0", withField(1, "0"), ""},
        {"zone just below 24", withField(1, "23.99999"), ""},
        {"north pole", "5,90,81.7,90,0,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", ""},
        {"south pole", "5,-90,81.7,-90,0,81,42,0,0\r\n", ""},
        {"latitude 85", "5,85,81.7,85,0,81,42,0,0\r\n", ""},
        {"date line both ways", "5,41.5,-180,41,30,-180,0,0,0,8,1,0,1,1,0,\"NONE\"\r\n", ""},
        {"180 west", "5,41.5,180,41,30,180,0,0,0\r\n", ""},
        {"minutes just below 60", "5,41.99998,81.7,41,59.999,81,42,0,0\r\n", ""},
        {"within a degree south: degrees of 0 carry no sign",
         "5,-.6666667,81.7,0,40,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n", ""},
        {"fractional degrees with minutes", "5,42,81.7,41.5,30,81,42,0,0\r\n", ""},
        {"minutes rounded to within half a minute", "5,41.508,81.7,41,30,81,42,0,0\r\n", ""},
        {"daylight 1", withField(8, "1"), ""},
        {"offsets at both ends", withField(9, "-1096095"), ""},
        {"", withField(9, "1096095"), ""},
        {"brightness 1 and 15", withField(10, "1"), ""},
        {"", withField(10, "15"), ""},
        {"map 3, every switch on",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,1,1,3,1,\"CHANGE\"\r\n", ""},
        {"places at the poles and the date line",
         withField(1, "5"), "3\r\n90,180,\"A\"\r\n-90,-180,\"B\"\r\n0,0,\"C\"\r\n"},
    };
    for (const auto& c : cases) {
        // Only a VGA record has a quoted field, its sixteenth, so a quote in the text tells the
        // edition.
        const bool vga = c.settings.find('"') != std::string::npos;
        const Edition edition = vga ? Edition::VGA : Edition::CGA;
        writeFile(settingsFileName(edition), c.settings);
        writeFile(highlightsFileName(edition), c.places.empty() ? "0\r\n" : c.places);
        PresentSettings s;
        HighlightedLocations p;
        EXPECT_EQ(stopMessage([&] { loadPresentSettings(edition, s, p); }), "") << c.what << c.settings;
    }
}

// Any date the date screen takes (years 0 to 3000), set on any clock the
// programs run on (years 0 to 3000, with --at or the runner's --clock),
// gives an offset the next start reads back.
TEST_F(SettingsFiles, OffsetsOfEveryEnterableDateLoad) {
    const double earliestClock = astro::calendarToJulian(1, 1, 0);
    // 1439/1440 of a day after the start of the 31st is 23:59, the last minute of the year.
    const double latestClock = astro::calendarToJulian(31 + 1439.0 / 1440, 12, 3000);
    // The two extremes: the earliest date set on the latest clock gives the most negative offset,
    // and the latest date on the earliest clock the most positive. Both must stay within the
    // loader's limits of -1096095 and 1096095 days.
    const double offsets[] = {
        astro::calendarToJulian(1, 1, 0) - latestClock,
        astro::calendarToJulian(31 + 1439.0 / 1440, 12, 3000) - earliestClock,
    };
    for (double offset : offsets) {
        PresentSettings saved = shippedSettings();
        saved.clockOffsetDays = offset;
        // The writer refuses what the reader would refuse, so a range set too narrow would already
        // throw in this call.
        savePresentSettings(Edition::VGA, saved, {});
        PresentSettings loaded;
        HighlightedLocations places;
        EXPECT_EQ(stopMessage([&] { loadPresentSettings(Edition::VGA, loaded, places); }), "") << offset;
        EXPECT_EQ(fifteenDigits(loaded.clockOffsetDays), fifteenDigits(offset));
    }
}

// What is not a plain file is refused at once: nothing waits on a pipe or
// reads a device without end.
TEST_F(SettingsFiles, OnlyPlainFilesAreRead) {
    const struct {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing. An ASSERT inside
        // one of them leaves only that lambda, not the test.
        void (*make)(const char* name);
        const char* phrase;
    } cases[] = {
        {"directory", [](const char* name) { std::filesystem::create_directory(name); }, "is a directory"},
        {"FIFO with no writer", [](const char* name) { ASSERT_EQ(::mkfifo(name, 0600), 0); }, "is a pipe"},
        {"endless device", [](const char* name) { std::filesystem::create_symlink("/dev/zero", name); },
         "is a device"},
        {"link to a directory", [](const char* name) { std::filesystem::create_directory_symlink("/", name); },
         "is a directory"},
    };
    const std::string good = "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n";
    for (const auto& c : cases) {
        // Each kind of object stands in once for the settings and once for the places, since both
        // files are opened by the load.
        for (const char* file : {"TLV35.DAT", "HLITEV35.DAT"}) {
            // remove_all is needed because the previous round may have left a directory. On a
            // symbolic link it removes the link itself, so the link to the root directory does no
            // harm.
            std::filesystem::remove_all("TLV35.DAT");
            std::filesystem::remove_all("HLITEV35.DAT");
            writeFile("TLV35.DAT", good);
            writeFile("HLITEV35.DAT", "0\r\n");
            // The good file must go first, as a pipe, a directory or a link cannot be created
            // under a name that is taken.
            std::filesystem::remove(file);
            c.make(file);
            PresentSettings s = shippedSettings();
            HighlightedLocations p = twoPlaces();
            const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p); });
            EXPECT_EQ(stop.rfind(std::string(file) + ": it " + c.phrase, 0), 0u)
                << c.what << ": " << stop;
            EXPECT_EQ(p.count, 2) << c.what;
        }
    }
}

// A failed save stops and leaves the previous files whole, with no
// half-written file left beside them.
class FailedSave : public WorkDir {
protected:
    void SetUp() override {
        WorkDir::SetUp();
        PresentSettings old = shippedSettings();
        // Zone 7 sets the old record apart from the shipped one with zone 5; with equal contents
        // an overwritten file could not be told from an intact one.
        old.timeZone = 7;
        savePresentSettings(Edition::VGA, old, twoPlaces());
        // The bytes are taken from the disk, so later comparisons do not depend on the formatter.
        oldSettings_ = readFile("TLV35.DAT");
        oldPlaces_ = readFile("HLITEV35.DAT");
    }
    // Fits only failures before the first rename. Once one file has been replaced the message and
    // the contents differ, as in SecondReplacementFailingSaysWhichFileIsNew.
    void expectOldFilesIntact(const std::string& stop) {
        EXPECT_NE(stop.find("could not be saved"), std::string::npos) << stop;
        EXPECT_NE(stop.find("TLV35.DAT and HLITEV35.DAT still hold the previous settings"),
                  std::string::npos)
            << stop;
        EXPECT_EQ(readFile("TLV35.DAT"), oldSettings_);
        EXPECT_EQ(readFile("HLITEV35.DAT"), oldPlaces_);
    }
    std::string saveNew() {
        // Differs from the old pair in both files: zone 5 for 7, and an empty list for two places.
        return stopMessage([] { savePresentSettings(Edition::VGA, shippedSettings(), {}); });
    }
    // The save in a child process that may write files of at most `bytes`
    // bytes, as on a disk that is full or fills up during the save.
    static std::string saveInChildWithRoomFor(rlim_t bytes, const PresentSettings& settings,
                                              const HighlightedLocations& places) {
        // The child has its own copy of memory, so its message has to come back through a pipe.
        int channel[2];
        if (::pipe(channel) != 0) return "no pipe";
        const pid_t child = ::fork();
        if (child < 0) return "no fork";
        if (child == 0) {
            ::close(channel[0]);
            // By default this signal would kill the child before it could report anything.
            std::signal(SIGXFSZ, SIG_IGN);   // the write fails with EFBIG instead
            // Sets the soft and the hard limit together. The limit holds for the whole process,
            // which is why the save runs in a child; it applies to regular files, so the pipe
            // still carries the message.
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(1);
            const std::string stop =
                stopMessage([&] { savePresentSettings(Edition::VGA, settings, places); });
            // The child leaves through _exit, so neither the test framework nor the fixture's
            // clean-up runs a second time in the copy.
            const bool written = ::write(channel[1], stop.data(), stop.size()) == ssize_t(stop.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(channel[1]);
        std::string stop;
        char buffer[512];
        // read returns 0 only when no write end is open any more, so the parent had to close its
        // own first. Reading before waiting also keeps a child with a long message from blocking
        // on a full pipe.
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) stop.append(buffer, std::size_t(n));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return stop;
    }
    // Contents of both files as SetUp left them, the reference for expectOldFilesIntact.
    std::string oldSettings_, oldPlaces_;
};

TEST_F(FailedSave, DiskFull) {
    // No room for the new settings file.
    const std::string stop = saveInChildWithRoomFor(0, shippedSettings(), {});
    EXPECT_EQ(stop.rfind("TLV35.DAT: the settings could not be saved", 0), 0u) << stop;
    EXPECT_NE(stop.find("space"), std::string::npos) << stop;
    expectOldFilesIntact(stop);
    // The list would show a leftover new file. The lock file stays, as it does after a successful
    // save.
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK ");
}

TEST_F(FailedSave, PlacesFailingLeaveNoNewSettings) {
    // Room for the settings' new file (48 bytes), not for the places' (75):
    // neither old file is replaced.
    const std::string stop = saveInChildWithRoomFor(60, shippedSettings(), twoPlaces());
    EXPECT_EQ(stop.rfind("HLITEV35.DAT: the settings could not be saved", 0), 0u) << stop;
    expectOldFilesIntact(stop);
    // The settings' new file was already complete when the places failed, and it must be removed
    // as well.
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK ");
}

TEST_F(FailedSave, SecondReplacementFailingSaysWhichFileIsNew) {
    // Both new files are complete before either is renamed; when the second
    // rename fails the first file already holds the new settings.
    std::filesystem::remove("HLITEV35.DAT");
    // A file cannot be renamed over a directory, which makes the second rename fail while the
    // first one works.
    std::filesystem::create_directory("HLITEV35.DAT");
    const std::string stop = saveNew();
    // The whole message is compared because here the user has to learn which of the two files is
    // new and which is old.
    EXPECT_EQ(stop,
              "HLITEV35.DAT: the settings were saved only in part: the new places cannot replace the "
              "old file (Is a directory), so TLV35.DAT holds the new settings but HLITEV35.DAT still "
              "holds the previous places. Free some disk space or make the working directory "
              "writable, then start the program again.");
    EXPECT_EQ(readFile("TLV35.DAT"), settingsRecord(Edition::VGA, shippedSettings()));
    EXPECT_TRUE(std::filesystem::is_directory("HLITEV35.DAT"));
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK ");
}

TEST_F(FailedSave, ReadOnlyDirectory) {
    namespace fs = std::filesystem;
    // The effective user decides, since it is the one that file access is checked against.
    if (geteuid() != 0) {
        // Without write permission no new file can be created in the directory; the execute
        // permission stays so that the existing files can still be opened by name.
        fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
        expectOldFilesIntact(saveNew());
        return;
    }
    // Root writes into any directory, so the save runs in a child process
    // that has given up root for an unprivileged user; the directory stays
    // readable, not writable, for that user.
    fs::permissions(dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. Exit status 77 says that the change of user failed, which is kept apart from
        // 1, a message that could not be sent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
        const std::string stop = saveNew();
        const bool written = ::write(channel[1], stop.data(), stop.size()) == ssize_t(stop.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string stop;
    char buffer[512];
    // Drains the pipe until the child has closed its end, and only then waits for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) stop.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only for a child that exited by itself, so this has to be settled
    // before the status is compared.
    ASSERT_TRUE(WIFEXITED(status)) << "the saving child did not end normally";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no unprivileged user to save as";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(stop.find("TLV35.DAT"), std::string::npos) << stop;
    EXPECT_NE(stop.find("writable"), std::string::npos) << stop;
    expectOldFilesIntact(stop);
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK ");
}

// What the next start would refuse is never written: the old files stay.
TEST_F(FailedSave, ValuesTheReaderRefusesAreNotWritten) {
    const struct {
        const char* what;
        // Changes one value of an otherwise valid pair, so the refusal can have only that cause.
        void (*spoil)(PresentSettings&, HighlightedLocations&);
        const char* file;
        const char* phrase;
    } cases[] = {
        {"zone outside its range", [](PresentSettings& s, HighlightedLocations&) { s.timeZone = 24; },
         "TLV35.DAT", "time zone 24 is outside"},
        {"no number", [](PresentSettings& s, HighlightedLocations&) { s.latitude = std::nanf(""); },
         "TLV35.DAT", "latitude"},
        {"place beyond the pole",
         [](PresentSettings&, HighlightedLocations& p) { p.entries[1].latitude = 91; }, "HLITEV35.DAT",
         "place 2 latitude"},
    };
    for (const auto& c : cases) {
        PresentSettings s = shippedSettings();
        HighlightedLocations p = twoPlaces();
        c.spoil(s, p);
        const std::string stop = stopMessage([&] { savePresentSettings(Edition::VGA, s, p); });
        // The wording "could not be saved, as" belongs to a refused value, unlike the failures of
        // the disk or the directory.
        EXPECT_EQ(stop.rfind(std::string(c.file) + ": the settings could not be saved, as", 0), 0u) << c.what << ": " << stop;
        EXPECT_NE(stop.find(c.phrase), std::string::npos) << c.what << ": " << stop;
        expectOldFilesIntact(stop);
        // Checked for each row, so that a new file left by one refusal is not blamed on the next.
        EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK ") << c.what;
    }
}

TEST_F(FailedSave, StaleNewFileThatIsALinkIsNotWrittenThrough) {
    writeFile("elsewhere.txt", "keep me");
    // Opening this name for writing in the ordinary way would follow the link and overwrite
    // elsewhere.txt.
    std::filesystem::create_symlink("elsewhere.txt", "TLV35.NEW");
    EXPECT_EQ(saveNew(), "");
    EXPECT_EQ(readFile("elsewhere.txt"), "keep me");
    // symlink_status looks at the name itself; status would follow a link and never report one.
    // Had the stale link been renamed into place, TLV35.DAT would now be a link.
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status("TLV35.DAT")));
    EXPECT_EQ(readFile("TLV35.DAT"), settingsRecord(Edition::VGA, shippedSettings()));
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK elsewhere.txt ");
}

TEST_F(FailedSave, StaleNewFilesAreNeverReadAndAreReplaced) {
    // Files left by a kill between writing and renaming: the next start
    // reads the old files, the next save overwrites the leftovers.
    writeFile("TLV35.NEW", "half a rec");
    // Cut off in the middle of an entry, so a loader that picked up this file would stop with a
    // message.
    writeFile("HLITEV35.NEW", "3\r\n1,2");
    PresentSettings s;
    HighlightedLocations p;
    loadPresentSettings(Edition::VGA, s, p);
    // Zone 7 and two places are the pair from SetUp.
    EXPECT_EQ(s.timeZone, 7);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(saveNew(), "");
    EXPECT_EQ(readFile("TLV35.DAT"), settingsRecord(Edition::VGA, shippedSettings()));
    EXPECT_EQ(readFile("HLITEV35.DAT"), "0\r\n");
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK ");
}

// Files kept elsewhere through symbolic links stay links; what they lead to
// is replaced, with its new file written beside it.
TEST_F(SettingsFiles, SaveThroughSymbolicLinks) {
    namespace fs = std::filesystem;
    fs::create_directories("keep/deeper");
    writeFile("keep/deeper/mine.dat", "old");
    writeFile("keep/places.txt", "old");
    fs::create_symlink("keep/deeper/mine.dat", "TLV35.DAT");
    // The target does not exist yet; a symbolic link may be made before what it points to.
    fs::create_symlink("keep/link2", "HLITEV35.DAT");   // a link to a link
    // A relative target counts from the folder that holds the link, so this leads to
    // keep/places.txt and not to places.txt in the working directory.
    fs::create_symlink("places.txt", "keep/link2");    // relative to its own folder
    savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces());
    // A rename onto the link's own name would have replaced the link by a plain file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("TLV35.DAT")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("HLITEV35.DAT")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("keep/link2")));
    EXPECT_EQ(readFile("keep/deeper/mine.dat"), settingsRecord(Edition::VGA, shippedSettings()));
    EXPECT_EQ(readFile("keep/places.txt"), highlightsText(Edition::VGA, twoPlaces()));
    // Nothing new appears in the working directory, since the new files are made in the folders of
    // the final targets.
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT TLV35.LCK keep ");
    EXPECT_FALSE(fs::exists("keep/deeper/mine.NEW"));
    EXPECT_FALSE(fs::exists("keep/places.NEW"));
    // A link to a file not yet there makes it.
    fs::remove("keep/deeper/mine.dat");
    // TLV35.DAT is now a link that leads nowhere; the save must follow it all the same and create
    // the target.
    savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces());
    EXPECT_EQ(readFile("keep/deeper/mine.dat"), settingsRecord(Edition::VGA, shippedSettings()));
}

// Bytes of a damaged file reach the message only as escapes: a NUL would
// cut the message short, backspaces send the terminal's cursor back over
// the file's name, an escape sequence act on the terminal.
TEST_F(SettingsFiles, MessagesShowFileBytesAsEscapes) {
    const struct {
        const char* what;
        // The row with the NUL gives its length, 3, because a string built from the bare literal
        // would end at the NUL. The literals are split where the next character would otherwise be
        // read as part of the escape, as the 2 after \x9b would.
        std::string latitude;   // field 2 as written
        // The limit counts characters, not bytes: 39 letters and the first two-byte letter make
        // 40, and the second one is replaced by the dots.
        const char* shown;      // what the message quotes
    } cases[] = {
        {"NUL", std::string("4\0" "1", 3), "holds \"4\\x001\""},
        {"backspaces over the file's name", "41\b\b\bX", "holds \"41\\x08\\x08\\x08X\""},
        {"escape sequence", "\x1b[2J", "holds \"\\x1B[2J\""},
        {"C1 control", "\xc2\x9b" "2J", "holds \"\\xC2\\x9B2J\""},
        {"bytes that are not UTF-8", "\xff\xfe", "holds \"\\xFF\\xFE\""},
        {"long text cut after 40 characters", std::string(39, 'a') + "\xc3\xa9\xc3\xa9",
         "holds \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9...\""},
    };
    for (const auto& c : cases) {
        writeFile("TLV35.DAT", withField(2, c.latitude));
        writeFile("HLITEV35.DAT", "0\r\n");
        PresentSettings s;
        HighlightedLocations p;
        const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p); });
        EXPECT_NE(stop.find(c.shown), std::string::npos) << c.what << ": " << stop;
        // The cast is needed where char is signed: the bytes of the two-byte letter would be
        // negative there and count as below 32.
        for (char ch : stop) EXPECT_FALSE(static_cast<unsigned char>(ch) < 32 || ch == 127) << c.what << ": " << stop;
        // These words end the advice, so finding them shows that nothing in the quoted bytes cut
        // the message short.
        EXPECT_NE(stop.find("start the program again."), std::string::npos) << c.what << ": the advice is whole";
    }
}

// The settings and the places need two files: names that lead to one file
// are refused at load and before a save, and nothing is written.
TEST_F(SettingsFiles, OneFileForBothNamesIsRefused) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*link)();
    } cases[] = {
        {"places a symbolic link to the settings",
         [] {
             fs::remove("HLITEV35.DAT");
             fs::create_symlink("TLV35.DAT", "HLITEV35.DAT");
         }},
        {"settings a symbolic link to the places",
         [] {
             fs::remove("TLV35.DAT");
             fs::create_symlink("HLITEV35.DAT", "TLV35.DAT");
         }},
        {"a hard link", [] {
             fs::remove("HLITEV35.DAT");
             // A hard link has no mark of its own: both names are ordinary files, and only their
             // common identity on the disk gives them away.
             fs::create_hard_link("TLV35.DAT", "HLITEV35.DAT");
         }},
        {"both links to one file elsewhere", [] {
             // Neither name points to the other here, so comparing one name with the other's link
             // target would not be enough.
             writeFile("both.dat", settingsRecord(Edition::VGA, shippedSettings()));
             fs::remove("TLV35.DAT");
             fs::remove("HLITEV35.DAT");
             fs::create_symlink("both.dat", "TLV35.DAT");
             fs::create_symlink("both.dat", "HLITEV35.DAT");
         }},
    };
    for (const auto& c : cases) {
        // Starts each row from an empty directory. Removing a link removes only the link, and
        // both.dat goes with the rest.
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        // Makes a valid pair of two separate files first; the row then turns it into one.
        savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces());
        c.link();
        // Read after the link is made, because in some rows TLV35.DAT now leads to other contents
        // than the save wrote.
        const std::string before = readFile("TLV35.DAT");
        PresentSettings s;
        HighlightedLocations p;
        const std::string loadStop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p); });
        EXPECT_EQ(loadStop.rfind("HLITEV35.DAT: it is the same file as TLV35.DAT", 0), 0u)
            << c.what << ": " << loadStop;
        // The save has to make the same check itself; otherwise its second rename would replace
        // what the first had just written.
        const std::string saveStop =
            stopMessage([&] { savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces()); });
        EXPECT_NE(saveStop.find("it is the same file as TLV35.DAT"), std::string::npos) << c.what << ": " << saveStop;
        EXPECT_NE(saveStop.find("still hold the previous settings"), std::string::npos) << c.what << ": " << saveStop;
        EXPECT_EQ(readFile("TLV35.DAT"), before) << c.what << ": nothing written";
    }
}

// A save keeps what the user set on the old file: a private 0600 file
// stays private.
TEST_F(SettingsFiles, SaveKeepsEachFilesPermissions) {
    namespace fs = std::filesystem;
    savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces());
    const struct {
        // The two files get different permissions in some rows, so applying those of one file to
        // both would be caught.
        fs::perms settings, places;
    } cases[] = {
        {fs::perms(0600), fs::perms(0600)},
        {fs::perms(0640), fs::perms(0604)},
        {fs::perms(0664), fs::perms(0400)},
    };
    for (const auto& c : cases) {
        fs::permissions("TLV35.DAT", c.settings);
        // 0400 takes away even the owner's right to write. The save still succeeds, since
        // replacing a file by renaming needs write permission on the directory, not on the old
        // file.
        fs::permissions("HLITEV35.DAT", c.places);
        EXPECT_EQ(stopMessage([] { savePresentSettings(Edition::VGA, shippedSettings(), {}); }), "");
        EXPECT_EQ(fs::status("TLV35.DAT").permissions(), c.settings);
        EXPECT_EQ(fs::status("HLITEV35.DAT").permissions(), c.places);
        // The content must be new, or the permissions might be right merely because the file was
        // never replaced.
        EXPECT_EQ(readFile("HLITEV35.DAT"), "0\r\n");
    }
    // A first file takes the umask's permissions, as any new file would.
    fs::remove("TLV35.DAT");
    // A new file asks for 0666, and a mask of 027 leaves 0640. The mask belongs to the whole
    // process, so the old one is put back right after the save.
    const mode_t mask = ::umask(027);
    savePresentSettings(Edition::VGA, shippedSettings(), {});
    ::umask(mask);
    EXPECT_EQ(fs::status("TLV35.DAT").permissions(), fs::perms(0640));
}

// Two processes saving their own pairs over and over while a third starts
// up again and again: every start sees a pair that one save wrote, never
// one process's settings with the other's places, and no save fails. The
// renames of one save follow each other within microseconds, so only a
// reader that keeps looking meets the moment between them.
TEST_F(SettingsFiles, ReaderNeverSeesTheSettingsOfOneSaverWithThePlacesOfTheOther) {
    // Zone and number of places identify the writer: zone 1 goes with one place and zone 13 with
    // two. Zone 1 with two places could only come from two different saves.
    struct Saver {
        float zone;
        std::int16_t places;
    };
    const Saver savers[] = {{1, 1}, {13, 2}};
    auto pairOf = [](const Saver& saver, PresentSettings& settings, HighlightedLocations& places) {
        settings = shippedSettings();
        settings.timeZone = saver.zone;
        places = HighlightedLocations{};
        places.count = saver.places;
        for (int i = 0; i < saver.places; ++i) places.entries[std::size_t(i)] = {10.0f * float(i), 20, "PLACE"};
    };
    {
        PresentSettings s;
        HighlightedLocations p;
        pairOf(savers[0], s, p);
        // Saved before the children start, so that the first load of the parent already finds a
        // complete pair.
        savePresentSettings(Edition::VGA, s, p);
    }
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            PresentSettings s;
            HighlightedLocations p;
            pairOf(savers[i], s, p);
            int status = 0;
            // No exception may leave the child's branch, or the copy would go on as a second test
            // run. Every failure becomes exit status 1 instead.
            try {
                for (int save = 0; save < 200; ++save) savePresentSettings(Edition::VGA, s, p);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
    }
    // Only the first finding of each kind is kept, and it is checked after the loop. An ASSERT
    // inside the loop would return while the children are still running and not waited for.
    std::string mixed, stopped;
    int running = 2, exitedBadly = 0;
    while (running > 0) {
        PresentSettings s;
        HighlightedLocations p;
        const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p); });
        if (!stop.empty() && stopped.empty()) stopped = stop;
        // A load that stopped leaves default values, so this result counts only when the stop
        // message is empty.
        const bool fromOne = (s.timeZone == savers[0].zone && p.count == savers[0].places) ||
                             (s.timeZone == savers[1].zone && p.count == savers[1].places);
        if (stop.empty() && !fromOne && mixed.empty())
            mixed = "zone " + std::to_string(s.timeZone) + " with " + std::to_string(p.count) + " places";
        for (pid_t& child : children) {
            int status = 0;
            // WNOHANG makes waitpid return at once, so the parent goes on loading while the
            // children save. The test for above zero skips a child already collected; a pid of 0
            // would mean any child of the process group.
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++exitedBadly;
                // Zero marks the child as collected, so it is not counted twice.
                child = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(mixed, "");
    EXPECT_EQ(stopped, "");
    EXPECT_EQ(exitedBadly, 0) << "a save failed";
}

// A save killed between making its new files and renaming them leaves
// them behind; the next save removes exactly those, nothing that only
// looks like them.
TEST_F(SettingsFiles, SaveSweepsWhatAKilledSaveLeft) {
    namespace fs = std::filesystem;
    // Names a save may remove: the stem with .NEW, alone or followed by a hyphen and six letters
    // or digits.
    const char* leftovers[] = {"TLV35.NEW-a1B2c3", "HLITEV35.NEW-ZZZZZZ", "TLV35.NEW"};
    // Near misses: a longer suffix with a dot, three and seven characters in place of six, the
    // other edition's stem, small letters, and a different extension.
    const char* kept[] = {"TLV35.NEW-notes.txt", "TLV35.NEW-abc", "TLV35.NEW-abcdefg", "TLC35.NEW-a1B2c3",
                          "tlv35.new-a1b2c3", "TLV35.OLD"};
    for (const char* name : leftovers) writeFile(name, "half");
    for (const char* name : kept) writeFile(name, "mine");
    // The name fits the pattern, with six characters after the hyphen, but a directory is not
    // something a save makes, so it stays.
    fs::create_directory("TLV35.NEW-dir123");
    savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces());
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
    for (const char* name : kept) EXPECT_EQ(readFile(name), "mine") << name;
    EXPECT_TRUE(fs::is_directory("TLV35.NEW-dir123"));
    EXPECT_EQ(readFile("TLV35.DAT"), settingsRecord(Edition::VGA, shippedSettings()));
}

// Another instance holding the lock past the wait: the save gives up with
// a message saying so, and both files stay as they were.
TEST_F(FailedSave, LockHeldByAnotherInstance) {
    // An flock lock belongs to the open file and not to the process, so this second opening of the
    // lock file blocks the save even within one process. Closing the descriptor releases it.
    const int held = ::open("TLV35.LCK", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The save waits for the lock before it gives up, so this call takes about five seconds.
    const std::string stop = saveNew();
    ::close(held);
    EXPECT_EQ(stop.rfind("TLV35.DAT: the settings could not be saved: another program has held TLV35.LCK for "
                         "5 seconds",
                         0),
              0u)
        << stop;
    EXPECT_NE(stop.find("Close the other TELLURA"), std::string::npos) << stop;
    expectOldFilesIntact(stop);
    // Once it is free, the save goes through.
    EXPECT_EQ(saveNew(), "");
    // The empty list shows that the second attempt really wrote; the old places file had two
    // entries.
    EXPECT_EQ(readFile("HLITEV35.DAT"), "0\r\n");
}

}  // namespace
}  // namespace tellura
