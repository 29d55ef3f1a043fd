// The time-zone finder (each zone's outline from "V35TZDET.DAT" drawn,
// filled and tested at the observer's pixel) and the zone map shown from
// the zone entry screen.
#pragma once

#include <vector>

#include "screens/mapshared.h"
#include "vgamap/state.h"

namespace tellura::vgamap {

using screens::ZoneCount;

// "V35TZDET.DAT" split into its zones, as many of the 24 as it holds.
std::vector<OutlineSet> readZoneOutlines();

// Draws the trials on `vga` and sets settings.timeZone. Returns true when a
// zone holds the observer (the screen is then in 80 x 25 text mode); false
// leaves zone 12 and the graphics screen. Stops with FatalStop when the
// search reaches a zone that `zones` lacks.
bool findTimeZone(Pc& pc, PresentSettings& settings, const std::vector<OutlineSet>& zones);

// Session hooks.
void findZone(Session& session);
void showZoneMap(Tlv35& app);

// "V35TZDR.DAT": the zone boundaries drawn on the maps.
const OutlineSet& zoneBoundaryLines(Tlv35& app);

}  // namespace tellura::vgamap
