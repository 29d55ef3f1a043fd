// The help pager shared by TLC35 (built in) and LEAFVIEW.
#pragma once

#include "core/pc.h"

namespace tellura {

// Shows the pages of the help file `fileName` (in the working directory)
// and returns when the user leaves with Escape. The caller restores its own
// screen afterwards.
void runHelpPager(Pc& pc, const char* fileName);

}  // namespace tellura
