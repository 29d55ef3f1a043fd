// The name of the city under the mouse cursor, from the fixed city table.
#pragma once

#include <string>

#include "core/pc.h"

namespace tellura::vgamap {

// The first table entry whose windows hold (column, row), padded to 19
// characters; 19 blanks when there is none. column is in the wrapped
// system 64..639 of the mouse readout.
std::string cityNameAt(int column, int row);

// Writes that field at row 4, column 62.
void showCityName(VgaScreen& vga, int column, int row, int colour);

}  // namespace tellura::vgamap
