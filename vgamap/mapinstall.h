// Installing background map n: its four plane images come from the
// installation's files "MAPn.BLU", ".GRN", ".RED", ".INT" in the current
// directory and are held in memory for every redraw, so no copy of them is
// left on disk.
#pragma once

#include <string>

#include "vgamap/state.h"

namespace tellura::vgamap {

std::string mapPlaneFileName(int map, int plane);

// Reads the planes of map 1..3 and sets the label colour; another number
// installs nothing. Stops with FatalStop when a plane file is missing.
void installMap(Tlv35& app, int map);

// A plane image read as the program reads them: the header's length of bytes
// at the start of the plane, the rest of the plane left as it was.
void readPlaneImage(const std::string& fileName, VgaScreen::Plane& plane);

}  // namespace tellura::vgamap
