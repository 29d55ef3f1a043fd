// The mouse on the live map: set-up, the latitude/longitude/city readout
// under the cursor, and moving the observer there with both buttons.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vgamap/state.h"

namespace tellura::vgamap {

// Cursor: the hot-spot pixel plus a small left-pointing arrow to its right,
// so the pointed-at map pixel stays uncovered.
inline constexpr int CursorHotX = 0, CursorHotY = 2;
extern const std::array<std::uint16_t, 32> cursorMasks;

// Longitude (degrees west) under screen column x of the shifted map.
float longitudeUnderCursor(int x, int split);

// "MSLOOKUP.DAT": the latitude of each map row 47..445.
const std::vector<float>& latitudeTable(Tlv35& app);
float latitudeOfRow(Tlv35& app, int row);

void setUpMouse(Tlv35& app);
void showMouseReadout(Tlv35& app);
// When both buttons are down: the dialog, and on Y the new position, its
// zone and the save. True when the map is to be built again.
bool offerRelocation(Tlv35& app);

}  // namespace tellura::vgamap
