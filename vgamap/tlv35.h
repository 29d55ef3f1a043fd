// TLV35, the VGA edition: the program's entry.
#pragma once

#include "core/pc.h"

namespace tellura {

// Runs from its start-up with fresh state and returns the program to start
// in its place (Program::None to end).
Program runTlv35(Pc& pc);

}  // namespace tellura
