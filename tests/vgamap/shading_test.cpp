#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/stop.h"
#include "fixture.h"
#include "vgamap/combine.h"
#include "vgamap/geometry.h"
#include "vgamap/mapbuild.h"
#include "vgamap/mapinstall.h"
#include "vgamap/shading.h"
#include "vgamap/startup.h"

namespace tellura::vgamap {
namespace {

using vgamaptest::MapTest;

class ShadingTest : public MapTest {
protected:
    ShadingTest() { pc().console.setMode(DisplayMode::Vga640); }

    // Share of frame pixels in a column range that are lit (attribute 8).
    double litShare(int x1, int x2, int y1, int y2) {
        int lit = 0, all = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x, ++all) lit += vga().pixel(x, y) == 8;
        return double(lit) / all;
    }

    // A map whose colour tells the column it came from: (column % 7) + 1.
    static int mapColour(int column) { return column % 7 + 1; }
    void drawColumnMap() {
        vga().clear();
        std::uint8_t* p = vga().attributes();
        for (int y = 0; y < VgaScreen::Height; ++y)
            for (int x = FrameLeft; x <= 638; ++x) p[y * VgaScreen::Width + x] = std::uint8_t(mapColour(x));
        vga().touch();
    }

    ScreenImage shading;
};

TEST_F(ShadingTest, NoDeclinationLightsTheWholeFrame) {
    drawShadingImage(vga(), {0.0f, 0.0, 10.0f}, shading);
    // The boundary lies on the frame's southern edge: everything inside is day.
    EXPECT_DOUBLE_EQ(litShare(66, 638, 48, 445), 1.0);
    // Columns 63-65 are cleared for the map's lost columns, the frame erased.
    for (int y : {48, 280, 445}) {
        for (int x : {63, 64, 65}) EXPECT_EQ(vga().pixel(x, y), 0) << x << "," << y;
        EXPECT_EQ(vga().pixel(639, y), 0);
    }
    // Only plane 3 is used.
    for (std::uint8_t attribute : shading.pixels) ASSERT_TRUE(attribute == 0 || attribute == 8);
}

TEST_F(ShadingTest, PolarSummerKeepsTheNorthLitAndTheSouthDark) {
    drawShadingImage(vga(), {23.4f, 0.0, 10.0f}, shading);
    // Arctic rows lit across the whole width, even at local midnight (edges);
    // Antarctic rows dark even at noon (the middle).
    EXPECT_DOUBLE_EQ(litShare(66, 638, 48, 60), 1.0);
    EXPECT_DOUBLE_EQ(litShare(66, 638, 440, 445), 0.0);
    // Mid-northern rows lit longer than half the day, the equator about half.
    EXPECT_GT(litShare(66, 638, 150, 155), 0.6);
    double equator = litShare(66, 638, 278, 282);
    EXPECT_GT(equator, 0.45);
    EXPECT_LT(equator, 0.55);
}

TEST_F(ShadingTest, SouthernSummerMirrors) {
    drawShadingImage(vga(), {-23.4f, 0.0, 10.0f}, shading);
    EXPECT_DOUBLE_EQ(litShare(66, 638, 48, 60), 0.0);
    EXPECT_DOUBLE_EQ(litShare(66, 638, 440, 445), 1.0);
    EXPECT_LT(litShare(66, 638, 150, 155), 0.4);
}

TEST_F(ShadingTest, PanelIconsAreDrawnUnderSunAndMoon) {
    drawShadingImage(vga(), {10.0f, 0.0, 15.0f}, shading);
    EXPECT_EQ(vga().pixel(195, 471), 8);   // filled Sun
    EXPECT_EQ(vga().pixel(439, 471), 8);   // full Moon
    EXPECT_EQ(vga().pixel(195 + 3, 471 - 5), 8);   // a ray
}

TEST_F(ShadingTest, TerminatorLatitudeLimits) {
    struct Case {
        float tanDeclination, hours;
        float latitude;
    } cases[] = {
        {0.0f, 12.0f, -70.0f},     // no declination: limited to 20 - 90
        {0.0f, 0.0f, -70.0f},
        {0.4327f, 0.0f, 66.6f},    // June midnight: the boundary near the Arctic circle
        {0.4327f, 12.0f, -66.6f},  // June noon: near the Antarctic circle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(terminatorLatitude(c.tanDeclination, c.hours, 0.0), c.latitude, 0.2)
            << c.tanDeclination << " " << c.hours;
}

TEST_F(ShadingTest, ShiftMovesTheMapAndLosesTwoColumns) {
    ScreenImage day;
    drawShadingImage(vga(), {0.0f, 0.0, 10.0f}, day);
    drawColumnMap();
    MapShift shift = computeShift(18, 0, 0, 0);   // h = 6: s = 207, X = 494
    ASSERT_EQ(shift.shift, 207);
    shiftAndCombine(vga(), day, shift);
    int s = shift.shift, x = shift.split;
    struct Case {
        int screen, mapColumn;
    } cases[] = {
        {s, 63}, {638, x}, {66, x + 4}, {s - 1, 638}, {300, 300 - s + 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vga().pixel(c.screen, 200), mapColour(c.mapColumn) + 8) << "screen column " << c.screen;
    // Column 65 shows the first carried column, at night: the shading image
    // leaves 63-65 dark.
    EXPECT_EQ(vga().pixel(65, 200), mapColour(x + 3));
    // Screen columns 63-64 keep the shading image (0), and so does row 446
    // of the right-hand part, which is not carried.
    EXPECT_EQ(vga().pixel(63, 200), 0);
    EXPECT_EQ(vga().pixel(64, 200), 0);
    EXPECT_EQ(vga().pixel(100, 446), 0);
    EXPECT_EQ(vga().pixel(100, 445), mapColour(100 - 65 + x + 3) + 8);
    EXPECT_EQ(vga().pixel(s + 10, 446), mapColour(73));   // left part: row 446 is carried (night there)
    // Above the blocks nothing of the map survives.
    EXPECT_EQ(vga().pixel(300, 33), 0);
}

TEST_F(ShadingTest, TheTwoColumnsAfterTheSplitAreLost) {
    ScreenImage day;
    drawShadingImage(vga(), {0.0f, 0.0, 10.0f}, day);
    MapShift shift = computeShift(18, 0, 0, 0);
    vga().clear();
    vga().filledRectangle(63, 34, 638, 446, 1);
    vga().filledRectangle(shift.split + 1, 34, shift.split + 2, 446, 2);
    shiftAndCombine(vga(), day, shift);
    for (int y = 34; y <= 446; ++y)
        for (int x = 0; x < VgaScreen::Width; ++x) ASSERT_NE(vga().pixel(x, y) & 7, 2) << x << "," << y;
}

TEST_F(ShadingTest, FirstTwentyFourthOfTheDayShowsTheMapUnshifted) {
    // Up to shift column 65 nothing is carried to the left: the part right
    // of the split would start past column 638.
    struct Case {
        int minute, shift;
    } cases[] = {{1, 63}, {3, 64}, {6, 65}};
    ScreenImage day;
    drawShadingImage(vga(), {0.0f, 0.0, 10.0f}, day);
    for (const Case& c : cases) {
        drawColumnMap();
        MapShift shift = computeShift(12, c.minute, 0, 0);
        ASSERT_EQ(shift.shift, c.shift) << c.minute;
        shiftAndCombine(vga(), day, shift);
        for (int col : {63, 64, 65, 66, 300, 638}) {
            int expected = col < c.shift ? 0 : mapColour(col - c.shift + 63) + (col >= 66 ? 8 : 0);
            EXPECT_EQ(vga().pixel(col, 200), expected) << "shift " << c.shift << ", column " << col;
        }
    }
}

// A build draws the shading again only for another sky; whatever it keeps,
// each build shows what a program started at that moment shows.
TEST_F(MapTest, EachBuildShowsItsOwnMomentsShading) {
    struct Case {
        const char* what;
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {"the first build", 1994, 6, 21, 12, 0, 0},
        {"seconds later, the same sky", 1994, 6, 21, 12, 0, 40},
        {"the next minute", 1994, 6, 21, 12, 1, 0},
        {"half a year on", 1994, 12, 21, 12, 1, 0},
        {"back to the first moment", 1994, 6, 21, 12, 0, 0},
    };
    Tlv35 app(pc());
    startUp(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless.setClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
        buildMapScreen(app);
        HeadlessPc fresh;
        fresh.setClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
        Tlv35 started(fresh.pc());
        startUp(started);
        buildMapScreen(started);
        EXPECT_TRUE(app.shading.pixels == started.shading.pixels);
        EXPECT_TRUE(std::equal(vga().attributes(), vga().attributes() + VgaScreen::Width * VgaScreen::Height,
                               fresh.pc().vga.attributes()));
    }
}

class MapInstall : public MapTest {};

TEST_F(MapInstall, PlanesAndLabelColourOfTheChosenMap) {
    // Map n's files light plane n - 1 of the top left pixel only: one byte
    // at the start of the plane, as the header's length says.
    for (int map = 1; map <= 3; ++map)
        for (int plane = 0; plane < 4; ++plane)
            writeFile(mapPlaneFileName(map, plane),
                      std::string("\xFD\x00\xA0\x00\x00\x01\x00", 7) + (plane == map - 1 ? '\x80' : '\x00'));
    Tlv35 app(pc());
    struct Case {
        int map;
        int topLeft, label;   // of the map installed after it
    } cases[] = {{2, 2, 14}, {1, 1, 12}, {3, 4, 14}, {0, 4, 14}, {4, 4, 14}};
    for (const Case& c : cases) {
        installMap(app, c.map);
        EXPECT_EQ(app.mapPlanes.pixels[0], c.topLeft) << "map " << c.map;
        EXPECT_EQ(app.mapPlanes.pixels[1], 0) << "map " << c.map;
        EXPECT_EQ(app.labelColour, c.label) << "map " << c.map;
    }
    // A missing plane stops the install before anything of the old map goes.
    std::filesystem::remove(mapPlaneFileName(1, 3));
    EXPECT_THROW(installMap(app, 1), FatalStop);
    EXPECT_EQ(app.mapPlanes.pixels[0], 4);
    EXPECT_EQ(app.labelColour, 14);
}

}  // namespace
}  // namespace tellura::vgamap
