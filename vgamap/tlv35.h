// TLV35, the VGA edition: the program's entry.
#pragma once

#include "core/pc.h"

namespace tellura {

// Runs from its start-up with fresh state and returns the program to start
// in its place (Program::None to end).
Program runTlv35(Pc& pc);

// The window closed while TINTCARD or LEAFVIEW showed: TLV35's quit without
// its screens, so the next start opens the live map (return target "NONE")
// and no temporary plane files stay behind.
void quitTlv35AfterCompanion();

}  // namespace tellura
