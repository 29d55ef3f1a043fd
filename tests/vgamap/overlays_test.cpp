/*
 * These tests draw each overlay of the map on a 640 by 480 screen and check chosen pixels, text
 * cells or counts of a colour. Most positions follow from one scale: 24 columns an hour, or 1.6 a
 * degree, from column 63 to 639, with 576 added or taken off to wrap. Since overlays add to what
 * is on the screen, a test that draws pixels in several rounds clears it before each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fixture.h"
#include "vgamap/city_dots.h"
#include "vgamap/figures.h"
#include "vgamap/overlays.h"

namespace tellura::vgamap {
namespace {

using vgamaptest::MapTest;

class OverlayTest : public MapTest {
protected:
    OverlayTest() { pc().console.setMode(DisplayMode::Vga640); }
    // Both corners belong to the rectangle, so 0, 0, 639, 479 is the whole screen.
    int count(int attribute, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += vga().pixel(x, y) == attribute;
        return n;
    }
};

// The 73 characters fill columns 8 to 80, and the label of the meridian's zone is cut in two. At
// 19:00 in zone 5 Greenwich has 24:00, so the meridian has 12: its 1 stands in column 80 and its 2
// in column 9, followed by 13.
TEST_F(OverlayTest, HourLabelsSplitTheMeridianZoneAcrossTheEnds) {
    struct Case {
        int hour;
        float daylight, zone;
        const char* start;   // first characters from column 8
        char last;           // column 80
    } cases[] = {
        {19, 0, 5, " 2 13 14 ", '1'},    // Cleveland 19:00: 12 on the 180 meridian
        {20, 1, 5, " 2 13 14 ", '1'},    // the same moment on daylight time
        {7, 0, 5, " 0 01 02 ", '0'},     // 00 at the meridian
        {5, 0, 5, " 2 23 00 ", '2'},     // 22 at the meridian, the labels wrap
    };
    for (const Case& c : cases) {
        float first = meridianZoneHour(c.hour, c.daylight, c.zone);
        std::string text = zoneHourLabelText(first);
        ASSERT_EQ(text.size(), 73u);
        EXPECT_EQ(text.substr(0, 9), c.start) << c.hour;
        EXPECT_EQ(text.back(), c.last) << c.hour;
        drawZoneHourLabels(vga(), first);
        EXPECT_EQ(cells(3, 8, 9), c.start);
        EXPECT_EQ(char(pc().console.charAt(3, 80)), c.last);
    }
}

// Zones and daylight hours out of range (refused at load) and fractional
// zones near the wrap read the 24 labels only.
TEST_F(OverlayTest, HourLabelsComeFromTheTableWhateverTheZone) {
    const struct {
        float zone, daylight;
    } cases[] = {{-90, 0}, {5, 90}, {1e6f, 0}, {std::nanf(""), 0}, {5.2f, 0}, {0.3f, 1}};
    for (const auto& c : cases) {
        for (int hour = 0; hour < 24; ++hour) {
            const std::string text = zoneHourLabelText(meridianZoneHour(hour, c.daylight, c.zone));
            ASSERT_EQ(text.size(), 73u) << c.zone << " " << c.daylight;
            // The 23 whole labels start at index 3 and follow every three characters; the split
            // one at the ends is left out.
            for (std::size_t i = 3; i + 3 < text.size(); i += 3) {
                const std::string label = text.substr(i, 2);
                const int value = std::atoi(label.c_str());
                // The first character is tested as well, because atoi would also accept a label
                // with a leading blank.
                EXPECT_TRUE(label[0] >= '0' && label[0] <= '2' && value >= 0 && value <= 23)
                    << "\"" << label << "\" in zone " << c.zone << " at " << hour << ": " << text;
            }
        }
    }
}

TEST_F(OverlayTest, DateBarTracksAroundTheHalfHour) {
    // Hours, shift and split agree: 63 + 6 x 24 = 207 and 701 - 207 = 494. The tracks change at
    // column 207 and at x1, which moves 0.4 column a minute: 15 minutes past the half hour make 6
    // columns.
    MapShift shift{6, 207, 494};
    struct Case {
        int minute;
        int x;
        bool upper, lower;
    } cases[] = {
        // Minute 29: the lower track again only from x1 = 639 on.
        {29, 63, false, true}, {29, 206, false, true}, {29, 207, true, false}, {29, 638, true, false},
        {29, 639, false, true},
        // Minute 30: x1 = 63, the lower track starts at the left edge.
        {30, 63, false, true}, {30, 206, false, true}, {30, 207, true, false}, {30, 639, true, false},
        // Minute 45: x1 = 63 + 6 = 69.
        {45, 66, true, false}, {45, 69, false, true}, {45, 207, true, false},
    };
    for (const Case& c : cases) {
        // Cleared at the start of a round and not at its end, because the checks after the loop
        // need the bar of the last case, minute 45.
        vga().clear();
        drawDateBar(vga(), c.minute, shift);
        EXPECT_EQ(vga().pixel(c.x, 5) == DateBarColour, c.upper) << "minute " << c.minute << " x " << c.x;
        EXPECT_EQ(vga().pixel(c.x, 21) == DateBarColour, c.lower) << "minute " << c.minute << " x " << c.x;
    }
    // The dotted guide line shows where its track is absent (minute 45).
    EXPECT_EQ(vga().pixel(101, 7), DateBarColour);
    EXPECT_NE(vga().pixel(100, 7), DateBarColour);
    // At column 301 the upper track is drawn, so the guide line shows in the lower one. Only odd
    // columns are lit in these two checks, the even neighbours stay dark.
    EXPECT_EQ(vga().pixel(301, 23), DateBarColour);
    EXPECT_NE(vga().pixel(300, 23), DateBarColour);
}

TEST_F(OverlayTest, MarkerOfAPlaceAt180WestWraps) {
    HighlightedLocations places;
    places.count = 2;
    places.entries[0] = {0.0f, 180.0f, "DATE LINE      "};
    places.entries[1] = {41.5f, 81.7f, "CLEVELAND      "};
    struct Case {
        int split;
        int column;   // of the first place
    } cases[] = {{494, 413 - 494 - 288 + 576}, {63, 638}, {638, 63}};
    // Split 63 gives 413 - 63 - 288 = 62, one short of the frame, and so 638. Split 638 gives
    // -513, and so 63.
    for (const Case& c : cases) {
        vga().clear();
        drawHighlightMarkers(vga(), places, c.split);
        int row = rowOfLatitude(0);
        EXPECT_EQ(vga().pixel(c.column, row), MarkerColour) << c.split;
        EXPECT_EQ(vga().pixel(c.column, row - 1), MarkerColour);
        EXPECT_EQ(vga().pixel(c.column + 1, row), MarkerColour);
        EXPECT_EQ(vga().pixel(c.column + 1, row + 1), 0);
        // Ten pixels in all prove that both crosses are whole, even the one centred on column 63,
        // and that they do not overlap.
        EXPECT_EQ(count(MarkerColour, 0, 0, 639, 479), 10) << "two markers of five pixels";
    }
}

TEST_F(OverlayTest, CityDotsWrapBelowColumn64) {
    for (int split : {63, 300, 638}) {
        vga().clear();
        drawCityDots(vga(), split);
        int wrapped = 0;
        for (const CityDot& dot : cityDots) {
            int column = dot.x - split;
            // A dot with x 400 at split 638 comes to -238 and moves to 338. The limit is 64, so a
            // dot that comes to 63 goes to 639, the last column of the frame.
            if (column < 64) {
                column += 576;
                ++wrapped;
            }
            // Checked before the pixel is read, so a dot outside the frame stops the test with its
            // column.
            ASSERT_GE(column, 63);
            ASSERT_LE(column, 639);
            EXPECT_EQ(vga().pixel(column, dot.y), MarkerColour) << dot.x << "," << dot.y;
        }
        if (split == 638) {
            EXPECT_GT(wrapped, 0);
        }
        EXPECT_EQ(count(MarkerColour, 0, 0, 62, 479), 0) << "nothing left of the frame";
    }
}

// The lit part starts at the left, covers the disc near 14.8 days and shrinks towards the right.
// Close to new moon, at 0.5 and 29 days, only the outline is drawn: both edges lit, the centre
// dark.
TEST_F(OverlayTest, MoonFigureFollowsTheAge) {
    struct Case {
        float age;
        bool left, centre, right;   // lit pixels at x-3, x, x+3 on the centre row
        bool outlineOnly;
    } cases[] = {
        {0.5f, false, false, false, true},   {29.0f, false, false, false, true},
        {3.0f, true, false, false, false},   {7.0f, true, true, false, false},
        {11.0f, true, true, false, false},   {14.8f, true, true, true, false},
        {18.0f, false, true, true, false},   {22.0f, false, true, true, false},
        {26.0f, false, false, true, false},
    };
    const int x = 300, y = 200;
    for (const Case& c : cases) {
        vga().clear();
        drawMoonFigure(vga(), x, y, c.age);
        // The edge may fall three or four pixels from the centre, depending on the phase, so
        // either one counts.
        EXPECT_EQ(vga().pixel(x - 3, y) == 8 || vga().pixel(x - 4, y) == 8, c.left || c.outlineOnly) << c.age;
        EXPECT_EQ(vga().pixel(x, y) == 8, c.centre) << c.age;
        EXPECT_EQ(vga().pixel(x + 3, y) == 8 || vga().pixel(x + 4, y) == 8, c.right || c.outlineOnly) << c.age;
        EXPECT_LE(count(8, x - 6, y - 6, x + 6, y + 6), 9 * 8);
        // Equal counts for the whole screen and the box mean that no pixel lies outside it. The
        // box is not centred in height: three rows above y and four below.
        EXPECT_EQ(count(8, 0, 0, 639, 479), count(8, x - 4, y - 3, x + 4, y + 4)) << "within 9 x 8";
    }
}

TEST_F(OverlayTest, SunAndMoonStandOverTheirSubPoints) {
    // The Sun at 12 - E hours, the Moon the difference of right ascensions
    // later, brought into 0..24.
    struct Case {
        double equationOfTime;
        float sunRa, moonRa, sunDec, moonDec;
        int sunColumn, moonColumn;
    } cases[] = {
        {0, 6, 9, 23.4f, 10, 351, 423},       // 15 h
        {0.25, 6, 20, 0, -20, 345, 105},      // 25.75 h: back to 1.75 h
        {0, 20, 2, -23.4f, 25, 351, 495},     // -6 h: on to 18 h
        {0, 6, 17.5f, 0, 0, 351, 627},        // 23.5 h: above 23 and back again
    };
    // Columns are 63 + 24 x hours. With E = 0.25 the Sun stands at 11.75 h, column 345; the Moon,
    // 14 h later, comes to 25.75 h, wraps to 1.75 h and stands at column 105.
    for (const Case& c : cases) {
        vga().clear();
        astro::SunMoonState state;
        state.equationOfTimeHours = c.equationOfTime;
        state.sunRightAscensionHours = c.sunRa;
        state.moonRightAscensionHours = c.moonRa;
        state.sunDeclinationDegrees = c.sunDec;
        state.moonDeclinationDegrees = c.moonDec;
        state.moonAgeDays = 14.8f;   // full: its centre is lit
        drawSunAndMoon(vga(), state);
        // The declination serves as the latitude of the point below, so both rows come from the
        // map's own geometry.
        int sunRow = rowOfLatitude(c.sunDec), moonRow = rowOfLatitude(c.moonDec);
        EXPECT_EQ(vga().pixel(c.sunColumn, sunRow), 8) << c.sunRa << " " << c.moonRa;
        EXPECT_EQ(vga().pixel(c.sunColumn + 6, sunRow - 2), 8) << "a ray of the Sun";
        for (int dx : {-4, 0, 4}) EXPECT_EQ(vga().pixel(c.moonColumn + dx, moonRow), 8) << c.moonRa << " " << dx;
        // Lit at 4 and dark at 5 pixels on either side: the full Moon is nine pixels wide and
        // centred on its column.
        EXPECT_EQ(vga().pixel(c.moonColumn - 5, moonRow), 0) << c.moonRa;
        EXPECT_EQ(vga().pixel(c.moonColumn + 5, moonRow), 0) << c.moonRa;
    }
}

TEST_F(OverlayTest, SunFigureIsAFilledDiscWithRays) {
    drawSunFigure(vga(), 100, 100);
    EXPECT_EQ(vga().pixel(100, 100), 8);
    EXPECT_EQ(vga().pixel(103, 100), 8);
    EXPECT_EQ(vga().pixel(106, 98), 8);   // rays stand off the disc
    // The dark pixel between disc and ray is what keeps the ray apart.
    EXPECT_EQ(vga().pixel(105, 98), 0);
    EXPECT_EQ(vga().pixel(98, 95), 8);
}

TEST_F(OverlayTest, AnalemmaStandsAroundTheNoonMeridian) {
    drawAnalemma(vga());
    int lit = count(AnalemmaColour, 0, 0, 639, 479);
    EXPECT_GE(lit, 20);
    EXPECT_LE(lit, 26);
    // Seven columns to each side of 351 are 17.5 minutes, just enough for the equation of time,
    // which reaches about 16. Finding the full count inside the box shows that no dot lies outside
    // it.
    EXPECT_EQ(count(AnalemmaColour, 344, rowOfLatitude(23.5f), 358, rowOfLatitude(-23.5f)), lit);
}

TEST_F(OverlayTest, EquatorAndDateLine) {
    drawEquatorAndDateLine(vga());
    int equator = rowOfLatitude(0);
    int dots = count(ZoneLineColour, 63, equator, 639, equator);   // 2222h: every fourth pixel
    // The 577 columns from 63 to 639 hold about 144 such dots; the margin allows for where the
    // pattern starts.
    EXPECT_GE(dots, 140);
    EXPECT_LE(dots, 150);
    // The date line: solid from 75 N to 80 N at 179.5 W, crossing to 180 E.
    EXPECT_EQ(vga().pixel(64, rowOfLatitude(78)), DateLineColour);
    // 180 E is the right edge, column 639, while 179.5 W lies 0.8 column from the left one and
    // rounds to 64. The line thus changes sides of the map between 78 N and 60 N, and is back on
    // the left at 20 N.
    EXPECT_EQ(vga().pixel(639, rowOfLatitude(60)), DateLineColour);
    EXPECT_EQ(vga().pixel(64, rowOfLatitude(20)), DateLineColour);
}

}  // namespace
}  // namespace tellura::vgamap
