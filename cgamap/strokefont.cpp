/*
 * Draws text pixel by pixel from a table of small shapes. Strings, digits and month names all end
 * in drawGlyph, which looks the character up, sets its pixels and moves the pen on. The position
 * is kept by the screen and not by StrokePen, so each glyph starts where the last one left the
 * pen. StrokePen itself holds only the colour.
 */
#include "cgamap/strokefont.h"

#include "cgamap/geometry.h"

namespace tellura::cgamap {

// The advance includes the gap after the glyph: 4 for three columns plus one blank, 2 for a single
// column such as 'I'. A new glyph needs strokeFontSize raised too, since surplus entries do not
// compile.
const std::array<GlyphShape, strokeFontSize> strokeFont{{
    {'A', {"###", "#.#", "###", "#.#", "#.#"}, 4},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}, 4},
    {'C', {"###", "#..", "#..", "#..", "###"}, 4},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}, 4},
    {'E', {"###", "#..", "###", "#..", "###"}, 4},
    {'F', {"###", "#..", "###", "#..", "#.."}, 4},
    {'G', {"###", "#..", "#.#", "#.#", "###"}, 4},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}, 4},
    {'I', {"#..", "#..", "#..", "#..", "#.."}, 2},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}, 4},
    {'K', {"#.#", "##.", "#..", "##.", "#.#"}, 4},
    {'L', {"#..", "#..", "#..", "#..", "###"}, 4},
    {'M', {"#.#", "###", "#.#", "#.#", "#.#"}, 4},
    {'N', {"#.#", "###", "###", "###", "#.#"}, 4},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}, 4},
    {'P', {"###", "#.#", "###", "#..", "#.."}, 4},
    {'R', {"###", "#.#", "###", "##.", "#.#"}, 4},
    {'S', {"###", "#..", "###", "..#", "###"}, 4},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}, 4},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}, 4},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}, 4},
    {'W', {"#.#", "#.#", "#.#", "###", "#.#"}, 4},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}, 4},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}, 4},
    {'Z', {"###", "..#", ".#.", "#..", "###"}, 4},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}, 4},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}, 4},
    {'2', {"###", "..#", "###", "#..", "###"}, 4},
    {'3', {"###", "..#", "###", "..#", "###"}, 4},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}, 4},
    {'5', {"###", "#..", "###", "..#", "###"}, 4},
    {'6', {"###", "#..", "###", "#.#", "###"}, 4},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}, 4},
    {'8', {"###", "#.#", "###", "#.#", "###"}, 4},
    {'9', {"###", "#.#", "###", "..#", "###"}, 4},
    {'\'', {"#..", "...", "...", "...", "..."}, 2},
    {':', {"...", "#..", "...", "#..", "..."}, 3},
    {'.', {"...", "...", "...", "...", "#.."}, 2},
    {'-', {"...", "...", "###", "...", "..."}, 4},
    {'+', {"...", ".#.", "###", ".#.", "..."}, 4},
    {glyph::Degree, {"##.", "##.", "...", "...", "..."}, 4},
    {glyph::Minute, {"#..", "#..", "...", "...", "..."}, 2},
    {'(', {".#.", "#..", "#..", "#..", ".#."}, 3},
    {')', {"#..", ".#.", ".#.", ".#.", "#.."}, 3},
    {'%', {"#.#", "..#", ".#.", "#..", "#.#"}, 7},
    {glyph::Blank, {"...", "...", "...", "...", "..."}, 2},
    {glyph::None, {"...", "...", "...", "...", "..."}, 0},
}};

namespace {

constexpr std::string_view monthWords[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

const GlyphShape* findGlyph(char name) {
    // A linear search by exact character, so lower-case letters find nothing.
    for (const auto& shape : strokeFont)
        if (shape.name == name) return &shape;
    return nullptr;
}

std::string_view monthWord(int month) {
    // Guards the index below. For month 0 or 13 the empty result makes StrokePen::month draw
    // nothing and leave the pen alone.
    if (month < 1 || month > 12) return {};
    return monthWords[month - 1];
}

int StrokePen::x() const { return pixelOf(screen_.penX()); }
int StrokePen::y() const { return pixelOf(screen_.penY()); }

void StrokePen::moveTo(int x, int y) { screen_.movePen(x, y, 0); }

void StrokePen::skip(int n) { moveTo(x() + n, y()); }

void StrokePen::drawGlyph(char name) {
    const GlyphShape* shape = findGlyph(name);
    // Leaves before moveTo, which would clear the pixel under the pen even for an advance of 0. An
    // unknown character likewise takes no space.
    if (shape == nullptr || shape->advance == 0) return;   // the none glyph
    const int left = x(), bottom = y();
    // Row 0 lies 4 pixels above the pen and row 4 level with it: with the pen at y = 15 the glyph
    // covers rows 11 to 15.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            if (shape->rows[row][column] == '#')
                screen_.setPixel(left + column, bottom - 4 + row, colour_);
    // Counted from the saved corner, so the result does not depend on what setPixel does to the
    // pen.
    moveTo(left + shape->advance, bottom);
}

void StrokePen::text(std::string_view glyphs) {
    for (char name : glyphs) drawGlyph(name);
}

void StrokePen::write(int x, int y, std::string_view glyphs, int colour) {
    moveTo(x, y);
    setColour(colour);
    text(glyphs);
}

void StrokePen::digit(int value, const DigitTable& table) {
    // Keeps the table index in range; any other value draws nothing and leaves the pen in place.
    if (value < 0 || value > 9) return;
    drawGlyph(table[value]);
}

void StrokePen::twoDigits(int value) {
    // The remainder after the division keeps the tens to one digit: 7 gives 07 and 123 gives 23.
    digit(value / 10 % 10);
    digit(value % 10);
}

void StrokePen::month(int month) { text(monthWord(month)); }

void StrokePen::arrow() {
    const int left = x(), bottom = y();
    // With the pen at (100, 50) the shaft runs along row 48 from 101 to 106, and the head is a bar
    // in column 105 from row 47 to 49.
    screen_.line(left + 1, bottom - 2, left + 6, bottom - 2, colour_);
    screen_.line(left + 5, bottom - 3, left + 5, bottom - 1, colour_);
}

void StrokePen::pointer() {
    const int left = x(), bottom = y();
    screen_.setPixel(left - 5, bottom - 6, colour_);
    screen_.line(left - 5, bottom - 6, left + 1, bottom - 12, colour_);
    // Carries on from the upper end of the slanted line just drawn, so these calls must keep their
    // order.
    screen_.lineFromPen(left + 5, bottom - 12, colour_);
    screen_.line(left + 4, bottom - 13, left + 4, bottom - 11, colour_);
}

}  // namespace tellura::cgamap
