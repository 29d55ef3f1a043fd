// TINTCARD, the elevation map's colour key: the program's entry.
#pragma once

#include "core/pc.h"

namespace tellura {

// Runs from its start-up with fresh state and returns the program to start
// in its place (Program::None to end).
Program runTintcard(Pc& pc);

}  // namespace tellura
