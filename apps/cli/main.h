// What every program's main does: reads the command line, settles the
// working directory, then runs the program in a window or takes a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/pc.h"

namespace tellura::cli {

// What the window is told by the command line.
struct WindowSetup {
    std::string name;          // the command's name, for its messages
    std::string pictureDir;    // absolute: where F12 puts pictures
    bool fill = false;         // --scale-mode fill
};

// Names the program the window shows, for its title.
using ShowProgram = std::function<void(const std::string&)>;

// Runs a whole program in a window: the platform's runInWindow, given
// the setup and the program to run.
using WindowRunner =
    std::function<int(const WindowSetup&, const std::function<int(Pc&, const ShowProgram&)>&)>;

// Returns the process exit status (see Status).
int runProgram(Program program, int argc, char** argv, const WindowRunner& window);

}  // namespace tellura::cli
