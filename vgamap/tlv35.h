// TLV35, the VGA edition: the program's entry.
#pragma once

#include "core/pc.h"

namespace tellura {

// Runs from its start-up with fresh state and returns the program to start
// in its place (Program::None to end).
Program runTlv35(Pc& pc);

// The window closed while `running` ran. When that is one of the companions
// TLV35 hands over to (TINTCARD, LEAFVIEW), TLV35's quit is done without its
// screens, so the next start opens the live map (no return target) and no
// temporary plane files stay behind; else nothing.
void closedDuringTlv35Companion(Program running);

// The live map alone, for a picture of it: the start-up, then the map as
// the program first shows it, with map 1..3 in place of the settings' own
// (0 keeps theirs) and no menu resumed. It polls like the live map until the
// platform ends it with WindowClosed, and saves nothing.
void runTlv35LiveMap(Pc& pc, int map);

}  // namespace tellura
