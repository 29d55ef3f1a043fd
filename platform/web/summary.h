// The live map in words, for the page's text mirror (a screen reader reads
// it): plain C++ so that it is tested natively.
#pragma once

#include <string>

#include "core/pc.h"
#include "core/settings.h"

namespace tellura::web {

// Four lines from the settings in the current folder and the clock, with
// the numbers the map's panel shows: the date, the local and Greenwich
// times, the Sun's rise and set, the Moon. Only the second line changes
// from one minute to the next. Empty when the settings cannot be read.
std::string liveMapSummary(Edition edition, SystemClock& clock);

}  // namespace tellura::web
