/*
 * Checks the map command from the inside out: first the parser that turns words into a MapRequest,
 * then the reader of --at values, then the whole command, called as a function and judged by its
 * status, its stderr text and the files it leaves. The parser hands back a bare message; the
 * command puts its own name in front and, for usage errors, a pointer to --help behind. The tests
 * that need map data work on copies in scratch folders, so they can damage or leave out a file
 * without touching the installed ones.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include <string>
#include <string_view>
#include <vector>

#include "apps/tellura/map_command.h"
#include "apps/tellura/map_options.h"
#include "tests/support/scratch_dir.h"

namespace tellura::map {
namespace {

// The views point into the strings of `args` and copy nothing. A list written inside the call, as
// in words({...}), lives until the end of that full expression, so the function receiving the
// views may use them during the call but must copy whatever it keeps.
std::vector<std::string_view> words(const std::vector<std::string>& args) {
    return std::vector<std::string_view>(args.begin(), args.end());
}

struct Refused {
    std::vector<std::string> args;
    std::string message;   // the whole one-line message
};

TEST(MapOptions, UsageErrorsSayWhatIsWrong) {
    // The sizes sit just outside the limits: 7681 is one past the widest, 199 one below the lowest
    // height. A word that starts with two dashes is not taken as a value, so `--output --size`
    // reports a missing file name, while one with a single dash is, so `-320x200` and `-75W` are
    // quoted back as bad values.
    const std::vector<Refused> cases = {
        {{}, "tellura map needs --output FILE.png or --window"},
        {{"--size", "1920x1080"}, "tellura map needs --output FILE.png or --window"},
        {{"--output", "x.jpg"}, "--output needs a file name ending in .png, not 'x.jpg'"},
        {{"--output"}, "--output needs a file name ending in .png"},
        {{"--output", "--size"}, "--output needs a file name ending in .png"},
        {{"--output=x.png", "--output=y.png"}, "--output is given twice"},
        {{"--output=x.png", "--size", "100x100"},
         "--size 100x100 is out of range: the width goes from 320 to 7680, the height from 200 to 4320"},
        {{"--output=x.png", "--size", "7681x4320"},
         "--size 7681x4320 is out of range: the width goes from 320 to 7680, the height from 200 to 4320"},
        {{"--output=x.png", "--size", "320x199"},
         "--size 320x199 is out of range: the width goes from 320 to 7680, the height from 200 to 4320"},
        {{"--output=x.png", "--size", "1920*1080"}, "--size needs a size WxH such as 1920x1080, not '1920*1080'"},
        {{"--output=x.png", "--size", "x1080"}, "--size needs a size WxH such as 1920x1080, not 'x1080'"},
        {{"--output=x.png", "--size", "-320x200"}, "--size needs a size WxH such as 1920x1080, not '-320x200'"},
        {{"--output=x.png", "--projection", "mercator"}, "--projection needs flat or globe, not 'mercator'"},
        {{"--output=x.png", "--at", "2026-02-30T10:00:00"},
         "--at needs a real date and time YYYY-MM-DDTHH:MM:SS (local) or with a trailing Z (universal) in the "
         "years 0000 to 3000, not '2026-02-30T10:00:00'"},
        {{"--output=x.png", "--at", "3001-01-01T00:00:00Z"},
         "--at needs a real date and time YYYY-MM-DDTHH:MM:SS (local) or with a trailing Z (universal) in the "
         "years 0000 to 3000, not '3001-01-01T00:00:00Z'"},
        {{"--output=x.png", "--centre", "190"},
         "--centre needs a longitude (-180 to 180 east positive, or with E or W), sun or observer, not '190'"},
        {{"--output=x.png", "--centre", "-75W"},
         "--centre needs a longitude (-180 to 180 east positive, or with E or W), sun or observer, not '-75W'"},
        {{"--output=x.png", "--projection=globe", "--look-from", "91,0"},
         "--look-from needs observer, sun, moon or LAT,LON (north and east positive, or with N/S and E/W), not "
         "'91,0'"},
        {{"--output=x.png", "--look-from", "sun"}, "--look-from is for --projection globe (the flat map takes --centre)"},
        {{"--output=x.png", "--projection=globe", "--centre", "sun"},
         "--centre is for the flat projection (the globe takes --look-from)"},
        {{"--output=x.png", "--every", "0"}, "--every needs a whole number of minutes from 1 to 1440, not '0'"},
        {{"--output=x.png", "--every", "1441"}, "--every needs a whole number of minutes from 1 to 1440, not '1441'"},
        {{"--output=x.png", "--every", "2.5"}, "--every needs a whole number of minutes from 1 to 1440, not '2.5'"},
        {{"--output=x.png", "--then", "feh"}, "--then goes with --every MINUTES"},
        {{"--output=x.png", "--every=5", "--at=2026-01-01T00:00:00"},
         "--at does not go with --every (wallpaper mode shows the time of each frame)"},
        {{"--window", "--output=x.png"}, "--output does not go with --window (F12 in the window saves a picture)"},
        {{"--window", "--every=5"}, "--every does not go with --window (F12 in the window saves a picture)"},
        {{"--window", "--at=2026-01-01T00:00:00"}, "--at does not go with --window (the window shows the present moment)"},
        {{"--window=yes"}, "--window takes no value, not 'yes'"},
        // every word is read, wherever --help stands
        {{"--help", "--colour"}, "unknown option '--colour'"},
        {{"--colour", "--help"}, "unknown option '--colour'"},
        {{"-h", "--size", "10x10"},
         "--size 10x10 is out of range: the width goes from 320 to 7680, the height from 200 to 4320"},
        {{"--help=yes"}, "--help takes no value, not 'yes'"},
        {{"--help", "--help"}, "--help is given twice"},
        {{"--window", "--output=x.png", "--help"},
         "--output does not go with --window (F12 in the window saves a picture)"},
        {{"--output=x.png", "--no-labels", "--no-labels"}, "--no-labels is given twice"},
        {{"--output=x.png", "--dir="}, "--dir needs a directory, not an empty text"},
        {{"--output=x.png", "--colour", "red"}, "unknown option '--colour'"},
        {{"--output=x.png", "earth"}, "unexpected argument 'earth' (tellura map takes options only)"},
    };
    // The request and the error text are new for each case, so a message left by one case cannot
    // make the next one pass. The checks do not stop the loop, and each prints the expected
    // message, which tells the cases apart.
    for (const Refused& c : cases) {
        MapRequest request;
        std::string error;
        EXPECT_FALSE(parseMapOptions(words(c.args), request, error)) << c.message;
        // The text is compared whole, without the "tellura map: " prefix and the --help hint,
        // which appear only in the output of the full command.
        EXPECT_EQ(error, c.message);
    }
}

// One request serves all the calls here, so nothing left from an earlier parse may get a later one
// refused. For example, `--window --centre sun` follows the globe request, although --centre is
// refused when given together with the globe.
TEST(MapOptions, AcceptedValuesAreReadAsMeant) {
    MapRequest r;
    std::string error;
    ASSERT_TRUE(parseMapOptions(words({"--output", "earth.PNG", "--size=7680x4320", "--projection", "flat",
                                       "--centre", "75.5W", "--no-labels", "--dir", "/tmp"}),
                                r, error))
        << error;
    EXPECT_EQ(r.action, MapRequest::Render);
    // The ending is accepted in capitals, and the name keeps the spelling it was given.
    EXPECT_EQ(r.output, "earth.PNG");
    EXPECT_EQ(r.width, 7680);
    // 7680x4320 is the upper limit itself and 320x200, in the next call, the lower one: both ends
    // of the range are allowed.
    EXPECT_EQ(r.height, 4320);
    EXPECT_EQ(r.centre.kind, Centre::Longitude);
    // West turns negative: 75.5W becomes -75.5. In the refused cases -75W fails, because a sign
    // and a letter may not be combined.
    EXPECT_DOUBLE_EQ(r.centre.longitudeEast, -75.5);
    EXPECT_FALSE(r.labels);
    EXPECT_EQ(r.dir, "/tmp");
    EXPECT_FALSE(r.at.has_value());

    ASSERT_TRUE(parseMapOptions(words({"--output=a.png", "--projection=globe", "--look-from=33.9S,151.2E",
                                       "--size", "320x200"}),
                                r, error))
        << error;
    EXPECT_EQ(r.projection, Projection::Globe);
    EXPECT_EQ(r.lookFrom.kind, LookFrom::Point);
    // South turns negative and east stays positive, so 33.9S,151.2E gives -33.9 and 151.2. The
    // comparison allows only a few units in the last place of a double, so a value that had passed
    // through a float would fail.
    EXPECT_DOUBLE_EQ(r.lookFrom.latitude, -33.9);
    EXPECT_DOUBLE_EQ(r.lookFrom.longitudeEast, 151.2);

    ASSERT_TRUE(parseMapOptions(words({"--every", "15", "--output", "w.png", "--then", "feh --bg-fill {}"}), r, error));
    EXPECT_EQ(r.action, MapRequest::Wallpaper);
    EXPECT_EQ(r.everyMinutes, 15);
    // The braces come through as plain text; parsing does not fill them in.
    EXPECT_EQ(r.then, "feh --bg-fill {}");

    ASSERT_TRUE(parseMapOptions(words({"--window", "--centre", "sun"}), r, error));
    EXPECT_EQ(r.action, MapRequest::Window);
    EXPECT_EQ(r.centre.kind, Centre::Sun);

    // Help needs neither --output nor --window.
    for (const auto& args : {std::vector<std::string>{"--output=x.png", "--help"}, {"--help"}, {"-h", "--window"},
                             {"--size", "640x400", "--help", "--projection", "globe"}}) {
        // Help wins over whatever else is asked for, wherever it stands: with --output the action
        // is not Render, and with --window it is not Window. The other words must still be valid,
        // as the refused cases show.
        ASSERT_TRUE(parseMapOptions(words(args), r, error)) << args[0] << ": " << error;
        EXPECT_EQ(r.action, MapRequest::Help) << args[0];
    }
}

TEST(MapOptions, AtIsLocalTimeOrUniversalWithZ) {
    std::int64_t seconds = 0;
    ASSERT_TRUE(readAtMoment("2026-03-20T14:46:00Z", seconds));
    // 20 March 2026 begins at 1773964800 seconds after 1970 began in UT, and 14:46 adds 53160.
    EXPECT_EQ(seconds, 1774017960);
    ASSERT_TRUE(readAtMoment("1000-06-21T12:00:00Z", seconds));
    EXPECT_EQ(seconds, -30595406400);   // proleptic Gregorian, as date(1) counts

    // The computer's zone: New York is five hours behind in January, four
    // in July.
    const char* saved = std::getenv("TZ");
    // Copied before TZ is changed, because setenv may invalidate the text getenv returned.
    // Afterwards the pointer serves only to tell whether TZ was set at all.
    const std::string old = saved ? saved : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    ASSERT_TRUE(readAtMoment("2026-01-15T07:00:00", seconds));
    // 07:00 plus the five hours of winter time; the July case adds four to 08:00. A reader that
    // used one fixed offset for the whole year would fail one of the two.
    EXPECT_EQ(seconds, 1768478400);   // 12:00 UT
    ASSERT_TRUE(readAtMoment("2026-07-15T08:00:00", seconds));
    EXPECT_EQ(seconds, 1784116800);   // 12:00 UT
    // A TZ that was not set is removed again rather than set to an empty text, since the C library
    // treats the two differently. The tzset that follows makes the restored zone take effect for
    // later tests in this process.
    if (saved) ::setenv("TZ", old.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// Through the whole command: the exit status, one line on stderr, and no
// picture.
TEST(MapCommand, UsageIsStatusTwoAndFailureOneWithOneLine) {
    testing::ScratchDir scratch;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string out = scratch / "x.png";
    // Status 2 goes with words the parser refuses, and only those messages end in the --help hint.
    // Status 1 goes with valid words that fail on the file system. The third case has a good
    // --dir, so only the output folder can be at fault; in the fourth it is the other way round.
    const std::vector<Case> cases = {
        {{"--output", out, "--size", "10x10"}, 2,
         "tellura map: --size 10x10 is out of range: the width goes from 320 to 7680, the height from 200 to "
         "4320 (see tellura map --help)\n"},
        {{"--output", out, "--projection", "cube"}, 2,
         "tellura map: --projection needs flat or globe, not 'cube' (see tellura map --help)\n"},
        {{"--output", scratch / "missing/x.png", "--size", "320x200", "--dir", TELLURA_DATA_DIR}, 1,
         "tellura map: cannot write " + (scratch / "missing/x.png") + ": " + (scratch / "missing") +
             " is not a folder\n"},
        {{"--output", out, "--size", "320x200", "--dir", scratch / "nowhere"}, 1,
         "tellura map: --dir " + (scratch / "nowhere") + " is not a folder\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const int status = runMapCommand(words(c.args));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, c.status) << c.message;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A folder with the observer's files, and the maps as asked.
void settingsInto(const testing::ScratchDir& dir, bool day, bool night) {
    namespace fs = std::filesystem;
    // The target must not hold these files yet: copy_file without options fails on an existing
    // one, and this form reports that by throwing.
    for (const char* name : {"TLV35.DAT", "HLITEV35.DAT"})
        fs::copy_file(fs::path(TELLURA_DATA_DIR) / name, dir.path() / name);
    if (day) fs::copy_file(fs::path(TELLURA_DATA_DIR) / "earth-day.jpg", dir.path() / "earth-day.jpg");
    if (night) fs::copy_file(fs::path(TELLURA_DATA_DIR) / "earth-night.jpg", dir.path() / "earth-night.jpg");
}

TEST(MapCommand, AMissingOrDamagedMapIsOneLineStatusOneAndNoPicture) {
    testing::ScratchDir out;
    const std::string picture = out / "x.png";
    // Fault 0 leaves out the day map, 1 cuts it short, and 2 keeps both maps but spoils
    // HLITEV35.DAT.
    for (int fault = 0; fault < 3; ++fault) {
        // A new folder each time, so that one fault does not carry over into the next. The output
        // folder is shared by all three and must still be empty after each.
        testing::ScratchDir dir;
        settingsInto(dir, fault != 0, true);
        if (fault == 1) {
            // Cut to half: a JPEG that ends early.
            const auto size = std::filesystem::file_size(dir / "earth-day.jpg");
            std::filesystem::resize_file(dir / "earth-day.jpg", size / 2);
        }
        // Opening the stream empties the copied file, so this one line is all that remains. The
        // temporary stream closes at the end of the statement, which puts the text in the file
        // before the command reads it.
        if (fault == 2) std::ofstream(dir / "HLITEV35.DAT") << "3\r\n";
        ::testing::internal::CaptureStderr();
        const int status = runMapCommand(words({"--output", picture, "--size", "320x200", "--dir", dir.path().string()}));
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << message;
        EXPECT_EQ(message.rfind("tellura map: ", 0), 0u) << message;
        // The first line break must be the last character, which makes it exactly one line. An
        // empty message would also pass here, as both sides would be npos; the prefix check above
        // rules that out.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_NE(message.find(fault == 2 ? "HLITEV35.DAT" : "earth-day.jpg"), std::string::npos) << message;
        // The whole folder is checked, not just x.png, so a partly written file under another name
        // would be noticed too.
        EXPECT_TRUE(std::filesystem::is_empty(out.path())) << message;
    }
}

TEST(MapCommand, WritesThePictureAtTheSizeAsked) {
    testing::ScratchDir out;
    testing::ScratchDir dir;
    settingsInto(dir, true, true);
    for (const char* size : {"320x200", "800x800"}) {
        const std::string picture = out / "earth.png";
        // 320x200 is drawn flat and 800x800 as a globe, so both projections are covered. Both go
        // to the same file name, so the second run also has to replace an existing picture.
        ASSERT_EQ(runMapCommand(words({"--output", picture, "--size", size, "--dir", dir.path().string(), "--at",
                                       "2026-03-20T14:46:00Z", "--projection",
                                       std::string(size) == "320x200" ? "flat" : "globe"})),
                  0);
        png_image image;
        // libpng's simplified reader wants the structure zeroed and its version set before the
        // first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, picture.c_str()));
        EXPECT_EQ(std::to_string(image.width) + "x" + std::to_string(image.height), size);
        // Only the header has been read, which is enough for the size. As no finishing read
        // follows to release the reader's memory, it is freed here.
        png_image_free(&image);
    }
    // The settings were only read.
    for (const char* name : {"TLV35.DAT", "HLITEV35.DAT"})
        EXPECT_EQ(std::filesystem::file_size(dir.path() / name),
                  std::filesystem::file_size(std::filesystem::path(TELLURA_DATA_DIR) / name));
}

}  // namespace
}  // namespace tellura::map
