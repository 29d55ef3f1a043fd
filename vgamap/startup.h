// TLV35 from program start to the map or a menu, its steps for the program
// loop (the live map, the resume after a companion), and the quit path.
#pragma once

#include "core/pc.h"
#include "vgamap/state.h"

namespace tellura::vgamap {

// The map install and the shading keep their planes in memory: this
// edition writes no temporary files, so its quit deletes none (a file
// named like "TEMPMAP.TXT" is the user's).

// Start-up: the settings files, the installation check, the first sky,
// mouse detection, the clock and the map install.
void startUp(Tlv35& app);
// The quit steps after the user's Q (waitForKey) or a closed window.
void quit(Tlv35& app, bool waitForKey);

}  // namespace tellura::vgamap
