/*
 * Runs the colour key chart on a headless PC and checks the pixels, text, video mode and palette
 * it shows. Most tests call it directly over a screen the fixture has filled; the last one enters
 * it from the live map through the launcher. The checks run in the onStarved handler, at the point
 * where the program waits with no key left, and the same handler then supplies the key that lets
 * the program go on. A handler that is called more often than planned throws WindowClosed, so a
 * chart that ignores its key ends the run rather than hanging it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "apps/launcher/launcher.h"
#include "colourkey/tintcard.h"
#include "vgamap/palettes.h"
#include "core/stop.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_rows.h"

namespace tellura {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class Tintcard : public ::testing::Test {
protected:
    // Each attribute gets a palette value of its own (attribute 5 gets 15 + 5 * 65536 = 327695),
    // so a changed or swapped entry shows up later. The screen is filled with attribute 5, so any
    // 0 found around the boxes must come from the chart's own clearing.
    void SetUp() override {
        hp.setClock(2024, 2, 1, 9, 0, 0);
        hp.setIdleAllowance(0.1);
        // What TLV35 leaves: its graphics mode, its palette, its map.
        hp.pc().console.setMode(DisplayMode::Vga640);
        for (int a = 0; a < 16; ++a) hp.pc().vga.setPalette(a, static_cast<std::uint32_t>(a * 3 + 65536 * a));
        hp.pc().vga.filledRectangle(0, 0, 639, 479, 5);
    }
    // Runs the chart; `whileShown` looks at it before `key` is pressed.
    Program run(const std::string& key, const std::function<void()>& whileShown) {
        // Tells the first wait from a second one. The first looks at the chart and presses the
        // key; a second means the key did not end the chart.
        bool pressed = false;
        hp.onStarved = [this, &pressed, key, whileShown] {
            if (pressed) throw WindowClosed();
            pressed = true;
            if (whileShown) whileShown();
            // Extended keys are written as a zero byte followed by the scan code, so a key that
            // starts with zero must have a second character.
            if (key[0] == '\0') hp.pressExtended(key[1]);
            else hp.typeText(key);
        };
        return runTintcard(hp.pc());
    }
    std::string row(int r) { return testing::shownRow(hp, r); }
    HeadlessPc hp;
};

TEST_F(Tintcard, DrawsTheKeyOnTheScreenItWasLeft) {
    // Proves that the handler ran: without this flag, a chart that returned without waiting would
    // skip every check inside the lambda and still pass.
    bool looked = false;
    run("x", [&] {
        looked = true;
        const VgaScreen& vga = hp.pc().vga;
        // Each box is 100 pixels wide and 32 high, night at x 300 to 399 and day at 400 to 499.
        // The water boxes cover y 263 to 294, and each band above lies 32 lines higher, up to y
        // 71. The day attribute is the night one plus 8: water is 1 and 9, the top band 6 and 14
        // with specks of 7 and 15.
        const struct {
            int x, y, attribute;
        } pixels[] = {
            // Band 1 water, both corners of each box.
            {300, 294, 1}, {399, 263, 1}, {400, 294, 9}, {499, 263, 9},
            {300, 262, 2}, {499, 231, 10}, {350, 215, 3}, {450, 215, 11},
            {350, 180, 4}, {450, 180, 12}, {350, 150, 5}, {450, 150, 13},
            {300, 134, 6}, {499, 103, 14},
            // The snowcapped top and its specks.
            {300, 102, 6}, {399, 71, 6}, {400, 102, 14}, {499, 71, 14},
            {309, 97, 7}, {311, 97, 7}, {310, 96, 7}, {310, 97, 6},
            {409, 97, 15}, {411, 97, 15}, {410, 96, 15}, {410, 97, 14},
            {389, 82, 7}, {390, 81, 7}, {491, 82, 15},
            // Around the boxes the screen was cleared.
            {299, 200, 0}, {500, 200, 0}, {350, 295, 0}, {350, 70, 0}, {0, 0, 0}, {639, 479, 0},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(vga.pixel(p.x, p.y), p.attribute) << p.x << "," << p.y;

        const struct {
            int row;
            std::string text;
        } rows[] = {
            {4, blanks(18) + "ELEVATION (feet)       NIGHT        DAY"},
            {6, blanks(4) + "Snowcapped mountains (12,000+)"},
            {8, blanks(19) + "10,000 - 15,000"},
            {10, blanks(19) + " 5,000 - 10,000"},
            {12, blanks(19) + "  2,000 - 5,000"},
            {14, blanks(19) + "  1,000 - 2,000"},
            {16, blanks(19) + "      0 - 1,000"},
            {18, blanks(19) + "          Water"},
            {25, blanks(22) + "ELEVATION MAP (#1) COLOR KEY CHART"},
            {27, blanks(27) + "Press any key to return"},
        };
        for (const auto& r : rows) EXPECT_EQ(row(r.row), r.text) << "row " << r.row;

        // Text in colour 15: the glyph of "E" at row 25, column 23.
        int glyphPixels = 0;
        // A character cell is 8 by 16 pixels, so column 23 starts at x = 22 * 8 = 176 and row 25
        // at y = 24 * 16 = 384.
        for (int y = 384; y < 400; ++y)
            for (int x = 176; x < 184; ++x) {
                const int a = vga.pixel(x, y);
                EXPECT_TRUE(a == 0 || a == 15) << x << "," << y;
                glyphPixels += a == 15;
            }
        // Both colours are allowed above, so a blank cell would pass there; the count demands a
        // drawn letter without fixing its exact shape.
        EXPECT_GT(glyphPixels, 10);
    });
    EXPECT_TRUE(looked);
}

TEST_F(Tintcard, AnyKeyReturnsToTellura) {
    // The extended keys need the length argument: built from the bare literal "\0", the string
    // would be empty and the zero byte lost.
    const std::string keys[] = {"x", " ", "\x1b", "\r", std::string("\0", 1) + char(scan::Up),
                                std::string("\0", 1) + char(scan::PgDn)};
    for (const std::string& key : keys) {
        // The last character is traced as a number because several keys are unprintable; for an
        // extended key it is the scan code.
        SCOPED_TRACE(static_cast<int>(key.back()));
        EXPECT_EQ(run(key, nullptr), Program::TLV35);
        EXPECT_EQ(row(6), blanks(19) + "RETURNING TO TELLURA - PLEASE WAIT");
        // This point lies inside the night water box, which holds attribute 1 while the chart is
        // up.
        EXPECT_EQ(hp.pc().vga.pixel(350, 280), 0);   // the chart is gone
        EXPECT_EQ(row(25), "");
    }
}

TEST_F(Tintcard, KeepsModeAndPalette) {
    run("x", nullptr);
    EXPECT_EQ(hp.pc().console.mode(), DisplayMode::Vga640);
    for (int a = 0; a < 16; ++a)
        EXPECT_EQ(hp.pc().vga.palette(a), static_cast<std::uint32_t>(a * 3 + 65536 * a)) << a;
}

TEST_F(Tintcard, StartedFromTextModeStillShowsTheChart) {
    hp.pc().console.setMode(DisplayMode::Text25);
    run("x", [&] {
        EXPECT_EQ(hp.pc().console.mode(), DisplayMode::Vga640);
        EXPECT_EQ(hp.pc().vga.pixel(300, 294), 1);
        // On its own it shows map 1's colours at the shipped brightness,
        // not the adapter's default palette.
        for (int a = 0; a < 8; ++a) {
            // Attributes 0 to 7 take the night row and 8 to 15 the day row, so attribute 9 is
            // compared with entry 1 of the day row.
            EXPECT_EQ(hp.pc().vga.palette(a), vgamap::colourValue(vgamap::paletteRow(1, false, 8)[a])) << a;
            EXPECT_EQ(hp.pc().vga.palette(a + 8), vgamap::colourValue(vgamap::paletteRow(1, true, 8)[a])) << a;
        }
    });
}

// The chart as TLV35's E key starts it, over the installation's files.
class ChartFromTheMap : public testing::WorkDir {
protected:
    void SetUp() override {
        // This override replaces the base class's set-up, so that has to be called by hand, before
        // the installation is copied.
        WorkDir::SetUp();
        copyInstallation();
        hp.setClock(2024, 2, 1, 9, 1, 10);   // clear of the map's timed redraws
        hp.setIdleAllowance(1.0);
        hp.setMousePresent(false);
    }
    HeadlessPc hp;
};

TEST_F(ChartFromTheMap, BoxesShowTheMapsColoursAtTheUsersBrightness) {
    const struct {
        int brightness;
        std::uint32_t waterByNight, waterByDay;   // map 1, colour 1 and 9
    } cases[] = {
        {1, 17u * 65536, 6u * 256 + 36u * 65536},
        {15, 31u * 65536, 20u * 256 + 45u * 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("brightness " + std::to_string(c.brightness));
        // Brightness is the tenth value of the line. The file is written before each launch, so
        // that the run starts with this case's setting.
        writeFile("TLV35.DAT",
                  "5,41.5,81.7,41,30,81,42,0,0," + std::to_string(c.brightness) + ",1,0,0,1,0,\"NONE\"\r\n");
        // Counts the waits: at 0 the live map gets E, at 1 the chart is examined and left, at 2
        // the map is back and the window closes.
        int step = 0;
        hp.onStarved = [&] {
            const VgaScreen& vga = hp.pc().vga;
            switch (step++) {
            case 0: hp.typeText("E"); break;
            case 1:
                EXPECT_EQ(hp.textRow(25).substr(22, 34), "ELEVATION MAP (#1) COLOR KEY CHART");
                EXPECT_EQ(vga.pixel(350, 280), 1);
                EXPECT_EQ(vga.palette(1), c.waterByNight);
                EXPECT_EQ(vga.pixel(450, 280), 9);
                EXPECT_EQ(vga.palette(9), c.waterByDay);
                hp.typeText("x");
                break;
            default: throw WindowClosed();   // back on the live map
            }
        };
        EXPECT_EQ(launch(hp.pc(), Program::TLV35), 0);
        // Three waits in all: had the chart not opened or not returned, the count would differ.
        EXPECT_EQ(step, 3);
    }
}

}  // namespace
}  // namespace tellura
