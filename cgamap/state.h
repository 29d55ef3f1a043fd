// What TLC35 keeps for its whole run besides the shared session: the image
// blocks its map is composed from. TLV35's record has the same shape; the
// map screen keeps its own MapState.
#pragma once

#include "astro/engine.h"
#include "cgamap/imageblocks.h"
#include "core/pc.h"
#include "screens/session.h"

namespace tellura::cgamap {

struct Tlc35 {
    explicit Tlc35(Pc& pc);

    Pc& pc;
    astro::Engine engine;
    Session session;

    ImageBlocks blocks;   // the map layers, kept between visits to the map

    PresentSettings& settings() { return session.settings; }
};

}  // namespace tellura::cgamap
