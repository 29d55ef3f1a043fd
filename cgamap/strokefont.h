// The 3 x 5-pixel stroke font of the CGA screens. A glyph is drawn with its
// bottom-left pixel at the graphics pen; afterwards the pen moves right by
// the glyph's advance and the pixel it lands on is set to colour 0, which on
// the black panel leaves no trace.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/pc.h"

namespace tellura::cgamap {

// Glyphs are named by characters: A-Z (no Q), 0-9, ' : . - + ( ) % and the
// blank (a 2-pixel gap), plus these three.
namespace glyph {
inline constexpr char None = '\0';     // nothing at all: no advance, no pixel cleared
inline constexpr char Degree = '\x01';
inline constexpr char Minute = '\x02';
inline constexpr char Blank = ' ';
}  // namespace glyph

// One glyph's pixels, rows top to bottom, '#' set and '.' untouched.
struct GlyphShape {
    char name;
    std::array<std::string_view, 5> rows;
    int advance;
};
// Every glyph of the font: 25 letters (no Q), 10 digits, 10 signs, the
// blank and the none glyph.
inline constexpr std::size_t strokeFontSize = 47;
extern const std::array<GlyphShape, strokeFontSize> strokeFont;

// The shape of a glyph, or nullptr for a character the font lacks.
const GlyphShape* findGlyph(char name);

// A digit's glyph by the digit value: the ordinary table, and the tables
// whose 0 is the 2-pixel blank or nothing at all.
using DigitTable = std::array<char, 10>;
inline constexpr DigitTable ordinaryDigits{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
inline constexpr DigitTable blankZeroDigits{' ', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
inline constexpr DigitTable noneZeroDigits{glyph::None, '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// "JAN" ... "DEC" for months 1..12, all upper case.
std::string_view monthWord(int month);

// Writes stroke-font text through the screen's graphics pen in the current
// glyph colour.
class StrokePen {
public:
    explicit StrokePen(CgaScreen& screen) : screen_(screen) {}

    void setColour(int colour) { colour_ = colour; }

    // Pen to a point; that pixel is set to colour 0.
    void moveTo(int x, int y);
    // Pen n pixels right, clearing the pixel it lands on.
    void skip(int n);

    void drawGlyph(char name);
    void text(std::string_view glyphs);
    // moveTo, setColour, text.
    void write(int x, int y, std::string_view glyphs, int colour);

    void digit(int value, const DigitTable& table = ordinaryDigits);
    // A field in always two digits (leading zero drawn).
    void twoDigits(int value);
    void month(int month);

    // Marks without an advance; the pen stays where they end.
    void arrow();     // right-pointing, at the height of the middle row
    void pointer();   // a lead rising to the line above, ending in an arrowhead

    int x() const;
    int y() const;
    CgaScreen& screen() const { return screen_; }

private:
    CgaScreen& screen_;
    int colour_ = 3;
};

}  // namespace tellura::cgamap
