#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "core/settings.h"
#include "core/stop.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/settings.h"

namespace tellura {
namespace {

using testing::WorkDir;

// The shipped "TLV35.DAT": Cleveland with zone lines and the mouse readout on.
PresentSettings shippedSettings() {
    PresentSettings s = testing::cleveland();
    s.showZoneLines = 1;
    s.mouseReadout = 1;
    return s;
}

HighlightedLocations twoPlaces() {
    HighlightedLocations places;
    places.count = 2;
    places.entries[0] = {30.05f, -31.25f, "CAIRO"};
    places.entries[1] = {-33.86667f, -151.2f, "SYDNEY HARBOUR"};
    return places;
}

// The file keeps the offset to 16 digits; 15 must survive.
std::string fifteenDigits(double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.14e", value);
    return digits;
}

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
    try {
        call();
    } catch (const FatalStop& stop) {
        return stop.what();
    }
    return "";
}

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
    south.latitude = -33 - 52 / 60.0f;
    south.timeZone = 14;
    south.daylightSaving = 1;
    south.clockOffsetDays = -0.5;
    south.returnTarget = "CHANGE";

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

class SettingsFiles : public WorkDir {};

TEST_F(SettingsFiles, RoundTripBothEditions) {
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        PresentSettings saved = shippedSettings();
        saved.clockOffsetDays = 3652.0 + 37.5 / 1440.0;   // days plus a fraction of a minute
        saved.latitude = -33.86667f;
        saved.latDegrees = -33;
        saved.latMinutes = 52;
        saved.returnTarget = "MAIN";
        const HighlightedLocations places = twoPlaces();
        savePresentSettings(edition, saved, places);

        PresentSettings loaded;
        HighlightedLocations loadedPlaces;
        loadPresentSettings(edition, loaded, loadedPlaces, {});
        expectSameSettings(loaded, saved, edition == Edition::VGA);
        ASSERT_EQ(loadedPlaces.count, 2);
        const std::string cairo = edition == Edition::VGA ? "CAIRO          " : "CAIRO";
        EXPECT_EQ(loadedPlaces.entries[0].comment, cairo);
        EXPECT_EQ(loadedPlaces.entries[0].latitude, 30.05f);
        EXPECT_EQ(loadedPlaces.entries[1].longitude, -151.2f);
        // Slots above the count are empty.
        EXPECT_EQ(loadedPlaces.entries[2].latitude, 0);
        EXPECT_EQ(loadedPlaces.entries[2].comment, edition == Edition::VGA ? std::string(15, ' ') : "");
    }
    // Each edition has its own pair of files.
    EXPECT_EQ(listing(), "HLITEC35.DAT HLITEV35.DAT TLC35.DAT TLV35.DAT ");
}

TEST_F(SettingsFiles, SouthernLatitudeAsEntered) {
    PresentSettings south = shippedSettings();
    south.latDegrees = -33;
    south.latMinutes = 52;
    south.latitude = south.latDegrees - south.latMinutes / 60.0f;
    savePresentSettings(Edition::CGA, south, {});
    PresentSettings loaded;
    HighlightedLocations places;
    loadPresentSettings(Edition::CGA, loaded, places, {});
    EXPECT_EQ(loaded.latDegrees, -33);
    EXPECT_EQ(loaded.latMinutes, 52);
    EXPECT_NEAR(loaded.latitude, -33.8667, 1e-4);
    EXPECT_EQ(readFile("HLITEC35.DAT"), "0\r\n");
}

TEST_F(SettingsFiles, RecomputeRunsBetweenTheTwoReads) {
    savePresentSettings(Edition::VGA, shippedSettings(), twoPlaces());
    PresentSettings settings;
    HighlightedLocations places;
    int calls = 0;
    loadPresentSettings(Edition::VGA, settings, places, [&] {
        ++calls;
        EXPECT_EQ(settings.timeZone, 5);   // settings already in
        EXPECT_EQ(places.count, 0);        // places not yet
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(places.count, 2);
}

TEST_F(SettingsFiles, ReaderAcceptsWhatTheFormatAllows) {
    const char* places = "1\r\n 10 , -20.5 , \"X\"\r\n";
    const struct {
        const char* what;
        const char* settings;
        float timeZone;
        double offset;
        std::int16_t brightness;
        const char* target;
    } cases[] = {
        {"blanks around fields, unquoted text",
         " 5 , 41.5,81.7,41,30,81,42,0, 0 , 8,1,0,1,1,0, MAIN \r\n", 5, 0, 8, "MAIN"},
        {"signs, exponents E and D",
         "+5E0,41.5,81.7,41,30,81,42,0,-1.25D+02,1.2e1,1,0,1,1,0,\"CHANGE\"\r\n", 5, -125, 12, "CHANGE"},
        {"leading point and trailing point", ".5,41.5,81.7,41,30,81,42,0,3.,8,1,0,1,1,0,\"NONE\"\r\n",
         0.5f, 3, 8, "NONE"},
        {"two records: the last stands",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n"
         "6,41.5,81.7,41,30,81,42,0,2,9,1,0,1,1,0,\"MAIN\"\r\n",
         6, 2, 9, "MAIN"},
        {"fields across line ends, LF only",
         "5,41.5,81.7\n41,30,81,42,0,0\n8,1,0,1,1,0,\"NONE\"\n", 5, 0, 8, "NONE"},
        {"trailing blank lines and an end-of-file mark",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n\r\n  \r\n\x1a", 5, 0, 8, "NONE"},
        {"extra fields on the line are passed over",
         "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\",99,\"X\"\r\n", 5, 0, 8, "NONE"},
        {"quoted empty text", "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"\"\r\n", 5, 0, 8, ""},
        {"whole fields round", "5,41.5,81.7,41,30,81,42,0,0,7.6,1,0,1,1,0,\"NONE\"\r\n", 5, 0, 8, "NONE"},
    };
    for (const auto& c : cases) {
        writeFile("TLV35.DAT", c.settings);
        writeFile("HLITEV35.DAT", places);
        PresentSettings s;
        HighlightedLocations p;
        const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p, {}); });
        ASSERT_EQ(stop, "") << c.what;
        EXPECT_EQ(s.timeZone, c.timeZone) << c.what;
        EXPECT_EQ(s.clockOffsetDays, c.offset) << c.what;
        EXPECT_EQ(s.brightness, c.brightness) << c.what;
        EXPECT_EQ(s.returnTarget, c.target) << c.what;
        EXPECT_EQ(p.count, 1) << c.what;
        EXPECT_EQ(p.entries[0].longitude, -20.5f) << c.what;
        EXPECT_EQ(p.entries[0].comment, "X              ") << c.what;
    }
}

TEST_F(SettingsFiles, CommentsKeepTheirBlanksAndStrayQuotes) {
    writeFile("TLC35.DAT", "5,41.5,81.7,41,30,81,42,0,0\r\n");
    writeFile("HLITEC35.DAT", "3\r\n1,2,\"  CAIRO  \"\r\n3,4,\"6\" RULER\"\r\n5,6,PLAIN TEXT \r\n");
    PresentSettings s;
    HighlightedLocations p;
    loadPresentSettings(Edition::CGA, s, p, {});
    ASSERT_EQ(p.count, 3);
    EXPECT_EQ(p.entries[0].comment, "  CAIRO  ");
    EXPECT_EQ(p.entries[1].comment, "6\" RULER");
    EXPECT_EQ(p.entries[2].comment, "PLAIN TEXT");

    // Quotes typed into comments survive a save and load.
    HighlightedLocations quoted;
    quoted.count = 3;
    quoted.entries[0].comment = "\"HOME\"";
    quoted.entries[1].comment = "\"";
    quoted.entries[2].comment = "5' 6\" ROCK";
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        savePresentSettings(edition, s, quoted);
        HighlightedLocations back;
        loadPresentSettings(edition, s, back, {});
        ASSERT_EQ(back.count, 3);
        for (int i = 0; i < 3; ++i) {
            std::string expected = quoted.entries[static_cast<std::size_t>(i)].comment;
            if (edition == Edition::VGA) expected.resize(15, ' ');
            EXPECT_EQ(back.entries[static_cast<std::size_t>(i)].comment, expected) << i;
        }
    }
}

// Damaged or missing files stop loading with a message naming the file and
// the fault, and leave the records in memory as they were.
TEST_F(SettingsFiles, DamagedFilesStopClearly) {
    const std::string good = "5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n";
    const std::string goodPlaces = "1\r\n10,20,\"X\"\r\n";
    const std::string longLine(10000, '7');
    const struct {
        const char* what;
        const char* settings;   // nullptr: the file is absent
        std::string settingsText;
        const char* places;
        std::string placesText;
        const char* file;       // named in the message
        const char* phrase;     // part of the message
    } cases[] = {
        {"settings missing", nullptr, "", "", goodPlaces, "TLV35.DAT", "cannot be opened"},
        {"places missing", "", good, nullptr, "", "HLITEV35.DAT", "cannot be opened"},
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
        std::filesystem::remove("TLV35.DAT");
        std::filesystem::remove("HLITEV35.DAT");
        if (c.settings) writeFile("TLV35.DAT", c.settingsText);
        if (c.places) writeFile("HLITEV35.DAT", c.placesText);

        PresentSettings s = shippedSettings();
        HighlightedLocations p = twoPlaces();
        const std::string stop = stopMessage([&] { loadPresentSettings(Edition::VGA, s, p, {}); });
        EXPECT_NE(stop.find(c.file), std::string::npos) << c.what << ": " << stop;
        EXPECT_NE(stop.find(c.phrase), std::string::npos) << c.what << ": " << stop;
        EXPECT_NE(stop.find("working directory"), std::string::npos) << c.what << ": " << stop;
        // What was read before the damage is not kept.
        EXPECT_EQ(p.count, 2) << c.what;
        EXPECT_EQ(p.entries[0].comment, "CAIRO") << c.what;
        if (std::string(c.file) == "TLV35.DAT") expectSameSettings(s, shippedSettings(), true);
        // Loading never writes.
        if (c.settings) {
            EXPECT_EQ(readFile("TLV35.DAT"), c.settingsText) << c.what;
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
        old.timeZone = 7;
        savePresentSettings(Edition::VGA, old, twoPlaces());
        oldSettings_ = readFile("TLV35.DAT");
        oldPlaces_ = readFile("HLITEV35.DAT");
    }
    void expectOldFilesIntact(const std::string& stop) {
        EXPECT_NE(stop.find("could not be saved"), std::string::npos) << stop;
        EXPECT_NE(stop.find("previous file is unchanged"), std::string::npos) << stop;
        EXPECT_EQ(readFile("TLV35.DAT"), oldSettings_);
        EXPECT_EQ(readFile("HLITEV35.DAT"), oldPlaces_);
    }
    std::string saveNew() {
        return stopMessage([] { savePresentSettings(Edition::VGA, shippedSettings(), {}); });
    }
    std::string oldSettings_, oldPlaces_;
};

TEST_F(FailedSave, DiskFull) {
    // The new file is written through a link to the device that is always full.
    std::filesystem::create_symlink("/dev/full", "TLV35.NEW");
    const std::string stop = saveNew();
    EXPECT_NE(stop.find("TLV35.DAT"), std::string::npos) << stop;
    EXPECT_NE(stop.find("space"), std::string::npos) << stop;
    expectOldFilesIntact(stop);
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT ");
}

TEST_F(FailedSave, TargetIsADirectory) {
    std::filesystem::remove("HLITEV35.DAT");
    std::filesystem::create_directory("HLITEV35.DAT");
    const std::string stop = saveNew();
    EXPECT_NE(stop.find("HLITEV35.DAT"), std::string::npos) << stop;
    EXPECT_NE(stop.find("could not be saved"), std::string::npos) << stop;
    EXPECT_TRUE(std::filesystem::is_directory("HLITEV35.DAT"));
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT ");
}

TEST_F(FailedSave, ReadOnlyDirectory) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) {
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
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
        const std::string stop = saveNew();
        const bool written = ::write(channel[1], stop.data(), stop.size()) == ssize_t(stop.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string stop;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) stop.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the saving child did not end normally";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no unprivileged user to save as";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(stop.find("TLV35.DAT"), std::string::npos) << stop;
    EXPECT_NE(stop.find("writable"), std::string::npos) << stop;
    expectOldFilesIntact(stop);
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT ");
}

TEST_F(FailedSave, StaleNewFileIsReplaced) {
    // A file left by an earlier crash does not block the next save.
    writeFile("TLV35.NEW", "half a rec");
    EXPECT_EQ(saveNew(), "");
    EXPECT_EQ(readFile("TLV35.DAT"), settingsRecord(Edition::VGA, shippedSettings()));
    EXPECT_EQ(listing(), "HLITEV35.DAT TLV35.DAT ");
}

}  // namespace
}  // namespace tellura
