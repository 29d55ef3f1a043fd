// A picture of the live map without a window: the program runs on a PC in
// memory until it first waits for a key, and that screen is the picture.
#pragma once

#include <string>

#include "apps/cli/commandline.h"

namespace tellura::cli {

// Runs `program` (TLV35 or TLC35) in the current directory and writes its
// live map to `file`, each pixel `scale` x `scale`. Returns the exit status;
// messages go to standard error, prefixed with the command's name.
int takeSnapshot(Program program, const CommandLine& line, const std::string& file);

}  // namespace tellura::cli
