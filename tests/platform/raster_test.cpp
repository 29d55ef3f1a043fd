// The drawing primitives walk only what lies on the screen: the pixels and
// style phases of a clipped line or box are those of the whole figure, and
// no call costs more than a screenful however far its corners lie.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <tuple>

#include "platform/emu/machine.h"
#include "platform/emu/raster.h"
#include "platform/headless/headless_pc.h"

namespace tellura::emu {
namespace {

constexpr int W = 64, H = 48;   // a small screen, so lines cross it in every way

using Pixels = std::set<std::tuple<int, int>>;

// The whole line walked step by step, as it was drawn before clipping.
Pixels wholeLine(int x1, int y1, int x2, int y2, std::uint16_t style, unsigned& phase) {
    Pixels out;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx - dy;
    for (;;) {
        if ((style & (0x8000u >> (phase++ & 15))) && x1 >= 0 && x1 < W && y1 >= 0 && y1 < H) out.insert({x1, y1});
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y1 += sy;
        }
    }
    return out;
}

Pixels clippedLine(int x1, int y1, int x2, int y2, std::uint16_t style, unsigned& phase, long& plots) {
    Pixels out;
    rasterLine(x1, y1, x2, y2, style, phase, W, H, [&](int x, int y) {
        ++plots;   // the minor coordinate may lie off the screen: the screen drops those
        if (x >= 0 && x < W && y >= 0 && y < H) out.insert({x, y});
    });
    return out;
}

TEST(Raster, ClippedLinesDrawThePixelsOfTheWholeLine) {
    std::mt19937 random(1994);
    auto coordinate = [&](int reach) { return int(random() % unsigned(2 * reach + 1)) - reach; };
    for (int n = 0; n < 20000; ++n) {
        // Mostly near the screen; now and then far out, where whole lines
        // still can be walked for the comparison.
        const int reach = n % 100 == 0 ? 200000 : n % 3 == 0 ? 1000 : 100;
        const int x1 = coordinate(reach) + W / 2, y1 = coordinate(reach) + H / 2;
        const int x2 = n % 7 == 0 ? x1 : coordinate(reach) + W / 2;   // upright and flat ones too
        const int y2 = n % 11 == 0 ? y1 : coordinate(reach) + H / 2;
        const std::uint16_t style = n % 2 ? 0xFFFF : std::uint16_t(random());
        unsigned wholePhase = n, clippedPhase = n;
        long plots = 0;
        const Pixels expected = wholeLine(x1, y1, x2, y2, style, wholePhase);
        ASSERT_EQ(clippedLine(x1, y1, x2, y2, style, clippedPhase, plots), expected)
            << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") style " << style;
        EXPECT_EQ(clippedPhase, wholePhase) << "the style goes on where the whole line left it";
        EXPECT_LE(plots, W + 1);
    }
}

TEST(Raster, LinesAsLongAsTheIntegersCostAScreenful) {
    const struct {
        int x1, y1, x2, y2;
        bool crosses;
    } cases[] = {
        {INT_MIN, 10, INT_MAX, 10, true},        {10, INT_MAX, 10, INT_MIN, true},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, true}, {-1000000000, 5, 1000000000, 6, true},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, false},   // the other diagonal misses a 64 x 48 screen
        {INT_MIN, -5, INT_MAX, -5, false},       {5, 5, 5, 5, true},
    };
    for (const auto& c : cases) {
        long plots = 0;
        unsigned phase = 0;
        const Pixels drawn = clippedLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF, phase, plots);
        EXPECT_LE(plots, W + 1) << c.x1 << "," << c.y1;
        EXPECT_EQ(!drawn.empty(), c.crosses) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(phase, unsigned(std::max(std::abs(std::int64_t(c.x2) - c.x1), std::abs(std::int64_t(c.y2) - c.y1)) + 1));
    }
    // A flat line across everything: every column of its row.
    long plots = 0;
    unsigned phase = 0;
    EXPECT_EQ(clippedLine(INT_MIN, 7, INT_MAX, 7, 0xFFFF, phase, plots).size(), std::size_t(W));
}

// The box as it was drawn before clipping, each side walked whole.
Pixels wholeBox(int x1, int y1, int x2, int y2, std::uint16_t style) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Pixels out;
    unsigned phase = 0;
    auto dot = [&](int x, int y) {
        if ((style & (0x8000u >> (phase++ & 15))) && x >= 0 && x < W && y >= 0 && y < H) out.insert({x, y});
    };
    for (int x = x1; x <= x2; ++x) dot(x, y1);
    if (y2 == y1) return out;
    for (int y = y1 + 1; y <= y2; ++y) dot(x2, y);
    if (x2 != x1)
        for (int x = x2 - 1; x >= x1; --x) dot(x, y2);
    for (int y = y2 - 1; y > y1; --y) dot(x1, y);
    return out;
}

TEST(Raster, ClippedBoxesDrawThePixelsOfTheWholeBox) {
    std::mt19937 random(2026);
    auto coordinate = [&](int reach) { return int(random() % unsigned(2 * reach + 1)) - reach; };
    for (int n = 0; n < 5000; ++n) {
        const int reach = n % 3 == 0 ? 300 : 70;
        const int x1 = coordinate(reach) + W / 2, y1 = coordinate(reach) + H / 2;
        const int x2 = n % 5 == 0 ? x1 : coordinate(reach) + W / 2;
        const int y2 = n % 9 == 0 ? y1 : coordinate(reach) + H / 2;
        const std::uint16_t style = n % 2 ? 0xFFFF : std::uint16_t(random());
        Pixels drawn;
        long plots = 0;
        rasterBox(x1, y1, x2, y2, style, W, H, [&](int x, int y) {
            ++plots;
            drawn.insert({x, y});
        });
        ASSERT_EQ(drawn, wholeBox(x1, y1, x2, y2, style))
            << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") style " << style;
        EXPECT_LE(plots, 2 * (W + H));
    }
    long plots = 0;
    rasterBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFFFF, W, H, [&](int, int) { ++plots; });
    EXPECT_EQ(plots, 0) << "a box round the whole screen has no side on it";
    rasterBox(INT_MIN, 3, INT_MAX, INT_MAX, 0xFFFF, W, H, [&](int, int) { ++plots; });
    EXPECT_EQ(plots, W);
}

// Through the screens themselves: wild corners cost a screenful at most,
// and a capture is never larger than the screen.
TEST(Raster, ScreensBoundEveryDrawingCall) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    VgaScreen& vga = h.pc().vga;
    vga.line(INT_MIN, 100, INT_MAX, 100, 3);
    EXPECT_EQ(vga.pixel(0, 100), 3);
    EXPECT_EQ(vga.pixel(639, 100), 3);
    vga.rectangle(-2000000000, 5, 2000000000, 2000000000, 4);
    EXPECT_EQ(vga.pixel(320, 5), 4);
    vga.setPixel(10, 10, 1);
    vga.lineRelative(INT_MAX, 0, 6);   // held at the largest integer, not wrapped
    EXPECT_EQ(vga.pixel(639, 10), 6);
    EXPECT_EQ(vga.pixel(9, 10), 0);
    const ImageBlock huge = vga.capture(-1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(huge.width, 640);
    EXPECT_EQ(huge.height, 480);
    EXPECT_EQ(vga.capture(700, 0, 900, 10).pixels.size(), 0u);
    const ImageBlock corner = vga.capture(630, 470, 700, 500);
    EXPECT_EQ(corner.width, 10);
    EXPECT_EQ(corner.height, 10);
    vga.putOr(INT_MIN, INT_MAX, huge);   // wholly off the screen: nothing

    h.pc().console.setMode(DisplayMode::Cga320);
    CgaScreen& cga = h.pc().cga;
    cga.line(-1e300, 50, 1e300, 50, 2);
    EXPECT_EQ(cga.pixel(0, 50), 2);
    EXPECT_EQ(cga.pixel(319, 50), 2);
    cga.circle(160, 100, 1e12, 1);      // far beyond the screen
    cga.circle(160, 100, std::nan(""), 1);
    cga.circle(160, 100, 5, 3);
    EXPECT_EQ(cga.pixel(165, 100), 3);
    EXPECT_EQ(cga.pixel(155, 100), 3);
    const ImageBlock all = cga.capture(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(all.width, 320);
    EXPECT_EQ(all.height, 200);
}

}  // namespace
}  // namespace tellura::emu
