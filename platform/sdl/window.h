// The programs in a desktop window: the emulated PC drawn into one
// resizable window, keyboard and mouse from it, the speaker as a tone.
#pragma once

#include "core/pc.h"

namespace tellura {

// Opens the window, runs `first` and every program it hands over to, and
// returns the process exit status.
int runInWindow(Program first);

}  // namespace tellura
