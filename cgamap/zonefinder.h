// The CGA time-zone finder: draws the built-in outline of one zone after
// another, floods its area, and stops at the first zone whose area covers
// the observer.
#pragma once

#include "screens/session.h"

namespace tellura::cgamap {

// Sets session.settings.timeZone: the zone found, or 12 (the last zone
// tried) when the position lies in no zone's area. After a find the screen
// is back in 80-column text; after none it is left in graphics.
void findTimeZone(Session& session);

// The zone of a position by the same drawings, on the given screen; the
// zone, or -1 when none covers it.
int zoneOfPosition(CgaScreen& screen, TextConsole& console, float latitude, float longitude);

}  // namespace tellura::cgamap
