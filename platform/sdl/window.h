// The programs in a desktop window: the emulated PC drawn into one
// resizable window, keyboard and mouse from it, the speaker as a tone.
#pragma once

#include <functional>

#include "core/pc.h"

namespace tellura {

// Opens the window, runs `run` on the PC it shows and returns what `run`
// returns: the process exit status.
int runInWindow(const std::function<int(Pc&)>& run);

}  // namespace tellura
