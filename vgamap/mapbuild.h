// The map screen build (new astronomy and shading, then everything else)
// and the redraw (the same from the map planes on), step by step.
#pragma once


#include "vgamap/state.h"

namespace tellura::vgamap {

// The build: a new sky and shading, then as the redraw.
void buildMapScreen(Tlv35& app);
// The redraw: the map composed from the map planes and the shading, then
// the overlays, the panel and the map's palette.
void redrawMapScreen(Tlv35& app);

// Back from a companion: when the settings name a menu to return to, the
// map is built as far as it is composed, unseen under a black palette, and
// that menu is where to go; else the live map.
Go resumeFromCompanion(Tlv35& app);

// Seconds field of a clock reading (0..59).
int clockSecondsOf(const astro::Moment& moment);

}  // namespace tellura::vgamap
