// The small Sun and Moon figures, drawn at their points beneath them on the
// map and as icons under the panel's SUN and MOON words.
#pragma once

#include "core/pc.h"

namespace tellura::vgamap {

inline constexpr int FigureColour = 8;

// A filled disc with eight rays, centred at (x, y).
void drawSunFigure(VgaScreen& vga, int x, int y);

// About 9 x 8 pixels, lit as the Moon is at ageDays (0..29.53).
void drawMoonFigure(VgaScreen& vga, int x, int y, float ageDays);

}  // namespace tellura::vgamap
