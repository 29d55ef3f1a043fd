// The text console in text and graphics modes.
#include <gtest/gtest.h>

#include <string>

#include "platform/emu/cp437.h"
#include "platform/emu/font.h"
#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/text_rows.h"

namespace tellura {
namespace {

// Gives a 1-based screen row as text without its trailing blanks, so the tests can compare whole
// rows with short strings and an empty row with "".
std::string trimmed(const HeadlessPc& h, int row) { return testing::shownRow(h, row); }

TEST(Console, ModesHaveTheirGrids) {
    // Each size is the grid times the cell: all cells are 8 pixels wide, and 16 high in Text25 and
    // Vga640 but 8 high in Text43 and Cga320. So 43 rows give 43 * 8 = 344 lines.
    const struct {
        DisplayMode mode;
        int rows, columns, width, height;
    } cases[] = {
        {DisplayMode::Text25, 25, 80, 640, 400},
        {DisplayMode::Text43, 43, 80, 640, 344},
        {DisplayMode::Vga640, 30, 80, 640, 480},
        {DisplayMode::Cga320, 25, 40, 320, 200},
    };
    for (const auto& c : cases) {
        HeadlessPc h;
        h.pc().console.setMode(c.mode);
        EXPECT_EQ(h.pc().console.rows(), c.rows);
        EXPECT_EQ(h.pc().console.columns(), c.columns);
        EXPECT_EQ(h.machine().displayWidth(), c.width);
        EXPECT_EQ(h.machine().displayHeight(), c.height);
    }
}

TEST(Console, WriteStaysOnLineAndWrapsAtTheRightEdge) {
    HeadlessPc h;
    auto& con = h.pc().console;
    // From column 78 only three characters fit in 80 columns: a, b and c take 78 to 80, d and e go
    // to row 4, and the cursor ends in column 3. The substr(77) below is column 78 counted from
    // zero.
    con.locate(3, 78);
    con.write("abcde");
    EXPECT_EQ(trimmed(h, 3).substr(77), "abc");
    EXPECT_EQ(trimmed(h, 4), "de");
    EXPECT_EQ(con.cursorRow(), 4);
    EXPECT_EQ(con.cursorColumn(), 3);
}

TEST(Console, ExactlyFilledRowThenNewLineLeavesNoBlankRow) {
    // In the middle of the screen and on the bottom row, where the scroll
    // must come only with the next output.
    HeadlessPc h;
    auto& con = h.pc().console;
    // Eighty characters fill the row exactly, and the wrap stays pending. The line end that
    // follows must use up that pending wrap instead of adding to it, or "next" would land on row
    // 3.
    con.writeLine(std::string(80, 'a'));
    con.writeLine("next");
    EXPECT_EQ(trimmed(h, 1), std::string(80, 'a'));
    EXPECT_EQ(trimmed(h, 2), "next");
    EXPECT_EQ(con.cursorRow(), 3);
    EXPECT_EQ(con.cursorColumn(), 1);

    con.clear();
    con.locate(24, 1);
    con.write("top of the pair");
    con.locate(25, 1);
    con.write(std::string(80, 'z'));
    EXPECT_EQ(trimmed(h, 24), "top of the pair") << "filling the bottom row scrolled at once";
    // This makes the one scroll that filling row 25 put off: row 24 moves to 23, the z row to 24,
    // and the cursor stays on a bottom row that is now blank.
    con.newLine();
    EXPECT_EQ(trimmed(h, 23), "top of the pair");
    EXPECT_EQ(trimmed(h, 24), std::string(80, 'z'));
    EXPECT_EQ(trimmed(h, 25), "");
    EXPECT_EQ(con.cursorRow(), 25);
    EXPECT_EQ(con.cursorColumn(), 1);
}

TEST(Console, NewLineOnTheBottomRowScrollsInTheBackground) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setColour(14, 1);
    con.writeLine("first");
    con.locate(25, 1);
    con.write("last");
    // The colours change between the write and the scroll to tell the two apart: the row that
    // moves up keeps 14 on 1, while the fresh bottom row takes the colours current at the scroll,
    // 7 on 4.
    con.setColour(7, 4);
    con.newLine();
    EXPECT_EQ(trimmed(h, 24), "last");
    EXPECT_EQ(trimmed(h, 1), "");   // "first" scrolled away
    EXPECT_EQ(con.coloursAt(25, 1), (std::pair<int, int>{7, 4}));
    EXPECT_EQ(con.coloursAt(24, 1), (std::pair<int, int>{14, 1}));
}

TEST(Console, TabMovesOnThisLineOrTheNext) {
    const struct {
        int startColumn, target, row, column;
    } cases[] = {
        {1, 10, 1, 10},    // ahead on this line
        {10, 10, 1, 10},   // already there: stays
        {20, 10, 2, 10},   // beyond: next line
    };
    // A new machine for each case keeps the cursor of one case from reaching the next. Only a
    // target left of the cursor costs a line: from column 20 to 10 ends on row 2.
    for (const auto& c : cases) {
        HeadlessPc h;
        auto& con = h.pc().console;
        con.locate(1, c.startColumn);
        con.tab(c.target);
        EXPECT_EQ(con.cursorRow(), c.row) << c.startColumn << " -> " << c.target;
        EXPECT_EQ(con.cursorColumn(), c.column) << c.startColumn << " -> " << c.target;
    }
}

TEST(Console, ClearUsesTheBackgroundAndHomesTheCursor) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.write("something");
    con.setColour(0, 11);
    con.clear();
    EXPECT_EQ(con.cursorRow(), 1);
    EXPECT_EQ(con.cursorColumn(), 1);
    EXPECT_EQ(trimmed(h, 1), "");
    EXPECT_EQ(con.coloursAt(12, 40), (std::pair<int, int>{0, 11}));
    const auto picture = h.machine().renderAll();
    // Pixel (320, 200) of the 640 x 400 picture lies in a blank cell near the middle, so it shows
    // the background 11 and not the ink 0.
    EXPECT_EQ(picture[200 * 640 + 320], emu::Machine::textColour(11));
}

TEST(Console, LocateClampsToTheScreen) {
    HeadlessPc h;
    auto& con = h.pc().console;
    // Both arguments are out of range, one on each side: 99 becomes the last row, 25, and -3 the
    // first column, 1.
    con.locate(99, -3);
    EXPECT_EQ(con.cursorRow(), 25);
    EXPECT_EQ(con.cursorColumn(), 1);
    con.locateRow(7);
    EXPECT_EQ(con.cursorRow(), 7);
}

TEST(Console, TextRowIsUtf8OfCp437) {
    HeadlessPc h;
    // The blanks also end the hex escapes before them. Byte 1 must be stored as the face glyph and
    // not be dropped or acted on as a control code.
    h.pc().console.write("\xC9\xCD\xBB \xF8 \x01");
    EXPECT_EQ(trimmed(h, 1), "╔═╗ ° ☺");
}

// Pixels of one text cell of the VGA grid compared with the font.
void expectVgaCell(const HeadlessPc& h, int row, int column, unsigned char ch, int attribute) {
    // Rows and columns count from 1 and cells are 8 x 16 pixels, so cell (30, 80) covers x 632 to
    // 639 and y 464 to 479. The whole cell is compared, which makes unset pixels count as much as
    // set ones.
    const auto& vga = h.machine().vga;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            // The top bit of a font byte is the leftmost pixel.
            const bool on = emu::font8x16[ch][y] & (0x80 >> x);
            // A failed ASSERT leaves only this helper; the calling test goes on with its next
            // line.
            ASSERT_EQ(vga.pixel((column - 1) * 8 + x, (row - 1) * 16 + y), on ? attribute : 0)
                << "cell " << row << "," << column << " pixel " << x << "," << y;
        }
}

TEST(Console, VgaTextCellsHoldGlyphInForegroundRestZero) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    vga.filledRectangle(0, 0, 639, 479, 9);   // the cell must not keep this
    // The background 3 must have no effect in this mode: the pixels around the glyph become
    // attribute 0, neither 3 nor the 9 already there.
    con.setColour(14, 3);
    con.locate(30, 80);
    con.write("A");
    expectVgaCell(h, 30, 80, 'A', 14);
    // Text drawn through the VGA interface must also reach the console's own record of characters
    // and colours, which the two checks after the pixel comparison read back.
    vga.textAt(2, 5, "g", 12);
    expectVgaCell(h, 2, 5, 'g', 12);
    EXPECT_EQ(con.charAt(2, 5), 'g');
    EXPECT_EQ(con.coloursAt(2, 5), (std::pair<int, int>{12, 0}));
    EXPECT_EQ(vga.pixel(0, 0), 9) << "outside the cells nothing changes";
}

TEST(Console, CgaTextCellsAreColourThree) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setMode(DisplayMode::Cga320);
    // Ink 1 is set so that the expected 3 can't come from the console's colour: text in this mode
    // ignores it.
    con.setColour(1, 0);
    con.locate(25, 40);
    con.write("W");
    auto& cga = h.pc().cga;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = emu::font8x8['W'][y] & (0x80 >> x);
            // Cell (25, 40) starts at x = 39 * 8 = 312 and y = 24 * 8 = 192, the last cell of the
            // 320 x 200 screen.
            ASSERT_EQ(cga.pixel(312 + x, 192 + y), on ? 3 : 0);
        }
}

TEST(Console, GraphicsTextScrollsThePixelsByOneCellRow) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    vga.setPixel(100, 16 + 3, 5);   // in cell row 2
    con.locate(30, 1);
    // The line end on row 30 scrolls everything up by 16 pixel lines: the dot moves from y 19 to
    // 3, and the "x" from row 30 to 29, in the character record as well as in the pixels.
    con.writeLine("x");
    EXPECT_EQ(vga.pixel(100, 3), 5);
    EXPECT_EQ(con.charAt(29, 1), 'x');
    expectVgaCell(h, 29, 1, 'x', 7);   // the power-on colour
    EXPECT_EQ(con.cursorRow(), 30);
}

TEST(Console, ModeSetClearsAndLoadsThePowerOnPalette) {
    HeadlessPc h;
    auto& con = h.pc().console;
    con.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    vga.setPalette(1, 0x3F3F3F);
    vga.setPixel(5, 5, 1);
    // Setting the mode that is already on must still do the full reset. Treating it as nothing to
    // do would keep the pixel and the changed palette entry.
    con.setMode(DisplayMode::Vga640);
    EXPECT_EQ(vga.pixel(5, 5), 0);
    // Palette values hold red in the low byte, then green, then blue, each from 0 to 63, so blue
    // at 42 is shifted by 16.
    EXPECT_EQ(vga.palette(1), 42u << 16);   // blue
    con.write("t");
    con.setMode(DisplayMode::Text25);
    EXPECT_EQ(con.charAt(1, 1), ' ');
}

TEST(Console, BeepsAreCounted) {
    HeadlessPc h;
    h.pc().console.beep();
    h.pc().console.beep();
    EXPECT_EQ(h.beeps(), 2);
}

}  // namespace
}  // namespace tellura

namespace tellura {
namespace {

TEST(Cp437, Utf8RoundTripAndCharactersOutsideTheSet) {
    // A character outside the set becomes "?" by default; passing 0 as the replacement leaves it
    // out, so "a€b" gives "a?b" or "ab".
    const struct {
        const char* utf8;
        const char* cp437;
        const char* dropped;   // with missing characters dropped
    } cases[] = {
        {"abc", "abc", "abc"},
        {"°±²", "\xF8\xF1\xFD", "\xF8\xF1\xFD"},
        {"╔═╗", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
        {"a€b", "a?b", "ab"},
        {"☺♪", "\x01\x0D", "\x01\x0D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(emu::utf8ToCp437(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(emu::utf8ToCp437(c.utf8, 0), c.dropped) << c.utf8;
        // A row with a "?" has lost its original character and can't be turned back, so only the
        // others are checked in reverse.
        if (std::string(c.cp437).find('?') == std::string::npos) {
            EXPECT_EQ(emu::cp437ToUtf8(c.cp437), c.utf8);
        }
    }
}

}  // namespace
}  // namespace tellura
