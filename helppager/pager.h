// The help pager shared by TLC35 (built in) and LEAFVIEW.
#pragma once

#include <string>

#include "core/pc.h"

namespace tellura {

// How a help file is paged: its page count and the page header's picture
// and closing text ("HELP - page", the number, then `ofText`).
struct HelpLayout {
    int pages = 1;
    std::string headerPicture;
    std::string ofText;
};

// "HELPV35.DAT": 10 pages; "HELPC35.DAT": 7 pages. Any other file: as many
// pages as it holds.
HelpLayout helpLayoutFor(const char* fileName);

// Shows the pages of the help file `fileName` (in the working directory)
// and returns when the user leaves with Escape. The caller restores its own
// screen afterwards. A missing help file is reported on the screen and the
// pager returns after a key; records missing at the end show as blank rows.
void runHelpPager(Pc& pc, const char* fileName);
void runHelpPager(Pc& pc, const char* fileName, const HelpLayout& layout);

}  // namespace tellura
