// Cutting the map at the split column and putting the two parts back so that
// the 180 meridian stands at the shift column, combined with the shading.
#pragma once

#include "core/pc.h"
#include "vgamap/geometry.h"
#include "vgamap/shading.h"

namespace tellura::vgamap {

// The screen holds the unshifted map (with whatever travels with it); on
// return it holds the shading image ORed with the shifted map.
void shiftAndCombine(VgaScreen& vga, const ScreenImage& shading, const MapShift& shift);

}  // namespace tellura::vgamap
