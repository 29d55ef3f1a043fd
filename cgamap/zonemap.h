// The CGA zone map: the world map turned so that the Atlantic lies at the
// edges, with the 24 zone numbers along the top, shown until a key arrives.
#pragma once

#include "cgamap/imageblocks.h"
#include "screens/session.h"

namespace tellura::cgamap {

// Draws the zone map, using bodyImage and columnImage for the two pieces.
void drawZoneMap(CgaScreen& screen, TextConsole& console, ImageBlocks& blocks);

// Draws it, waits for any key, and returns in 80-column text.
void showZoneMap(Session& session, ImageBlocks& blocks);

}  // namespace tellura::cgamap
