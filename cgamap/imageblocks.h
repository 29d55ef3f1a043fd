// The six screen-sized image blocks TLC35 keeps for its whole run. The map
// screen refills them at each build; the zone map borrows two of them.
#pragma once

#include "core/pc.h"

namespace tellura::cgamap {

struct ImageBlocks {
    ImageBlock mapImage;          // the screen as loaded from "MAPC35.DAT"
    ImageBlock terminatorImage;   // the terminator line alone on black
    ImageBlock bodyImage;         // left piece for the shift, then the shifted map body
    ImageBlock columnImage;       // right piece for the shift, then the last map column
    ImageBlock panelImage;        // panel labels and values on black
    ImageBlock figuresImage;      // the Sun and Moon figures on black
};

// Puts "MAPC35.DAT" into the screen memory at the place its header names.
// Stops the program (FatalStop) when the file is missing or malformed.
void loadWorldMap(CgaScreen& screen);

inline constexpr const char* worldMapFile = "MAPC35.DAT";

}  // namespace tellura::cgamap
