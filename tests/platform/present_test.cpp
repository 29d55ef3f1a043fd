// Scaling into a window, and presenting only what changed.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/emu/machine.h"
#include "platform/emu/present.h"
#include "platform/headless/headless_pc.h"

namespace tellura {
namespace {

TEST(Present, PictureAreaIsTheLargestCentred4By3) {
    const struct {
        int w, h;
        emu::Rect area;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1000, 400, {233, 0, 766, 400}},
        {800, 900, {0, 150, 800, 750}},
    };
    for (const auto& c : cases) {
        const emu::Rect a = emu::pictureArea(c.w, c.h);
        EXPECT_EQ(a.x0, c.area.x0);
        EXPECT_EQ(a.y0, c.area.y0);
        EXPECT_EQ(a.x1, c.area.x1);
        EXPECT_EQ(a.y1, c.area.y1);
    }
}

// Full screen on 1920 x 1200 fills at 2.5, where strokes come out one and
// two pixels wide by turns; the whole-number area keeps them even.
TEST(Present, WholeScaleAreaIsTheLargestWholeMultipleCentred) {
    const struct {
        int w, h;
        emu::Rect area;
    } cases[] = {
        {1920, 1200, {320, 120, 1600, 1080}},   // 2 x, not 2.5
        {1920, 1440, {0, 0, 1920, 1440}},       // 3 x exactly
        {3840, 2160, {640, 120, 3200, 2040}},   // 4 x
        {1279, 959, {319, 239, 959, 719}},      // 1 x with even borders
        {600, 450, {0, 0, 600, 450}},           // not even once: the 4:3 fill
    };
    for (const auto& c : cases) {
        const emu::Rect a = emu::wholeScaleArea(c.w, c.h);
        EXPECT_EQ((std::array{a.x0, a.y0, a.x1, a.y1}), (std::array{c.area.x0, c.area.y0, c.area.x1, c.area.y1}))
            << c.w << " x " << c.h;
    }
}

struct Window {
    Window(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0xDEADBEEF), area(emu::pictureArea(w, h)) {}
    void present(const emu::Machine& m, const emu::Rect& r) {
        emu::presentScaled(m, r, false, pixels.data(), width, area, emu::PixelFormat{}, scratch);
    }
    int width, height;
    std::vector<std::uint32_t> pixels;
    emu::Rect area;
    std::vector<std::uint32_t> scratch;
};

// Draws something different on whatever the mode shows.
void scribble(HeadlessPc& h, int seed) {
    auto& pc = h.pc();
    switch (pc.console.mode()) {
    case DisplayMode::Vga640:
        pc.vga.line(seed * 13 % 640, 3, 600 - seed * 7 % 500, 470, 1 + seed % 15);
        pc.vga.setPalette(seed % 16, std::uint32_t(seed * 2654435761u) & 0x3F3F3F);
        break;
    case DisplayMode::Cga320:
        pc.cga.circle(seed * 17 % 320, seed * 11 % 200, 2, 1 + seed % 3);
        pc.cga.line(0, seed % 200, 319, 199 - seed % 200, 2);
        break;
    default: break;
    }
    pc.console.setColour(seed % 16, (seed / 3) % 8);
    pc.console.locate(1 + seed % pc.console.rows(), 1 + seed * 5 % pc.console.columns());
    pc.console.write("changed " + std::to_string(seed));
}

TEST(Present, DirtyRectanglesAloneGiveTheSameWindowAsAFullPresent) {
    const DisplayMode modes[] = {DisplayMode::Text25, DisplayMode::Text43, DisplayMode::Vga640, DisplayMode::Cga320};
    const int sizes[][2] = {{640, 480}, {1280, 960}, {1920, 1440}, {1000, 700}, {643, 482}, {300, 500}};
    for (DisplayMode mode : modes)
        for (const auto& size : sizes) {
            HeadlessPc h;
            h.pc().console.setMode(mode);
            Window partial(size[0], size[1]);
            const int w = h.machine().displayWidth(), ht = h.machine().displayHeight();
            partial.present(h.machine(), emu::Rect{0, 0, w, ht});
            h.machine().takeDirty();
            for (int seed = 1; seed <= 6; ++seed) {
                scribble(h, seed);
                for (const emu::Rect& r : h.machine().takeDirty()) partial.present(h.machine(), r);
            }
            Window full(size[0], size[1]);
            full.present(h.machine(), emu::Rect{0, 0, w, ht});
            ASSERT_EQ(partial.pixels, full.pixels) << "mode " << int(mode) << " window " << size[0] << "x" << size[1];
            // The picture covers its area and nothing outside it.
            EXPECT_NE(full.pixels[std::size_t(full.area.y1 - 1) * full.width + full.area.x1 - 1], 0xDEADBEEFu);
            if (full.area.x0 > 0) {
                EXPECT_EQ(full.pixels[std::size_t(full.area.y0) * full.width], 0xDEADBEEFu);
            }
            if (full.area.y0 > 0) {
                EXPECT_EQ(full.pixels[0], 0xDEADBEEFu);
            }
        }
}

TEST(Present, PixelFormatShiftsAreHonoured) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Cga320);
    h.pc().cga.filledRectangle(0, 0, 319, 199, 1);   // cyan 55FFFF
    std::vector<std::uint32_t> out(640 * 480);
    std::vector<std::uint32_t> scratch;
    emu::presentScaled(h.machine(), emu::Rect{0, 0, 320, 200}, false, out.data(), 640, emu::pictureArea(640, 480),
                       emu::PixelFormat{0, 8, 16}, scratch);
    EXPECT_EQ(out[0], 0xFFFF55u);
}

// Both hosts blink the caret and sleep the same way.
TEST(Present, CaretCellIsRedrawnWhenItTurnsOrMoves) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setMode(DisplayMode::Text25);
    con.locate(3, 5);
    con.showCursor(true);
    const emu::Rect cell{32, 32, 40, 48};   // row 3, column 5 of 8 x 16 cells
    emu::CaretBlink caret;
    const struct {
        double ms;
        bool on;
        std::size_t dirty;
    } steps[] = {
        {0, true, 2},     // turns on: the old (empty) and the new cell
        {100, true, 0},   // still on, same cell: nothing to redraw
        {266, false, 2},  // the second half of the period: off
        {500, false, 0},
        {532, true, 2},   // the next period
    };
    for (const auto& s : steps) {
        std::vector<emu::Rect> dirty;
        EXPECT_EQ(caret.update(h.machine(), s.ms, dirty), s.on) << s.ms;
        ASSERT_EQ(dirty.size(), s.dirty) << s.ms;
        if (s.dirty) {
            EXPECT_EQ(dirty[1].x0, cell.x0);
            EXPECT_EQ(dirty[1].y0, cell.y0);
            EXPECT_EQ(dirty[1].x1, cell.x1);
            EXPECT_EQ(dirty[1].y1, cell.y1);
        }
    }
    con.locate(3, 6);   // moved while on: the old cell and the new
    std::vector<emu::Rect> dirty;
    EXPECT_TRUE(caret.update(h.machine(), 540, dirty));
    ASSERT_EQ(dirty.size(), 2u);
    EXPECT_EQ(dirty[0].x0, cell.x0);
    EXPECT_EQ(dirty[1].x0, cell.x0 + 8);
    con.showCursor(false);
    dirty.clear();
    EXPECT_FALSE(caret.update(h.machine(), 541, dirty));
    EXPECT_EQ(dirty.size(), 2u);
}

TEST(Present, HostsSleepUntilTheNextSecondOrCaretTurn) {
    HeadlessPc h;
    auto& m = h.machine();
    m.clock.setFixed(2026, 6, 21, 12, 0, 10.25);
    h.pc().console.setMode(DisplayMode::Text25);
    h.pc().console.showCursor(false);
    EXPECT_EQ(emu::sleepMs(m, 0), 752);    // 0.75 s to the next second, and a little
    h.pc().console.showCursor(true);
    EXPECT_EQ(emu::sleepMs(m, 100), 167);  // the caret turns at 266 ms
    EXPECT_EQ(emu::sleepMs(m, 265.5), 1);
}

}  // namespace
}  // namespace tellura
