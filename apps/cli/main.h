// What every program's main does: reads the command line, settles the
// working directory, then runs the program in a window or takes a picture.
#pragma once

#include <functional>

#include "core/pc.h"

namespace tellura::cli {

// Runs a whole program in a window: the platform's runInWindow.
using WindowRunner = std::function<int(const std::function<int(Pc&)>&)>;

// Returns the process exit status (see Status).
int runProgram(Program program, int argc, char** argv, const WindowRunner& window);

}  // namespace tellura::cli
