// The help pager shared by TLC35 (built in) and LEAFVIEW.
#pragma once

#include "core/pc.h"

namespace tellura {

// Shows the pages of a help file in the working directory: "HELPV35.DAT"
// (LEAFVIEW, 10 pages) or "HELPC35.DAT" (TLC35, 7 pages; any other name is
// paged as the first). Returns when the user leaves with Escape; the caller
// restores its own screen afterwards. A missing help file is reported on the
// screen and the pager returns after a key; records missing at the end show
// as blank rows.
void runHelpPager(Pc& pc, const char* fileName);

}  // namespace tellura
