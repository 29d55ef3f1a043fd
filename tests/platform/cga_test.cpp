// The 4-colour CGA screen: rounding, fill rule, blocks, screen memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"

namespace tellura {
namespace {

class Cga : public ::testing::Test {
protected:
    void SetUp() override { h.pc().console.setMode(DisplayMode::Cga320); }
    HeadlessPc h;
    CgaScreen& cga = h.pc().cga;

    std::string row(int y, int x0, int x1) const {
        std::string s;
        for (int x = x0; x <= x1; ++x) s += char('0' + h.machine().cga.pixel(x, y));
        return s;
    }
};

TEST_F(Cga, FractionalCoordinatesRoundToNearest) {
    const struct {
        double x, y;
        int px, py;
    } cases[] = {
        {10.4, 20.6, 10, 21},
        {10.6, 20.4, 11, 20},
        {-0.4, 0.49, 0, 0},
        {2.5, 3.5, 2, 4},   // halves to even
    };
    for (const auto& c : cases) {
        cga.clear();
        cga.setPixel(c.x, c.y, 2);
        EXPECT_EQ(cga.pixel(c.px, c.py), 2) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(cga.penX(), c.x);
    }
}

TEST_F(Cga, MovePenSetsThePixelInTheGivenColour) {
    cga.filledRectangle(0, 0, 10, 10, 3);
    cga.movePen(5, 5, 0);
    EXPECT_EQ(cga.pixel(5, 5), 0);
    cga.lineFromPen(8, 5, 1);
    EXPECT_EQ(row(5, 4, 9), "311113");
}

TEST_F(Cga, StyledLine) {
    cga.line(0, 0, 7, 0, 2, 0xAAAA);
    EXPECT_EQ(row(0, 0, 7), "20202020");
}

TEST_F(Cga, RectangleOutlineAndFilled) {
    cga.rectangle(1, 1, 4.6, 3, 1);
    EXPECT_EQ(row(1, 0, 6), "0111110");
    EXPECT_EQ(row(2, 0, 6), "0100010");
    cga.filledRectangle(2, 2, 3, 2, 2);
    EXPECT_EQ(row(2, 0, 6), "0122010");
}

TEST_F(Cga, CircleOfRadiusTwoIsAClosedAspectCorrectedRing) {
    cga.circle(100, 100, 2, 3);
    // 5 wide and 5 tall on this screen, whose pixels are taller than wide.
    EXPECT_EQ(row(98, 97, 103), "0003000");
    EXPECT_EQ(row(99, 97, 103), "0330330");
    EXPECT_EQ(row(100, 97, 103), "0300030");
    EXPECT_EQ(row(101, 97, 103), "0330330");
    EXPECT_EQ(row(102, 97, 103), "0003000");
    // Closed: a fill inside stays inside.
    cga.floodFill(100, 100, 1, 3);
    EXPECT_EQ(cga.pixel(100, 100), 1);
    EXPECT_EQ(cga.pixel(100, 104), 0);
    EXPECT_EQ(cga.pixel(95, 100), 0);
}

TEST_F(Cga, FloodFillRule) {
    // The seed's region takes the fill colour whatever colour it had; the
    // border colour walls it in; a seed on the border does nothing.
    cga.rectangle(10, 10, 20, 20, 3);
    cga.filledRectangle(12, 12, 14, 14, 2);
    cga.floodFill(15, 15, 1, 3);
    EXPECT_EQ(cga.pixel(13, 13), 1);
    EXPECT_EQ(cga.pixel(19, 19), 1);
    EXPECT_EQ(cga.pixel(21, 15), 0);

    cga.floodFill(10, 15, 2, 3);
    EXPECT_EQ(cga.pixel(15, 15), 1) << "a seed on the border fills nothing";

    // Defaults: fill and border 3.
    cga.floodFill(15, 15);
    EXPECT_EQ(cga.pixel(15, 15), 3);
    EXPECT_EQ(cga.pixel(21, 15), 0);
}

TEST_F(Cga, PutXorTwiceRestoresAndPutOrCombines) {
    cga.filledRectangle(0, 0, 1, 0, 1);
    const ImageBlock block = cga.capture(0, 0, 1, 0);
    cga.filledRectangle(50, 50, 51, 50, 2);
    cga.putXor(50, 50, block);
    EXPECT_EQ(row(50, 50, 51), "33");
    cga.putXor(50, 50, block);
    EXPECT_EQ(row(50, 50, 51), "22");
    cga.putOr(50, 50, block);
    EXPECT_EQ(row(50, 50, 51), "33");
}

TEST_F(Cga, ScreenMemoryIsInterleavedFourPixelsAByte) {
    cga.setPixel(0, 0, 3);     // even row 0: byte 0, high bits
    cga.setPixel(3, 0, 1);     // same byte, low bits
    cga.setPixel(4, 1, 2);     // odd row 1: byte 8192 + 1
    cga.setPixel(319, 199, 1); // last odd row: 8192 + 80 * 99 + 79
    cga.setPixel(0, 198, 2);   // last even row: 80 * 99
    const auto mem = cga.memory();
    ASSERT_EQ(mem.size(), std::size_t(CgaScreen::MemoryBytes));
    EXPECT_EQ(mem[0], 0b11000001);
    EXPECT_EQ(mem[8192 + 1], 0b10000000);
    EXPECT_EQ(mem[8192 + 80 * 99 + 79], 0b00000001);
    EXPECT_EQ(mem[80 * 99], 0b10000000);
}

TEST_F(Cga, ScreenMemoryRoundTrip) {
    std::vector<std::uint8_t> bytes(CgaScreen::MemoryBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 37 + (i >> 8));
    cga.loadMemory(0, bytes.data(), bytes.size());
    EXPECT_EQ(cga.memory(), bytes);
    // Pixel (5, 3): odd row, bank 8192, row pair 1, byte 1, third pixel.
    EXPECT_EQ(cga.pixel(5, 3), (bytes[8192 + 80 + 1] >> 4) & 3);

    // A load at an offset touches only its bytes.
    const std::uint8_t one = 0xFF;
    cga.loadMemory(8192 + 80 * 10 + 2, &one, 1);
    EXPECT_EQ(row(21, 8, 11), "3333");
    EXPECT_EQ(cga.pixel(7, 21), (bytes[8192 + 80 * 10 + 1]) & 3);
}

TEST_F(Cga, ClearBlanksAndHomesTheTextCursor) {
    auto& con = h.pc().console;
    con.locate(10, 10);
    con.write("hi");
    cga.clear();
    EXPECT_EQ(cga.pixel(75, 75), 0);
    EXPECT_EQ(con.cursorRow(), 1);
    EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Cga, PictureUsesBlackCyanMagentaWhite) {
    for (int c = 0; c < 4; ++c) cga.setPixel(c, 0, c);
    const auto picture = h.machine().renderAll();
    EXPECT_EQ(picture[0], 0x000000u);
    EXPECT_EQ(picture[1], 0x55FFFFu);
    EXPECT_EQ(picture[2], 0xFF55FFu);
    EXPECT_EQ(picture[3], 0xFFFFFFu);
}

}  // namespace
}  // namespace tellura
