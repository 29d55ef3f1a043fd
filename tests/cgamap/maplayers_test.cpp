#include <gtest/gtest.h>

#include <cmath>

#include "cga_fixture.h"
#include "cgamap/geometry.h"
#include "cgamap/maplayers.h"
#include "cgamap/terminator.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::countColour;
using testing::expectGlyphs;

// A map picture: a short colour-2 stroke on Greenwich (column 174).
void drawGreenwichMarker(CgaScreen& screen) { screen.line(174, 120, 174, 124, 2); }

int markerColumn(const CgaScreen& screen) {
    for (int x = 0; x < CgaScreen::Width; ++x)
        if (screen.pixel(x, 122) == 2) return x;
    return -1;
}

TEST(CgaShift, SplitColumnAndWhereGreenwichLands) {
    const struct {
        float greenwichHours;
        int split;
        int greenwichColumn;
    } cases[] = {
        {18.0f, 247, 245},   // the left piece moves 71 pixels right
        {0.0f, 175, 317},    // Greenwich at the right edge
        {12.01f, 318, 174},  // just after noon: put back whole, no right piece
        {12.0f, 319, 174},
        {6.0f, 103, 101},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitColumn(c.greenwichHours), c.split) << c.greenwichHours;
        CgaPc machine;
        drawGreenwichMarker(machine.cga);
        machine.cga.filledRectangle(0, 0, 30, 199, 3);   // not kept: the panel covers it
        ImageBlocks blocks;
        shiftMap(machine.cga, blocks, c.greenwichHours);
        EXPECT_EQ(markerColumn(machine.cga), c.greenwichColumn) << c.greenwichHours;
        EXPECT_EQ(countColour(machine.cga, 3), 0);
        EXPECT_EQ(blocks.bodyImage.width, 287);
        EXPECT_EQ(blocks.columnImage.width, 1);
    }
}

TEST(CgaShift, FiveMinuteShiftMovesOnePixelRightAndWrapsTheLastColumn) {
    CgaPc machine;
    drawGreenwichMarker(machine.cga);
    machine.cga.line(318, 140, 318, 142, 3);   // the map's eastern edge
    ImageBlocks blocks;
    shiftMap(machine.cga, blocks, 12.0f);
    ASSERT_EQ(markerColumn(machine.cga), 174);
    shiftOnePixel(machine.cga, blocks);
    EXPECT_EQ(markerColumn(machine.cga), 175);
    EXPECT_EQ(machine.cga.pixel(31, 141), 3);
    EXPECT_EQ(machine.cga.pixel(318, 141), 0);
    shiftOnePixel(machine.cga, blocks);
    EXPECT_EQ(markerColumn(machine.cga), 176);
    EXPECT_EQ(machine.cga.pixel(32, 141), 3);
}

TEST(CgaTerminator, NearTheEquinoxTwoMeridiansSixHoursFromTheSun) {
    const struct {
        float declination;
        double equationOfTime;
        int morning, evening;
    } cases[] = {{0.2f, 0, 102, 246}, {-0.39f, 0.25, 99, 243}, {0.0f, -0.25, 105, 249}};
    for (const auto& c : cases) {
        CgaPc machine;
        drawTerminator(machine.cga, c.declination, c.equationOfTime);
        EXPECT_EQ(countColour(machine.cga, 2), 2 * (FrameBottom - FrameTop + 1));
        EXPECT_EQ(countColour(machine.cga, 2, c.morning, FrameTop, c.morning, FrameBottom), 169);
        EXPECT_EQ(countColour(machine.cga, 2, c.evening, FrameTop, c.evening, FrameBottom), 169);
    }
}

TEST(CgaTerminator, OtherwiseACurveJoiningFortyNinePoints) {
    CgaPc machine;
    drawTerminator(machine.cga, 0.4f, 0);
    EXPECT_LT(countColour(machine.cga, 2, 102, 0, 102, 199), 100);
    // The curve runs across the whole map, staying inside 80 N to 70 S.
    for (int x = 30; x <= 318; x += 12) EXPECT_GT(countColour(machine.cga, 2, x, 0, x, 199), 0) << x;
    EXPECT_EQ(countColour(machine.cga, 2, 0, 0, 319, FrameTop - 1), 0);
    EXPECT_EQ(countColour(machine.cga, 2, 0, FrameBottom + 1, 319, 199), 0);
    // Northern summer: the Sun skims the horizon at 66.6 N at midnight and
    // at 66.6 S at noon.
    CgaPc summer;
    drawTerminator(summer.cga, 23.4f, 0);
    int midnightRow = -1, noonRow = -1;
    for (int y = 0; y < 200; ++y) {
        if (summer.cga.pixel(30, y) == 2 && midnightRow < 0) midnightRow = y;
        if (summer.cga.pixel(174, y) == 2 && noonRow < 0) noonRow = y;
    }
    EXPECT_NEAR(midnightRow, rowOfLatitude(66.6f), 1);
    EXPECT_NEAR(noonRow, rowOfLatitude(-66.6f), 1);
}

// Compose over an empty shifted map; the blocks come from the real layers.
struct ComposeCase {
    CgaPc machine;
    ImageBlocks blocks;
    HighlightedLocations places;

    void compose(float declination, double equationOfTime, float greenwichHours = 12) {
        CgaScreen& cga = machine.cga;
        cga.clear();
        blocks.panelImage = cga.capture(0, 0, 319, 199);
        blocks.figuresImage = blocks.panelImage;
        drawTerminator(cga, declination, equationOfTime);
        blocks.terminatorImage = cga.capture(0, 0, 319, 199);
        cga.clear();
        drawMap(cga);
        shiftMap(cga, blocks, 12.0f);
        composeLayers(cga, blocks, {declination, equationOfTime, places, greenwichHours});
    }
    std::function<void(CgaScreen&)> drawMap = [](CgaScreen&) {};
};

TEST(CgaCompose, DayFillFloodsTheBandBetweenTheMeridiansAndTheLineIsTakenOut) {
    ComposeCase c;
    c.compose(0.2f, 0);
    const CgaScreen& cga = c.machine.cga;
    EXPECT_EQ(cga.pixel(140, 100), 1);
    EXPECT_EQ(cga.pixel(240, 60), 1);
    EXPECT_EQ(cga.pixel(110, 180), 1);
    EXPECT_EQ(cga.pixel(60, 100), 0);
    EXPECT_EQ(cga.pixel(280, 100), 0);
    // The terminator's own pixels end black; the frame is whole again.
    EXPECT_EQ(countColour(cga, 2, 102, FrameTop + 1, 102, FrameBottom - 1), 0);
    EXPECT_EQ(cga.pixel(102, 100), 0);
    for (int y = FrameTop; y <= FrameBottom; ++y) {
        EXPECT_EQ(cga.pixel(30, y), 2);
        EXPECT_EQ(cga.pixel(319, y), 2);
    }
    for (int x = 30; x <= 319; ++x) {
        EXPECT_EQ(cga.pixel(x, FrameTop), 2) << x;
        EXPECT_EQ(cga.pixel(x, FrameBottom), 2) << x;
    }
}

TEST(CgaCompose, AnalemmaMarksAreBlackCrossesInTheDayFill) {
    ComposeCase c;
    c.compose(0.2f, 0);
    const CgaScreen& cga = c.machine.cga;
    for (const auto& [minutes, declination] : analemmaTable) {
        const int x = static_cast<int>(std::floor(columnOfTime(12 + minutes / 60) + 0.5f));
        const int y = rowOfLatitude(declination);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            EXPECT_EQ(cga.pixel(x + dx, y + dy), 0) << minutes << " " << declination;
    }
    // A diagonal neighbour of the first mark stays lit.
    EXPECT_EQ(cga.pixel(174 - 1, rowOfLatitude(23.4f) - 1), 1);
}

TEST(CgaCompose, ZeroDeclinationSeedsAtTheNorthEdge) {
    // A colour-2 line across the map at 60 N cuts the north off from the
    // seed at 58 S; only the seeds by the north edge reach it.
    for (float declination : {0.0f, 10.0f}) {
        ComposeCase c;
        c.drawMap = [](CgaScreen& cga) { cga.line(31, 63, 318, 63, 2); };
        c.compose(declination, 0);
        EXPECT_EQ(c.machine.cga.pixel(174, 40), 1) << declination;
        EXPECT_EQ(c.machine.cga.pixel(160, 130), 1) << declination;
    }
}

TEST(CgaCompose, AtTheSolsticesThePoleInWinterStaysDark) {
    // At noon the Sun skims the horizon at 66.6 degrees on the winter side:
    // the seeds go south of the terminator in a southern summer, and the
    // day fill reaches the summer pole but not the winter one.
    const struct {
        float declination;
        float litLatitude, darkLatitude;   // on the noon meridian
    } cases[] = {{-23.4f, -69, 75}, {23.4f, 78, -68.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declination);
        ComposeCase compose;
        compose.compose(c.declination, 0);
        const CgaScreen& cga = compose.machine.cga;
        EXPECT_EQ(cga.pixel(174, rowOfLatitude(c.litLatitude)), 1);
        EXPECT_EQ(cga.pixel(174, rowOfLatitude(0)), 1);
        EXPECT_EQ(cga.pixel(174, rowOfLatitude(c.darkLatitude)), 0);
        EXPECT_EQ(cga.pixel(40, rowOfLatitude(c.litLatitude)), 1);   // the summer pole at midnight
    }
}

TEST(CgaCompose, SouthernSeedStepsWestOffTheMapsOwnLines) {
    // The north is cut off at 60 N as above; a coastline two pixels wide
    // covers the 58 S seed, which walks west until it is off it.
    ComposeCase c;
    c.drawMap = [](CgaScreen& cga) {
        cga.line(31, 63, 318, 63, 2);
        const int y = rowOfLatitude(-58);
        cga.line(164, y - 2, 164, y + 2, 2);
        cga.line(165, y - 2, 165, y + 2, 2);
    };
    c.compose(10.0f, 0);
    const CgaScreen& cga = c.machine.cga;
    EXPECT_EQ(cga.pixel(163, rowOfLatitude(-58)), 1);
    EXPECT_EQ(cga.pixel(160, 130), 1);
    EXPECT_EQ(cga.pixel(165, rowOfLatitude(-58)), 2);
}

TEST(CgaCompose, HighlightedPlacesAreWhiteDotsAtTheirLocalTime) {
    ComposeCase c;
    c.places.count = 2;
    c.places.entries[0] = {41.5f, 81.7f, "CLEVELAND"};
    c.places.entries[1] = {-33.8667f, -151.2f, "SYDNEY"};
    c.places.entries[2] = {10, 10, "NOT COUNTED"};
    c.compose(0.2f, 0, 18.0f);
    const CgaScreen& cga = c.machine.cga;
    // At 18:00 Greenwich time Cleveland's local mean time is 12.55 h.
    EXPECT_EQ(cga.pixel(pixelOf(localTimeColumn(81.7f, 18)), rowOfLatitude(41.5f)), 3);
    EXPECT_NEAR(localTimeColumn(81.7f, 18), 30 + 12 * (18 - 81.7f / 15), 0.01);
    EXPECT_EQ(cga.pixel(pixelOf(localTimeColumn(-151.2f, 18)), rowOfLatitude(-33.8667f)), 3);
    EXPECT_EQ(countColour(cga, 3), 2);
}

TEST(CgaHourLabels, TwoDigitZoneTimesWithMorningAndAfternoonColours) {
    const struct {
        float greenwichHours;
        int step;              // label h = step + 0.5
        const char* digits;
        int colour;
    } cases[] = {
        {12.0f, 1, "01", 3},  {12.0f, 11, "11", 3}, {12.0f, 12, "12", 1},
        {12.0f, 13, "01", 1}, {0.0f, 12, "12", 3},  {0.0f, 23, "11", 3},
        {0.0f, 11, "11", 1},
        {3.8f, 1, "04", 1},   // 3.8 - 12.5 + 1.5 = -7.2 rounds down to -8: 16 h
    };
    for (const auto& c : cases) {
        CgaPc machine;
        drawHourLabels(machine.cga, c.greenwichHours);
        const int column = pixelOf(columnOfTime(static_cast<float>(c.step) + 0.5f));
        const char tens[2] = {c.digits[0], 0};
        const char units[2] = {c.digits[1], 0};
        expectGlyphs(machine.cga, column - 9, 17, tens, c.colour);
        expectGlyphs(machine.cga, column - 5, 17, units, c.colour);
    }
}

TEST(CgaHourLabels, TheZoneAtTheEdgeIsSplitBetweenBothEdges) {
    const struct {
        float greenwichHours;
        char tens, units;
        int colour;
    } cases[] = {{12.0f, '1', '2', 3}, {0.0f, '1', '2', 1}, {3.8f, '0', '3', 1}, {20.0f, '0', '8', 3}};
    for (const auto& c : cases) {
        CgaPc machine;
        drawHourLabels(machine.cga, c.greenwichHours);
        expectGlyphs(machine.cga, FrameRight - 3, 17, std::string(1, c.tens), c.colour);
        expectGlyphs(machine.cga, 31, 17, std::string(1, c.units), c.colour);
        EXPECT_EQ(countColour(machine.cga, 1) + countColour(machine.cga, 3),
                  countColour(machine.cga, 1, 30, 13, 319, 17) + countColour(machine.cga, 3, 30, 13, 319, 17));
    }
}

TEST(CgaDateBars, UpperBarUpToMidnightLowerBarFromIt) {
    const struct {
        float greenwichHours;
        int midnight;
    } cases[] = {{0.0f, 180}, {18.0f, 252}, {12.5f, 312}};
    for (const auto& c : cases) {
        EXPECT_EQ(midnightColumn(c.greenwichHours), c.midnight) << c.greenwichHours;
        CgaPc machine;
        drawDateBars(machine.cga, c.greenwichHours);
        const CgaScreen& cga = machine.cga;
        const int m = c.midnight;
        EXPECT_EQ(cga.pixel(30, 1), 2);
        EXPECT_EQ(cga.pixel(m - 1, 3), 2);
        EXPECT_EQ(cga.pixel(m, 1), 0);
        EXPECT_EQ(cga.pixel(m, 7), 2);
        EXPECT_EQ(cga.pixel(318, 9), 2);
        EXPECT_EQ(cga.pixel(m - 1, 7), 0);
        // The dotted lines (AAAAh from column 30) carry on where the bars end.
        for (int x = m + 1; x <= 318; ++x) EXPECT_EQ(cga.pixel(x, 2), (x - 30) % 2 == 0 ? 2 : 0) << x;
        for (int x = 31; x < m - 1; ++x) EXPECT_EQ(cga.pixel(x, 8), (x - 30) % 2 == 0 ? 2 : 0) << x;
    }
}

}  // namespace
}  // namespace tellura::cgamap
