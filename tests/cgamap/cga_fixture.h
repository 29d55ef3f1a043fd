// Small helpers for the CGA map tests: a headless PC in the 320 x 200 mode,
// reading glyphs back off the screen, and a scratch directory holding the
// files TLC35 reads.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "cgamap/strokefont.h"
#include "core/pc.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura::cgamap::testing {

// The pixels of a rectangle as text, one line a row: '.' for colour 0,
// else the colour's digit.
inline std::string pixelsOf(const CgaScreen& screen, int x1, int y1, int x2, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int c = screen.pixel(x, y);
            out += c == 0 ? '.' : static_cast<char>('0' + c);
        }
        out += '\n';
    }
    return out;
}

inline int countColour(const CgaScreen& screen, int colour, int x1 = 0, int y1 = 0,
                       int x2 = CgaScreen::Width - 1, int y2 = CgaScreen::Height - 1) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += screen.pixel(x, y) == colour;
    return n;
}

// Checks that the glyphs of `text` stand on the screen from pen (x, y) on,
// each in `colour` where its shape is set and untouched ('.' = colour 0 on
// a black screen) elsewhere in its cell (3 x 5, or as wide as the advance
// when that is narrower, since the next glyph starts there). "{n}" in `text` is a pen move
// of n pixels with nothing drawn. Returns the pen after.
inline int expectGlyphs(const CgaScreen& screen, int x, int y, std::string_view text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            int n = 0;
            while (++i < text.size() && text[i] != '}') n = 10 * n + (text[i] - '0');
            x += n;
            continue;
        }
        const GlyphShape* shape = findGlyph(text[i]);
        if (shape == nullptr) {
            ADD_FAILURE() << "no glyph for character code " << int(text[i]);
            return x;
        }
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < std::min(3, shape->advance); ++column) {
                const bool set = shape->rows[row][column] == '#';
                EXPECT_EQ(screen.pixel(x + column, y - 4 + row), set ? colour : 0)
                    << "glyph '" << text[i] << "' (#" << i << " of \"" << text << "\") at pen "
                    << x << "," << y << " row " << row << " column " << column;
            }
        x += shape->advance;
    }
    return x;
}

// A fresh headless PC in the CGA mode.
struct CgaPc {
    HeadlessPc headless;
    Pc& pc = headless.pc();
    CgaScreen& cga = pc.cga;
    CgaPc() { pc.console.setMode(DisplayMode::Cga320); }
};

// A scratch current directory for one test, left again afterwards.
class ScratchDirectory : public ::tellura::testing::ScratchDir {
public:
    ScratchDirectory() : ScratchDir(Enter) {}
    void copyData(const std::string& name) const;   // from the installation data
};

// A world-map picture in the CGA memory layout: `colourAt(x, y)` per pixel.
void writeMapFile(const std::string& name, const std::function<int(int, int)>& colourAt);

}  // namespace tellura::cgamap::testing
