// The mouse driver: limits, position, cursor shape and its drawing.
#include <gtest/gtest.h>

#include <string>

#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"

namespace tellura {
namespace {

TEST(Mouse, LimitsKeepThePointerWithin) {
    HeadlessPc h;
    auto& mouse = h.pc().mouse;
    mouse.setHorizontalLimits(100, 200);
    mouse.setVerticalLimits(300, 50);   // given the wrong way round
    const struct {
        int x, y, wantX, wantY;
    } cases[] = {
        {150, 150, 150, 150},
        {0, 0, 100, 50},
        {639, 479, 200, 300},
    };
    for (const auto& c : cases) {
        h.moveMouse(c.x, c.y, 1);
        const MouseState s = mouse.state();
        EXPECT_EQ(s.x, c.wantX);
        EXPECT_EQ(s.y, c.wantY);
        EXPECT_EQ(s.buttons, 1);
        mouse.setPosition(c.x, c.y);
        EXPECT_EQ(mouse.state().x, c.wantX);
    }
}

TEST(Mouse, ResetHidesTheCursorAndLiftsTheLimits) {
    HeadlessPc h;
    auto& mouse = h.pc().mouse;
    mouse.showCursor();
    mouse.setHorizontalLimits(10, 20);
    mouse.reset();
    EXPECT_FALSE(h.machine().mouse.cursorVisible());
    mouse.setPosition(600, 400);
    EXPECT_EQ(mouse.state().x, 600);
    EXPECT_EQ(mouse.state().y, 400);
}

TEST(Mouse, MovesTakeEffectInQueueOrder) {
    HeadlessPc h;
    h.typeText("a");
    h.moveMouse(10, 20, 2);
    h.typeText("b");
    auto& mouse = h.pc().mouse;
    EXPECT_NE(mouse.state().x, 10) << "the move waits behind the key";
    EXPECT_EQ(h.pc().console.inkey(), "a");
    EXPECT_EQ(mouse.state().x, 10);
    EXPECT_EQ(mouse.state().buttons, 2);
    EXPECT_EQ(h.pc().console.inkey(), "b");
}

TEST(Mouse, ModeSetHidesThePointer) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    h.pc().mouse.showCursor();
    h.pc().console.setMode(DisplayMode::Text25);
    EXPECT_FALSE(h.machine().mouse.cursorVisible());
}

TEST(Mouse, PresenceCanBeSwitchedOff) {
    HeadlessPc h;
    EXPECT_TRUE(h.pc().mouse.present());
    h.setMousePresent(false);
    EXPECT_FALSE(h.pc().mouse.present());
}

class MouseCursor : public ::testing::Test {
protected:
    void SetUp() override {
        h.pc().console.setMode(DisplayMode::Vga640);
        auto& vga = h.pc().vga;
        vga.setPalette(0, 0);
        vga.setPalette(15, 0x3F3F3F);
        vga.setPalette(6, 0x00003F);
        vga.filledRectangle(0, 0, 639, 479, 6);
        // A 2 x 2 white block with its hot spot at its lower right.
        std::array<std::uint16_t, 32> masks;
        masks.fill(0xFFFF);
        for (int i = 16; i < 32; ++i) masks[i] = 0;
        masks[0] = masks[1] = 0x3FFF;   // screen mask clears the block
        masks[16] = masks[17] = 0xC000;  // cursor mask sets it
        h.pc().mouse.setCursorShape(1, 1, masks);
        h.pc().mouse.setPosition(101, 51);
    }
    std::uint32_t shown(int x, int y) const { return h.machine().renderAll()[std::size_t(y) * 640 + x]; }
    HeadlessPc h;
};

TEST_F(MouseCursor, DrawnFromTheMasksAtTheHotSpotOnlyWhenShown) {
    const std::uint32_t background = emu::Machine::vgaColour(0x00003F);
    EXPECT_EQ(shown(100, 50), background) << "hidden cursor drawn";
    h.pc().mouse.showCursor();
    EXPECT_EQ(shown(100, 50), 0xFFFFFFu);
    EXPECT_EQ(shown(101, 51), 0xFFFFFFu);
    EXPECT_EQ(shown(102, 51), background);
    EXPECT_EQ(shown(99, 50), background);
    EXPECT_EQ(h.pc().vga.pixel(100, 50), 6) << "the cursor is never in screen memory";
    h.pc().mouse.hideCursor();
    EXPECT_EQ(shown(100, 50), background);
}

TEST_F(MouseCursor, ScreenMaskKeepsAndCursorMaskFlips) {
    // Keeping the screen and flipping all bits shows the inverse attribute.
    std::array<std::uint16_t, 32> masks;
    masks.fill(0);
    masks[0] = 0x8000;    // keep
    masks[16] = 0x8000;   // and flip
    h.pc().mouse.setCursorShape(0, 0, masks);
    h.pc().mouse.setPosition(10, 10);
    h.pc().vga.setPalette(9, 0x3F0000);   // attribute 6 ^ 15 = 9
    h.pc().mouse.showCursor();
    EXPECT_EQ(shown(10, 10), emu::Machine::vgaColour(0x3F0000));
    EXPECT_EQ(shown(11, 10), 0x000000u) << "screen mask 0 and cursor mask 0 give attribute 0";
}

TEST(Mouse, TextModePointerInvertsTheCellsColours) {
    // The default text cursor: the character stays, both colours are
    // inverted within the eight low colours.
    const struct {
        unsigned char ch;
        int fg, bg;
        std::uint32_t shown;   // every pixel of the cell
    } cases[] = {
        {' ', 7, 0, emu::Machine::textColour(7)},      // blank cell: grey block
        {219, 7, 0, emu::Machine::textColour(0)},      // full block: black
        {' ', 15, 1, emu::Machine::textColour(6)},     // on blue: brown
        {219, 15, 1, emu::Machine::textColour(0)},     // bright white ink: black
    };
    for (const auto& c : cases) {
        HeadlessPc h;
        auto& con = h.pc().console;
        con.setColour(c.fg, c.bg);
        con.locate(3, 5);
        con.write(std::string(1, char(c.ch)));
        h.pc().mouse.showCursor();
        h.pc().mouse.setPosition(4 * 8 + 3, 2 * 8 + 5);   // driver units: 8 a cell
        const auto picture = h.machine().renderAll();
        for (int y = 32; y < 48; ++y)
            for (int x = 32; x < 40; ++x)
                ASSERT_EQ(picture[std::size_t(y) * 640 + x], c.shown) << int(c.ch) << " at " << x << "," << y;
        EXPECT_EQ(picture[std::size_t(40) * 640 + 40], emu::Machine::textColour(0)) << "the next cell is untouched";
    }
}

TEST(Mouse, PointerAloneIsNoChangeOfThePicture) {
    // Hiding the pointer to draw and showing it again each poll must not
    // look like work to the window, or it would never sleep.
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    auto& m = h.machine();
    const auto before = m.changes();
    h.pc().mouse.showCursor();
    h.pc().mouse.setPosition(100, 100);
    h.pc().mouse.hideCursor();
    EXPECT_EQ(m.changes(), before);
    EXPECT_TRUE(m.hasDirty()) << "but the pointer's place is redrawn";
}

}  // namespace
}  // namespace tellura
