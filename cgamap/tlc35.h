// TLC35, the CGA edition: the program's entry.
#pragma once

#include "core/pc.h"

namespace tellura {

// Runs from its start-up with fresh state and returns the program to start
// in its place (Program::None to end).
Program runTlc35(Pc& pc);
// The same for a picture of the live map: nothing is saved.
Program runTlc35LiveMap(Pc& pc);

}  // namespace tellura
