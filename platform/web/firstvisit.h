// The browser's first visit: the settings files just seeded from the
// installation start from the browser's time zone and its place.
#pragma once

#include <string>

namespace tellura::web {

// The browser's zone name (Intl's resolved time zone), "" when it has none.
std::string browserZoneName();

// After the working folder has been seeded: the settings files that were
// copied in start from the browser's zone; when they cannot, the console
// says which settings were kept.
void seedFirstVisit();

}  // namespace tellura::web
