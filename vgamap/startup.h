// TLV35 from program start to the map or a menu, its dispatcher over the
// map screen and the text screens, the hand-overs and the quit path.
#pragma once

#include <string_view>

#include "core/pc.h"
#include "vgamap/state.h"

namespace tellura::vgamap {

// The temporary plane files of the map install and the shading: "TEMPMAP.*",
// "VVTERM.*" and "TEMP.DUM". This edition keeps those planes in memory and
// writes none of them; the quit path still removes every file of these
// names, so none outlives the program.
bool isTemporaryFile(std::string_view name);

// Start-up: the settings files, the installation check, the first sky,
// mouse detection, the clock and the map install.
void startUp(Tlv35& app);
// The quit steps after the user's Q (waitForKey) or a closed window.
void quit(Tlv35& app, bool waitForKey);
void removeTemporaryFiles();

}  // namespace tellura::vgamap
