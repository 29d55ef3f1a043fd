// The 16-colour VGA screen: drawing, fill, blocks, planes, palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"

namespace tellura {
namespace {

// Draws on a 640 x 480 screen of 16 colours inside a headless PC and reads the result back as
// pixels, bit planes or the rendered picture. The fixture sets the mode before each test, so a
// test starts on its own fresh PC; the tests then draw through vga and look through pixel or row.
// Some compare the machine's change counter before and after a call. The last part sets floodFill
// against a simple breadth-first fill on screens of random walls.
class Vga : public ::testing::Test {
protected:
    void SetUp() override { h.pc().console.setMode(DisplayMode::Vga640); }
    HeadlessPc h;
    // Bound to a screen inside h, so h must be declared first: members are initialised in the
    // order of declaration.
    VgaScreen& vga = h.pc().vga;

    // The pixels of row y from x0 to x1 as a string of hex digits.
    std::string row(int y, int x0, int x1) const {
        std::string s;
        // The colour is the index into the digits. A pixel off the screen reads as -1, which would
        // index before the string, so callers must keep to coordinates on the screen.
        for (int x = x0; x <= x1; ++x) s += "0123456789ABCDEF"[h.machine().vga.pixel(x, y)];
        return s;
    }
};

TEST_F(Vga, StyledLinesFollowThePatternBit15First) {
    const struct {
        std::uint16_t style;
        const char* pixels;   // x 0..19 of a line from (0, 1) to (19, 1)
    } cases[] = {
        {0xFFFF, "EEEEEEEEEEEEEEEEEEEE"},
        {0xAAAA, "E0E0E0E0E0E0E0E0E0E0"},
        {0x2222, "00E000E000E000E000E0"},
        {0xF000, "EEEE000000000000EEEE"},   // the pattern repeats every 16
    };
    for (const auto& c : cases) {
        // Zero bits of the style plot nothing, so the E's of the case before would show through
        // without this.
        vga.clear();
        vga.line(0, 1, 19, 1, 14, c.style);
        EXPECT_EQ(row(1, 0, 19), c.pixels) << std::hex << c.style;
    }
}

TEST_F(Vga, LinesReachBothEndsAndLeaveThePenOnTheSecond) {
    vga.line(10, 10, 13, 20, 3);
    EXPECT_EQ(vga.pixel(10, 10), 3);
    EXPECT_EQ(vga.pixel(13, 20), 3);
    EXPECT_EQ(vga.penX(), 13);
    EXPECT_EQ(vga.penY(), 20);
    // Relative to the pen at (13, 20), so the line ends at (18, 18). The next one drops from there
    // to (18, 30), and y 24 lies halfway.
    vga.lineRelative(5, -2, 4);
    EXPECT_EQ(vga.pixel(18, 18), 4);
    EXPECT_EQ(vga.penX(), 18);
    vga.lineFromPen(18, 30, 6);
    EXPECT_EQ(vga.pixel(18, 30), 6);
    EXPECT_EQ(vga.pixel(18, 24), 6);
}

TEST_F(Vga, LinesOffTheScreenAreClipped) {
    vga.line(-50, 5, 700, 5, 2);
    EXPECT_EQ(vga.pixel(0, 5), 2);
    EXPECT_EQ(vga.pixel(639, 5), 2);
    EXPECT_EQ(vga.pixel(-1, 5), -1);
}

TEST_F(Vga, RectangleOutlineAndFilled) {
    vga.rectangle(12, 4, 2, 8, 5);   // corners in any order
    EXPECT_EQ(row(4, 1, 13), "0555555555550");
    EXPECT_EQ(row(6, 1, 13), "0500000000050");
    EXPECT_EQ(row(8, 1, 13), "0555555555550");
    // The pen ends on the second corner as given, (2, 8), not on the sorted bottom right one.
    EXPECT_EQ(vga.penX(), 2);
    EXPECT_EQ(vga.penY(), 8);
    vga.filledRectangle(3, 5, 11, 7, 9);
    EXPECT_EQ(row(6, 1, 13), "0599999999950");
    vga.filledRectangle(630, 470, 700, 500, 1);
    EXPECT_EQ(vga.pixel(639, 479), 1);
}

TEST_F(Vga, FloodFillStopsAtTheBorderAndTakesEveryOtherColour) {
    vga.rectangle(10, 10, 30, 30, 8);
    vga.filledRectangle(15, 15, 18, 18, 3);   // an island of another colour
    vga.floodFill(20, 20, 6, 8);
    EXPECT_EQ(vga.pixel(11, 11), 6);
    EXPECT_EQ(vga.pixel(16, 16), 6);
    EXPECT_EQ(vga.pixel(10, 10), 8);
    EXPECT_EQ(vga.pixel(9, 20), 0);
    EXPECT_EQ(vga.pixel(31, 20), 0);
}

TEST_F(Vga, FloodFillSeedOnTheBorderFillsNothing) {
    vga.rectangle(10, 10, 30, 30, 8);
    const auto before = h.machine().changes();
    vga.floodFill(10, 20, 6, 8);
    EXPECT_EQ(vga.pixel(20, 20), 0);
    EXPECT_EQ(h.machine().changes(), before);
}

TEST_F(Vga, FloodFillIsFourConnected) {
    // A diagonal wall: 4-connected fill must not slip through its corners.
    for (int i = 0; i < 40; ++i) vga.setPixel(i, 39 - i, 8);
    vga.floodFill(0, 0, 2, 8);
    EXPECT_EQ(vga.pixel(0, 0), 2);
    // The wall runs from (0, 39) to (39, 0), so (38, 0) is the last pixel of the top row on the
    // seed's side.
    EXPECT_EQ(vga.pixel(38, 0), 2);
    EXPECT_EQ(vga.pixel(39, 39), 0);
    EXPECT_EQ(vga.pixel(20, 39), 0);
}

TEST_F(Vga, FloodFillWithFillEqualToBorderAndWholeScreen) {
    // Painted pixels become border pixels here, so the fill must not take its own paint for a wall
    // and leave parts out.
    vga.floodFill(300, 300, 8, 8);
    EXPECT_EQ(vga.pixel(0, 0), 8);
    EXPECT_EQ(vga.pixel(639, 479), 8);
}

TEST_F(Vga, CaptureAndPutCombineByOr) {
    vga.filledRectangle(0, 0, 3, 1, 5);   // 0101
    const ImageBlock block = vga.capture(0, 0, 3, 1);
    ASSERT_EQ(block.width, 4);
    ASSERT_EQ(block.height, 2);
    vga.filledRectangle(100, 100, 103, 101, 10);   // 1010
    vga.putOr(100, 100, block);
    EXPECT_EQ(row(100, 100, 103), "FFFF");
    vga.putOr(638, 478, block);   // clipped at the corner
    EXPECT_EQ(vga.pixel(639, 479), 5);
}

TEST_F(Vga, PlanesHoldOneBitOfEachPixelLeftmostHigh) {
    vga.setPixel(0, 0, 0b0101);
    vga.setPixel(9, 0, 0b1000);
    vga.setPixel(7, 479, 0b0011);
    VgaScreen::Plane p0, p1, p3;
    vga.readPlane(0, p0);
    vga.readPlane(1, p1);
    vga.readPlane(3, p3);
    // Pixel x of row y is bit 0x80 >> (x % 8) of byte y * 80 + x / 8. Pixel 9 is thus 0x40 in byte
    // 1, and pixel 7 is the lowest bit of its row's first byte.
    EXPECT_EQ(p0[0], 0x80);
    EXPECT_EQ(p3[1], 0x40);
    EXPECT_EQ(p0[479 * 80], 0x01);
    EXPECT_EQ(p1[479 * 80], 0x01);

    // Writing a plane replaces that bit only.
    VgaScreen::Plane ones;
    ones.fill(0xFF);
    vga.writePlane(2, ones);
    EXPECT_EQ(vga.pixel(0, 0), 0b0101);
    EXPECT_EQ(vga.pixel(9, 0), 0b1100);
    EXPECT_EQ(vga.pixel(100, 100), 0b0100);
}

TEST_F(Vga, PlanesRoundTripThroughAnotherScreen) {
    for (int i = 0; i < 480; ++i) vga.line(0, i, 639, (i * 7) % 480, i % 16);
    HeadlessPc other;
    other.pc().console.setMode(DisplayMode::Vga640);
    VgaScreen::Plane plane;
    for (int p = 0; p < 4; ++p) {
        vga.readPlane(p, plane);
        other.pc().vga.writePlane(p, plane);
    }
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 3) ASSERT_EQ(other.pc().vga.pixel(x, y), vga.pixel(x, y));
}

TEST_F(Vga, PaletteIsAppliedToThePicture) {
    vga.setPalette(3, 63 + 256 * 32 + 65536 * 0);
    vga.setPixel(1, 1, 3);
    EXPECT_EQ(vga.palette(3), 63u + 256u * 32u);
    const auto picture = h.machine().renderAll();
    // Levels of 0 to 63 are stretched to 0 to 255, and the palette's low byte becomes the
    // picture's high one: 63 gives FF, 32 gives 82. The index is row 1, column 1.
    EXPECT_EQ(picture[640 + 1], 0xFF8200u);
}

TEST_F(Vga, OnlyRealChangesCountAsChanges) {
    // A program that redraws the same thing each poll must be seen as
    // idle, or the window never sleeps.
    vga.line(5, 5, 50, 5, 7);
    const auto before = h.machine().changes();
    vga.line(5, 5, 50, 5, 7);
    vga.setPixel(20, 5, 7);
    vga.filledRectangle(5, 5, 50, 5, 7);
    vga.textAt(10, 10, " ", 0);
    vga.setPalette(2, vga.palette(2));
    EXPECT_EQ(h.machine().changes(), before);
    vga.setPixel(20, 6, 7);
    EXPECT_GT(h.machine().changes(), before);
}

}  // namespace
}  // namespace tellura

namespace tellura {
namespace {

// A plain breadth-first fill to hold the fast one against.
void referenceFill(std::vector<std::uint8_t>& px, int w, int h, int x, int y, std::uint8_t fill, std::uint8_t border) {
    if (px[y * w + x] == border) return;
    std::vector<char> seen(px.size(), 0);
    std::vector<std::pair<int, int>> queue{{x, y}};
    seen[y * w + x] = 1;
    // Walked by index, with the entry copied out, because push_back may move the queue's storage
    // while the loop runs.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto [cx, cy] = queue[i];
        px[cy * w + cx] = fill;
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + dx[k], ny = cy + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || px[ny * w + nx] == border) continue;
            // Marked when queued, not when painted, so a pixel enters the queue once. The marks
            // also keep the search right when fill equals border and painted pixels look like
            // walls.
            seen[ny * w + nx] = 1;
            queue.push_back({nx, ny});
        }
    }
}

TEST(VgaFill, AgreesWithAPlainFillOnNoisyScreens) {
    // Random walls of different densities, fill equal to and unlike the
    // border, seeds anywhere: the span fill must paint the same pixels.
    unsigned seed = 12345;
    // A fixed seed repeats the same screens on each run. Unsigned overflow wraps by definition,
    // and the result is 15 bits, 0 to 32767.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 24; ++round) {
        HeadlessPc h;
        h.pc().console.setMode(DisplayMode::Vga640);
        std::uint8_t* px = h.pc().vga.attributes();
        const int density = 20 + round * 2;   // percent of wall pixels
        for (int i = 0; i < 640 * 480; ++i) px[i] = next() % 100 < unsigned(density) ? 8 : std::uint8_t(next() % 4);
        // Copied before floodFill runs, since px points at the live screen. The seed may fall on a
        // wall, and then both fills must leave the screen as it was.
        std::vector<std::uint8_t> expected(px, px + 640 * 480);
        const int x = int(next() % 640), y = int(next() % 480);
        // Every third round fills with the border colour. Others may use a colour already on the
        // screen: round 1 fills with 2, and must pass through pixels that are 2 from the start.
        const std::uint8_t fill = round % 3 == 0 ? 8 : std::uint8_t(1 + round % 7);
        referenceFill(expected, 640, 480, x, y, fill, 8);
        h.pc().vga.floodFill(x, y, fill, 8);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), px)) << "round " << round;
    }
}

}  // namespace
}  // namespace tellura
