/*
 * Checks the stroke font by drawing on a simulated CGA screen and comparing the pixels with small
 * text pictures, in which a digit is a pixel's colour and a full stop is colour 0. The pen stands
 * at the bottom left of the next glyph, and each drawing call starts where the one before left it,
 * so the tests check the final pen position as well as the picture. Landing the pen also clears a
 * pixel, which is why some pictures show a hole beside the strokes.
 */
#include <gtest/gtest.h>

#include <array>

#include "cga_fixture.h"
#include "cgamap/strokefont.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::countColour;
using testing::expectGlyphs;
using testing::pixelsOf;

// Every glyph as the font sheet draws it: rows top to bottom, and the
// advance of the pen.
struct GlyphCase {
    char name;
    const char* rows;   // five rows of three, '#' set
    int advance;
};
const GlyphCase glyphCases[] = {
    {'A', "### #.# ### #.# #.#", 4}, {'B', "##. #.# ##. #.# ##.", 4},
    {'C', "### #.. #.. #.. ###", 4}, {'D', "##. #.# #.# #.# ##.", 4},
    {'E', "### #.. ### #.. ###", 4}, {'F', "### #.. ### #.. #..", 4},
    {'G', "### #.. #.# #.# ###", 4}, {'H', "#.# #.# ### #.# #.#", 4},
    {'I', "#.. #.. #.. #.. #..", 2}, {'J', "..# ..# ..# #.# .#.", 4},
    {'K', "#.# ##. #.. ##. #.#", 4}, {'L', "#.. #.. #.. #.. ###", 4},
    {'M', "#.# ### #.# #.# #.#", 4}, {'N', "#.# ### ### ### #.#", 4},
    {'O', "### #.# #.# #.# ###", 4}, {'P', "### #.# ### #.. #..", 4},
    {'R', "### #.# ### ##. #.#", 4}, {'S', "### #.. ### ..# ###", 4},
    {'T', "### .#. .#. .#. .#.", 4}, {'U', "#.# #.# #.# #.# ###", 4},
    {'V', "#.# #.# #.# #.# .#.", 4}, {'W', "#.# #.# #.# ### #.#", 4},
    {'X', "#.# #.# .#. #.# #.#", 4}, {'Y', "#.# #.# .#. .#. .#.", 4},
    {'Z', "### ..# .#. #.. ###", 4}, {'0', "### #.# #.# #.# ###", 4},
    {'1', ".#. ##. .#. .#. ###", 4}, {'2', "### ..# ### #.. ###", 4},
    {'3', "### ..# ### ..# ###", 4}, {'4', "#.# #.# ### ..# ..#", 4},
    {'5', "### #.. ### ..# ###", 4}, {'6', "### #.. ### #.# ###", 4},
    {'7', "### ..# .#. .#. .#.", 4}, {'8', "### #.# ### #.# ###", 4},
    {'9', "### #.# ### ..# ###", 4}, {'\'', "#.. ... ... ... ...", 2},
    {':', "... #.. ... #.. ...", 3}, {'.', "... ... ... ... #..", 2},
    {'-', "... ... ### ... ...", 4}, {'+', "... .#. ### .#. ...", 4},
    {glyph::Degree, "##. ##. ... ... ...", 4}, {glyph::Minute, "#.. #.. ... ... ...", 2},
    {'(', ".#. #.. #.. #.. .#.", 3}, {')', "#.. .#. .#. .#. #..", 3},
    {'%', "#.# ..# .#. #.. #.#", 7}, {glyph::Blank, "... ... ... ... ...", 2},
};

TEST(StrokeFont, EveryGlyphSetsItsPixelsAndAdvancesThePen) {
    for (const GlyphCase& c : glyphCases) {
        SCOPED_TRACE(std::string("glyph code ") + std::to_string(int(c.name)));
        CgaPc machine;
        StrokePen pen(machine.cga);
        pen.moveTo(100, 50);
        pen.setColour(2);
        pen.drawGlyph(c.name);

        std::string expected;
        for (int row = 0; row < 5; ++row) {
            // Each row is three characters and a space, hence the step of 4: the middle row starts
            // at index 8.
            for (int column = 0; column < 3; ++column)
                expected += c.rows[row * 4 + column] == '#' ? '2' : '.';
            expected += '\n';
        }
        // The pen's row is the lowest of the five, so a glyph drawn at y 50 covers rows 46 to 50.
        EXPECT_EQ(pixelsOf(machine.cga, 100, 46, 102, 50), expected);
        // Nothing outside the cell.
        EXPECT_EQ(countColour(machine.cga, 2), countColour(machine.cga, 2, 100, 46, 102, 50));
        EXPECT_EQ(pen.x(), 100 + c.advance);
        EXPECT_EQ(pen.y(), 50);
    }
}

// A character without a glyph gives a null pointer, which callers have to test for.
TEST(StrokeFont, QIsNotInTheFont) { EXPECT_EQ(findGlyph('Q'), nullptr); }

TEST(StrokeFont, GlyphLeavesThePictureBetweenItsStrokesAndClearsWhereThePenLands) {
    CgaPc machine;
    machine.cga.filledRectangle(0, 0, 319, 199, 1);
    StrokePen pen(machine.cga);
    pen.moveTo(40, 40);   // the pen's pixel is cleared, then covered by the 'L'
    pen.setColour(3);
    pen.drawGlyph('L');
    // The L moves the pen from column 40 to 44, and the pixel it lands on turns from 1 to 0.
    // Column 43, the gap between glyphs, is passed over and keeps the picture's colour.
    EXPECT_EQ(pixelsOf(machine.cga, 40, 36, 44, 40),
              "31111\n"
              "31111\n"
              "31111\n"
              "31111\n"
              "3331.\n");
}

TEST(StrokeFont, NoneGlyphLeavesPenAndScreenUnchanged) {
    CgaPc machine;
    machine.cga.filledRectangle(0, 0, 319, 199, 1);
    machine.cga.movePen(60, 70, 2);
    // Taken after movePen, so that only what the two glyph calls do can make a difference.
    const auto before = machine.cga.memory();
    // No moveTo follows: the pen takes its position from the screen, which is why 60 and 70 are
    // expected below.
    StrokePen pen(machine.cga);
    pen.drawGlyph(glyph::None);
    pen.digit(0, noneZeroDigits);
    EXPECT_EQ(machine.cga.memory(), before);
    EXPECT_EQ(pen.x(), 60);
    EXPECT_EQ(pen.y(), 70);
}

// The tables differ only in how they treat zero here: twelve pixels and 4 columns, a blank of 2
// columns, or nothing at all, so that the next digit closes up. Other digits are drawn in full, 7
// with seven pixels and 1 with eight.
TEST(StrokeFont, DigitTablesDrawZeroAsDigitBlankOrNothing) {
    struct Case {
        const DigitTable* table;
        int value;
        int advance;
        int pixels;
    } cases[] = {
        {&ordinaryDigits, 0, 4, 12}, {&blankZeroDigits, 0, 2, 0}, {&noneZeroDigits, 0, 0, 0},
        {&blankZeroDigits, 7, 4, 7}, {&noneZeroDigits, 1, 4, 8},
    };
    for (const Case& c : cases) {
        CgaPc machine;
        StrokePen pen(machine.cga);
        pen.moveTo(10, 10);
        pen.setColour(3);
        pen.digit(c.value, *c.table);
        EXPECT_EQ(pen.x(), 10 + c.advance) << c.value;
        EXPECT_EQ(countColour(machine.cga, 3), c.pixels) << c.value;
    }
}

// None of the twelve words contains the narrow I, so each is 12 columns wide and whatever follows
// a month starts at the same column. Months count from 1.
TEST(StrokeFont, MonthWordsAreThreeUpperCaseGlyphs) {
    const char* words[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int month = 1; month <= 12; ++month) {
        CgaPc machine;
        StrokePen pen(machine.cga);
        pen.moveTo(0, 4);
        pen.setColour(3);
        pen.month(month);
        EXPECT_EQ(pen.x(), 12);
        expectGlyphs(machine.cga, 0, 4, words[month - 1], 3);
    }
}

TEST(StrokeFont, ArrowPointsRightAtTheMiddleRow) {
    CgaPc machine;
    StrokePen pen(machine.cga);
    pen.moveTo(20, 10);
    pen.setColour(2);
    pen.arrow();
    // From pen (20, 10) the shaft runs along row 8 from column 21 to 26, and the head adds one
    // pixel above and one below it at column 25.
    EXPECT_EQ(pixelsOf(machine.cga, 20, 6, 27, 10),
              "........\n"
              ".....2..\n"
              ".222222.\n"
              ".....2..\n"
              "........\n");
}

// The lead rises from the end of TIME towards the hour labels; with the
// font's advances (T, M, E four pixels, I two) the word ends at column 22
// and the arrowhead's bar stands at column 26, rows 14-16, its tip at 27.
TEST(StrokeFont, TimeWithItsPointerEndsInAnArrowheadBesideTheTopStrip) {
    CgaPc machine;
    StrokePen pen(machine.cga);
    pen.write(8, 27, "TIME", 2);
    EXPECT_EQ(pen.x(), 22);
    // The pointer is drawn relative to where the word left the pen, (22, 27), so it has to follow
    // the write directly.
    pen.pointer();
    // Checked again after the pointer, because a pen landing on the word would have cleared one of
    // its pixels.
    expectGlyphs(machine.cga, 8, 27, "TIME", 2);
    EXPECT_EQ(pixelsOf(machine.cga, 17, 14, 29, 21),
              ".........2...\n"
              "......22222..\n"
              ".....2...2...\n"
              "....2........\n"
              "...2.........\n"
              "..2..........\n"
              ".2...........\n"
              "2............\n");
    // The pen is left at the lower end of the arrowhead's bar, not at its tip.
    EXPECT_EQ(pen.x(), 26);
    EXPECT_EQ(pen.y(), 16);
}

}  // namespace
}  // namespace tellura::cgamap
