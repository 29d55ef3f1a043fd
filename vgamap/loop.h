// The live map's polling loop: the panel clock once a second, the timed
// redraws and rebuilds, the blinking observer marker and every map key.
#pragma once

#include "vgamap/state.h"

namespace tellura::vgamap {

// Which seconds of the clock redo the map: the whole build at minute 0,
// second 1; a redraw at second 1 of minutes ending in 0 or 5 and at second
// 30 of minutes ending in 2 or 7.
enum class TimedWork { None, Redraw, Build };
TimedWork timedWorkAt(int minute, int second);

// The once-a-second part: reads the clock and redraws the minute-and-second
// fields; returns the reading.
astro::Moment refreshPanelClock(Tlv35& app);

// Builds the map and runs it until the user leaves it: for the Main menu
// (redraw only) or TINTCARD.
Go runMapScreen(Tlv35& app);

}  // namespace tellura::vgamap
