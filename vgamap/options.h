// The map options panel of key M: the single-key options and a note on
// relocating by mouse, laid over the lower left of the map until the next
// redraw.
#pragma once

#include "core/pc.h"

namespace tellura::vgamap {

void drawOptionsPanel(VgaScreen& vga, int labelColour);

}  // namespace tellura::vgamap
