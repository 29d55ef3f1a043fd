/*
 * These tests run the map's mouse code: the longitude and latitude under the cursor, the cursor's
 * shape, the city name field and the dialog that moves the local position. The driver tests put a
 * recording mouse among the headless PC's devices, script its answer and compare the whole list of
 * calls, so order and extra calls count. A position passes through two steps: showMouseReadout
 * leaves it in app.map.pending, and offerRelocation then offers it for the settings. The latitudes
 * come from MSLOOKUP.DAT in the scratch directory, which some tests overwrite before they make
 * their Tlv35.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "core/degrees.h"
#include "core/settings.h"
#include "core/stop.h"
#include "fixture.h"
#include "vgamap/citylookup.h"
#include "vgamap/mouse.h"

namespace tellura::vgamap {
namespace {

TEST(MouseReadout, TheMeanSunColumnReadsTheSubsolarLongitude) {
    // Column 351 is the mean Sun's at every shift; Greenwich time h + 12
    // puts it over longitude 15 h (west), read within -180..180.
    for (int shift : {63, 64, 200, 351, 500, 638}) {
        float hours = float(shift - 63) / 24.0f;
        float lon = longitudeUnderCursor(351, 701 - shift);
        EXPECT_GE(lon, -180.0f) << shift;
        EXPECT_LE(lon, 180.0f) << shift;
        // The two longitudes may differ by whole turns, so only the remainder counts. Adding 720
        // keeps the argument positive: at worst -180 - 359.4 + 720 = 180.6.
        float difference = std::fmod(lon - 15.0f * hours + 720.0f, 360.0f);
        EXPECT_NEAR(difference, 0.0f, 1e-3) << shift;
    }
    // One column to the right is 0.625 degrees further east.
    EXPECT_FLOAT_EQ(longitudeUnderCursor(300, 400) - longitudeUnderCursor(301, 400), 0.625f);
}

TEST(MouseCursor, MasksLeaveTheHotSpotUncovered) {
    // Row 2 (the hot-spot row): screen mask 7F00h keeps everything but the
    // leftmost pixel and the arrow; the cursor mask lights them.
    EXPECT_EQ(cursorMasks[2], 0x7F00);
    EXPECT_EQ(cursorMasks[16 + 2], 0x80FF);
    EXPECT_EQ(CursorHotX, 0);
    EXPECT_EQ(CursorHotY, 2);
    // The first 16 words are ANDed with the screen and the last 16 XORed onto it, so FFFFh with
    // 0000h leaves the map under these rows unchanged.
    for (int row = 5; row < 16; ++row) {
        EXPECT_EQ(cursorMasks[row], 0xFFFF);
        EXPECT_EQ(cursorMasks[16 + row], 0x0000);
    }
}

// A window reaches one pixel to each side: Fairbanks answers from 175,135 to 177,137 and no longer
// at column 178 or row 138. Cincinnati lacks its left column, 277, and Cape Town its lower row,
// 341. Names are compared letter for letter, so the two spellings at column 406 count as
// different.
TEST(CityLookup, OnePixelWindowsAndTheirExceptions) {
    struct Case {
        int column, row;
        const char* name;   // "" for the blank field
    } cases[] = {
        {176, 136, "Fairbanks, Alaska"}, {175, 135, "Fairbanks, Alaska"}, {177, 137, "Fairbanks, Alaska"},
        {178, 136, ""}, {176, 138, ""},
        {406, 167, "Glasgow, Scotland"}, {406, 168, "Glasgow, Scotland"}, {406, 169, "Glascow, Scotland"},
        {278, 209, "Cincinnati, Ohio"}, {279, 209, "Cincinnati, Ohio"}, {277, 209, ""},
        {72, 312, "Townsville, Aus."}, {79, 339, "Sydney, Australia"},
        {442, 340, "Cape Town, S Africa"}, {442, 339, "Cape Town, S Africa"}, {442, 341, ""},
        {454, 339, "Pt Elizabeth, S Afr"}, {304, 389, "Darwin, Argentina"},
        {64, 50, ""}, {639, 445, ""},
    };
    for (const Case& c : cases) {
        std::string field = cityNameAt(c.column, c.row);
        EXPECT_EQ(field.size(), 19u);
        std::string expected = c.name;
        // Names are padded to the full 19 characters, so the "" of a miss stands for 19 blanks.
        expected.resize(19, ' ');
        EXPECT_EQ(field, expected) << c.column << "," << c.row;
    }
}

class LatitudeFile : public vgamaptest::MapTest {};

TEST_F(LatitudeFile, ReadWithCommasOrLineEndsAndStoppedWhenShortOrMissing) {
    // Row 47 first, row 445 last; the file's line layout does not matter.
    std::ostringstream numbers;
    // Rows divisible by 7 end their line and the others end in a comma, so both separators occur
    // between the 399 numbers. Each value is a tenth of its row, which shows at once if the table
    // is read one entry off.
    for (int row = 47; row <= 445; ++row) numbers << row / 10.0 << (row % 7 ? "," : "\r\n");
    writeFile("MSLOOKUP.DAT", numbers.str());
    Tlv35 app(pc());
    EXPECT_FLOAT_EQ(latitudeOfRow(app, 47), 4.7f);
    EXPECT_FLOAT_EQ(latitudeOfRow(app, 280), 28.0f);
    EXPECT_FLOAT_EQ(latitudeOfRow(app, 445), 44.5f);

    std::string full = numbers.str();
    // The last "44.5" in the text is the entry of row 445, so the cut takes away just that one
    // number.
    writeFile("MSLOOKUP.DAT", full.substr(0, full.rfind("44.5")));   // rows 47 to 444
    // Each state of the file gets its own Tlv35, so that no result rests on an object that has
    // already read the full table.
    Tlv35 shortFile(pc());
    EXPECT_THROW(latitudeTable(shortFile), FatalStop);
    std::filesystem::remove("MSLOOKUP.DAT");
    Tlv35 missing(pc());
    // Setting up the mouse is enough to stop on the missing file; no readout has to be asked for
    // first.
    EXPECT_THROW(setUpMouse(missing), FatalStop);
}

// The driver functions called, with what was passed.
class RecordingMouse : public MouseDriver {
public:
    // One entry a call: the function number, then its two arguments if it has them, as in "7
    // 66,638". present() leaves no entry.
    std::vector<std::string> calls;
    // What state() reports until a test changes it: buttons, x and y. Buttons 3 means both are
    // down.
    MouseState answer{0, 300, 200};

    bool present() const override { return true; }
    void reset() override { calls.push_back("0"); }
    void showCursor() override { calls.push_back("1"); }
    void hideCursor() override { calls.push_back("2"); }
    MouseState state() override {
        calls.push_back("3");
        return answer;
    }
    void setPosition(int x, int y) override { record("4", x, y); }
    void setHorizontalLimits(int a, int b) override { record("7", a, b); }
    void setVerticalLimits(int a, int b) override { record("8", a, b); }
    // The log takes only the hot spot; the masks are kept in shape to be compared whole.
    void setCursorShape(int x, int y, const std::array<std::uint16_t, 32>& masks) override {
        record("9", x, y);
        shape = masks;
    }
    void setMotionRatio(int h, int v) override { record("15", h, v); }
    std::array<std::uint16_t, 32> shape{};

private:
    void record(const char* function, int a, int b) {
        calls.push_back(std::string(function) + " " + std::to_string(a) + "," + std::to_string(b));
    }
};

class MouseCalls : public vgamaptest::MapTest {
protected:
    RecordingMouse mouse;
    // Console, screens and clock are those of the headless PC, so what the code draws through
    // machine can be read back with cells(). mouse has to be declared first, because members are
    // built in order of declaration and machine is given it here.
    Pc machine{pc().console, pc().vga, pc().cga, mouse, pc().clock};
};

TEST_F(MouseCalls, SetUpLimitsTheCursorToTheMapAndPutsItBack) {
    Tlv35 app(machine);
    app.mouseX = 123;
    app.mouseY = 321;
    setUpMouse(app);
    // The reset has to come first, since it puts limits, shape and position back to the driver's
    // defaults. Each row allowed, 48 to 445, has its entry in the latitude table. Function 1 is
    // missing: set-up does not show the cursor.
    EXPECT_EQ(mouse.calls, (std::vector<std::string>{"0", "7 66,638", "8 48,445", "15 8,16", "9 0,2", "4 123,321"}));
    EXPECT_EQ(mouse.shape, cursorMasks);
}

TEST_F(MouseCalls, ReadoutShowsTheCursorAndRemembersWhereItIs) {
    pc().console.setMode(DisplayMode::Vga640);
    Tlv35 app(machine);
    showMouseReadout(app);
    EXPECT_EQ(mouse.calls, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(app.mouseX, 300);
    EXPECT_EQ(app.mouseY, 200);
    // One button alone, or none, opens no dialog and touches nothing more.
    for (int buttons : {0, 1, 2}) {
        // Drops the readout's own calls, so the list below holds only what offerRelocation asks:
        // the state, once.
        mouse.calls.clear();
        mouse.answer.buttons = buttons;
        EXPECT_FALSE(offerRelocation(app)) << buttons;
        EXPECT_EQ(mouse.calls, std::vector<std::string>{"3"}) << buttons;
    }
}

// Degrees and minutes are rounded together: 0.99 is 59.4 minutes and reads 0 59, while 0.999 is
// 59.94 minutes, which round to 60 and carry over to 1 0.
TEST_F(MouseCalls, ReadoutOfLatitudesJustSouthOfTheEquator) {
    // The sign comes from the table value, not from the rounded degrees.
    const struct {
        const char* tableValue;
        float latitude;
        const char* line;
        float pendingDegrees, pendingMinutes;
        const char* dialog;   // the new latitude offered, with the same sign
    } cases[] = {
        {"-.99", -0.99f, " Lat:  - 0 59 ", 0, 59, "New Lat:    -0,59"},
        {"-.999", -0.999f, " Lat:  - 1  0 ", -1, 0, "New Lat:    -1, 0"},
        {".999", 0.999f, " Lat:  + 1  0 ", 1, 0, "New Lat:    +1, 0"},
        {".5", 0.5f, " Lat:  + 0 30 ", 0, 30, "New Lat:    +0,30"},
    };
    pc().console.setMode(DisplayMode::Vga640);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tableValue);
        std::string numbers;
        // All 399 rows get the same value, so the row of the cursor has no influence on the
        // result.
        for (int row = 47; row <= 445; ++row) numbers += std::string(c.tableValue) + "\r\n";
        writeFile("MSLOOKUP.DAT", numbers);
        Tlv35 app(machine);
        // The round before ended with both buttons down; the readout starts again with none.
        mouse.answer = {0, 300, 200};
        showMouseReadout(app);
        EXPECT_EQ(cells(27, 67, 14), c.line);
        EXPECT_EQ(app.map.pending.latitude, c.latitude);
        // For -0.99 this gives 0 degrees and 59 minutes, which say nothing of the hemisphere. The
        // dialog can only take its minus from the pending latitude itself.
        EXPECT_EQ(splitDegrees(app.map.pending.latitude).degrees, c.pendingDegrees);
        EXPECT_EQ(splitDegrees(app.map.pending.latitude).minutes, c.pendingMinutes);
        mouse.answer = {3, 300, 200};
        // Typed ahead, because offerRelocation waits for its answer before it returns.
        headless.typeText("n");
        ASSERT_TRUE(offerRelocation(app));
        EXPECT_EQ(cells(15, 31, 17), c.dialog);
    }
}

// Each answer begins with a key that means nothing here, x or q, which the dialog must pass over.
// The capital Y shows that case does not matter.
TEST_F(MouseCalls, RelocationAsksAndOnYesTakesThePositionUnderTheCursor) {
    const struct {
        const char* keys;
        bool moved;
    } cases[] = {{"xn", false}, {"qY", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        pc().console.setMode(DisplayMode::Vga640);
        // A file saved in an earlier round would spoil the check that only yes writes one.
        std::filesystem::remove("TLV35.DAT");
        Tlv35 app(machine);
        app.labelColour = 14;
        PresentSettings& s = app.settings();
        s.latitude = -26.1333f;
        s.longitude = -116.0667f;
        s.latDegrees = -26;
        s.latMinutes = 8;
        s.lonDegrees = -116;
        s.lonMinutes = 4;
        int zonesFound = 0;
        // Stands in for the search of the time zone: it counts its calls and sets a zone that can
        // be recognised in the saved file.
        app.session.findZone = [&](Session& session) {
            ++zonesFound;
            session.settings.timeZone = 7;
        };
        // 701 - 518 is shift 183, or 5 hours past noon, which puts column 351 over 75 W. Column
        // 300 lies 51 columns to the left: 75 + 51 x 0.625 = 106.875, read as 106 53.
        app.map.shift.split = 518;   // 17:00 Greenwich time
        mouse.answer = {0, 300, 200};
        showMouseReadout(app);   // the pending position: 43 9 N, 106 53 W
        // Clicked ten rows lower: the latitude of that row, 38 37 N.
        mouse.answer = {3, 301, 210};
        mouse.calls.clear();
        headless.typeText(c.keys);
        ASSERT_TRUE(offerRelocation(app));

        // The state is read first and the cursor is hidden before the dialog replaces the map.
        EXPECT_EQ(mouse.calls, (std::vector<std::string>{"3", "2"}));
        EXPECT_EQ(app.mouseX, 301);
        EXPECT_EQ(app.mouseY, 210);
        const std::string blanks(30, ' ');
        const struct {
            int row, column;
            std::string text;
            int colour;
        } lines[] = {
            {10, 22, "DO YOU REALLY WANT TO CHANGE LAT/LONG?", 14},
            {12, 1, blanks + "Old Lat:   -26, 8", 14},
            {13, 1, blanks + "Old Lon:  -116, 4", 14},
            {14, 1, std::string(48, ' '), 0},
            {15, 1, blanks + "New Lat:   +38,37", 14},
            {16, 1, blanks + "New Lon:  +106,53", 14},
            {22, 35, "Y or N ?", 8},
        };
        for (const auto& line : lines) {
            EXPECT_EQ(cells(line.row, line.column, int(line.text.size())), line.text) << "row " << line.row;
            // Colour 0 marks the blank row 14, which has no visible character whose colour could
            // be looked up.
            if (line.colour) {
                const int first = line.column + int(line.text.find_first_not_of(' '));
                EXPECT_EQ(pc().console.coloursAt(line.row, first).first, line.colour) << "row " << line.row;
            }
        }
        EXPECT_EQ(cells(27, 67, 5), std::string(5, ' ')) << "the map and its readout are cleared";

        EXPECT_EQ(zonesFound, c.moved ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists("TLV35.DAT"), c.moved) << "saved only on yes";
        if (!c.moved) {
            EXPECT_EQ(s.latDegrees, -26);
            // On no, the settings keep the old position although the pending one was offered.
            EXPECT_EQ(s.longitude, -116.0667f);
            continue;
        }
        // The latitude of the row the cursor stands on now, with its own
        // degrees and minutes; the longitude as read out.
        EXPECT_EQ(s.latitude, latitudeOfRow(app, 210));
        // Column 301, where the click came, would give 106.25 or 106 15. The longitude is still
        // that of the readout at column 300, while the latitude is that of the new row.
        EXPECT_EQ(s.longitude, app.map.pending.longitude);
        EXPECT_EQ(s.latDegrees, 38);
        EXPECT_EQ(s.latMinutes, 37);
        EXPECT_EQ(s.lonDegrees, 106);
        EXPECT_EQ(s.lonMinutes, 53);
        PresentSettings saved;
        HighlightedLocations places;
        // Read back into fresh settings, so the values checked come from the file and not from
        // memory.
        loadPresentSettings(Edition::VGA, saved, places);
        EXPECT_EQ(saved.timeZone, 7) << "the zone found before the save";
        EXPECT_EQ(saved.latitude, s.latitude);
    }
}

class CityField : public vgamaptest::MapTest {};

TEST_F(CityField, ShorterNameLeavesNoTraceOfTheLonger) {
    pc().console.setMode(DisplayMode::Vga640);
    writeCityName(vga(), cityNameAt(454, 339), 8);   // Pt Elizabeth, S Afr: 19 characters
    writeCityName(vga(), cityNameAt(72, 312), 8);    // Townsville, Aus.
    EXPECT_EQ(cells(4, 62, 19), "Townsville, Aus.   ");
    // No city lies here, so the field is written as 19 blanks, still in the given colour.
    writeCityName(vga(), cityNameAt(100, 100), 8);
    EXPECT_EQ(cells(4, 62, 19), std::string(19, ' '));
    EXPECT_EQ(pc().console.coloursAt(4, 62).first, 8);
}

}  // namespace
}  // namespace tellura::vgamap
