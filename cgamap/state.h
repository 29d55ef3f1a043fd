// What TLC35 keeps for its whole run besides the shared session: the image
// blocks its map is composed from and the map screen's state. TLV35's record
// has the same shape.
#pragma once

#include <string>

#include "astro/engine.h"
#include "cgamap/imageblocks.h"
#include "core/pc.h"
#include "screens/session.h"

namespace tellura::cgamap {

// The map screen of the last build or redraw, kept between visits.
struct MapState {
    float greenwichHours = 0;
    float observerColumn = 0;
    int observerRow = 0;
    int secondsParity = 0;
    std::string moonTrend = "WAX";   // "WAX" or "WAN", set by the figures step
};

struct Tlc35 {
    explicit Tlc35(Pc& pc);

    Pc& pc;
    Session session;

    ImageBlocks blocks;   // the map layers, kept between visits to the map
    MapState map;         // the map screen of the last build or redraw

    PresentSettings& settings() { return session.settings; }
};

}  // namespace tellura::cgamap
