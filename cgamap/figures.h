// The Sun and the Moon as drawn on the CGA map and its bottom strip.
#pragma once

#include <array>
#include <string_view>

#include "core/pc.h"

namespace tellura::cgamap {

// A filled radius-2 circle with eight rays' tips, colour 3, centred on (x, y).
void sunFigure(CgaScreen& screen, float x, float y);

// The Moon's phase shape for its age in days: rows y - 2 to y + 3, columns
// x - 3 to x + 3, colour 3.
using MoonShape = std::array<std::string_view, 6>;
const MoonShape& moonShapeForAge(float ageDays);
void moonPhaseGlyph(CgaScreen& screen, float x, float y, float ageDays);

}  // namespace tellura::cgamap
