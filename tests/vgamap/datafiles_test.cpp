// The map's number files (zone lines, zone outlines, row latitudes) hold
// only numbers in the settings files' form, within their ranges.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/stop.h"
#include "fixture.h"
#include "vgamap/mouse.h"
#include "vgamap/state.h"
#include "vgamap/zonefinder.h"

namespace tellura::vgamap {
namespace {

// Each case damages one spot in a scratch copy of a data file, then runs the reader for that file
// and compares the text of the stop it throws.
class MapDataFiles : public vgamaptest::MapTest {
protected:
    // The shipped file with its first `from` replaced by `to`.
    void damage(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = readFile(file);
        const std::size_t at = text.find(from);
        // A failed assertion here leaves only this helper; the file then stays as it was and the
        // caller goes on.
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        writeFile(file, text.replace(at, from.size(), to));
    }
    // The message of the stop reading `file` ends in ("" when none).
    std::string readStop(const std::string& file) {
        Tlv35 app(pc());
        try {
            // Any name other than the first two goes to the latitude reader, so a further data
            // file needs a branch of its own.
            if (file == "V35TZDR.DAT") zoneBoundaryLines(app);
            else if (file == "V35TZDET.DAT") readZoneOutlines();
            else latitudeTable(app);
        } catch (const FatalStop& stop) {
            // Only FatalStop becomes text; another exception passes through and fails the test.
            return stop.what();
        }
        return "";
    }
};

TEST_F(MapDataFiles, ValuesTheLaxReaderTookAreRefused) {
    // Two limits apply in turn. 1E+09 fails the range for any number in the file, while 1E+03
    // passes that and fails as a coordinate, shown as 1000. The limits themselves are allowed, as
    // -180,-90 and 90 show. The outlines reach to 187.5, and there 8888 passes only as a pair. A D
    // exponent reads like an E: 1.725D+02 is 172.5.
    const struct {
        const char* file;
        const char* from;
        // A std::string, unlike its neighbours, because one case holds a zero byte that would end
        // a C string; its length of 7 is given explicitly.
        std::string to;
        const char* phrase;   // "" when the file must read
    } cases[] = {
        {"V35TZDR.DAT", "172.5,80", "1E+09,80", "holds 1E+09 where the numbers lie within -9999 to 9999"},
        {"V35TZDR.DAT", "172.5,80", "172.5,1E+03", "the point 172.5,1000, outside longitudes -180 to 180"},
        {"V35TZDR.DAT", "172.5,80", "180.5,80", "the point 180.5,80"},
        {"V35TZDR.DAT", "172.5,80", "nan,80", "holds \"nan\" where a number belongs"},
        {"V35TZDR.DAT", "172.5,80", "172.5,inf", "holds \"inf\""},
        {"V35TZDR.DAT", "172.5,80", "0x1p7,80", "holds \"0x1p7\""},
        {"V35TZDR.DAT", "172.5,80", "172.5,80.", ""},
        {"V35TZDR.DAT", "172.5,80", "-180,-90", ""},
        {"V35TZDET.DAT", "187.5,68", "187.6,68", "the point 187.6,68, outside longitudes -187.5 to 187.5"},
        {"V35TZDET.DAT", "172.5,80", "172.5,-90.5", "the point 172.5,-90.5"},
        {"V35TZDET.DAT", "8888,8888", "8888,88", "the point 8888,88"},
        {"V35TZDET.DAT", "172.5,80", "1e39,80", "holds 1e39 where"},
        {"V35TZDET.DAT", "172.5,80", "1.725D+02,80", ""},
        {"MSLOOKUP.DAT", "80.0466", "nan", "holds \"nan\" where a number belongs"},
        {"MSLOOKUP.DAT", "80.0466", "1e39", "holds 1e39 where the numbers lie within -90 to 90"},
        {"MSLOOKUP.DAT", "79.9421", "-INF", "holds \"-INF\""},
        {"MSLOOKUP.DAT", "79.9421", "90.01", "holds 90.01 where"},
        {"MSLOOKUP.DAT", "80.0466", "90", ""},
        // Bytes that would cut the message or act on the terminal are shown
        // as escapes.
        {"MSLOOKUP.DAT", "80.0466", std::string("8\0" "0\x1b[2J", 7), "holds \"8\\x000\\x1B[2J\" where"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + c.to);
        // Brings a fresh copy for every case, so the damage of the one before does not add up and
        // `from` can be found again.
        dir_.copyInstallation();
        damage(c.file, c.from, c.to);
        const std::string stop = readStop(c.file);
        if (*c.phrase == 0) {
            EXPECT_EQ(stop, "");
            continue;
        }
        // rfind with position 0 matches only at the start, so the message must open with the
        // file's name.
        EXPECT_EQ(stop.rfind(c.file, 0), 0u) << stop;
        EXPECT_NE(stop.find(c.phrase), std::string::npos) << stop;
        // Every refusal shares this wording and the advice below, whatever the reader that
        // stopped.
        EXPECT_NE(stop.find(": the file is damaged: it "), std::string::npos) << stop;
        EXPECT_NE(stop.find("Copy the installation's file"), std::string::npos) << stop;
    }
}

}  // namespace
}  // namespace tellura::vgamap
