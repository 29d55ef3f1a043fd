// The name of the city under the mouse cursor, from the fixed city table.
#pragma once

#include <string>
#include <string_view>

#include "core/pc.h"

namespace tellura::vgamap {

// The first table entry whose windows hold (column, row), padded to 19
// characters; 19 blanks when there is none. column is in the wrapped
// system 64..639 of the mouse readout.
std::string cityNameAt(int column, int row);

// Writes a name field at row 4, column 62, top right of the map.
void writeCityName(VgaScreen& vga, std::string_view field, int colour);

}  // namespace tellura::vgamap
