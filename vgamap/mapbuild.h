// The map screen build (new astronomy and shading, then everything else)
// and the redraw (the same from the map planes on), step by step.
#pragma once

#include <optional>

#include "vgamap/state.h"

namespace tellura::vgamap {

// Both return the menu to resume when the settings ask for one (the map is
// then composed but never shown), else nothing: the map is showing.
std::optional<MapExit> buildMapScreen(Tlv35& app);
std::optional<MapExit> redrawMapScreen(Tlv35& app);

// Seconds field of a clock reading (0..59).
int clockSecondsOf(const astro::Moment& moment);

}  // namespace tellura::vgamap
