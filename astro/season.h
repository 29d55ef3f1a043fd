// Seasons: the current season of the observer's hemisphere and the days to
// the next equinox or solstice.
#pragma once

#include <string>

#include "core/settings.h"

namespace tellura::astro {

struct SeasonInfo {
    std::string seasonName;      // "Spring", "Summer", "Autumn" or "Winter"
    float daysToNextSeason = 0;  // days from the almanac instant, >= 0
    std::string seasonText;      // e.g. "days until beginning of Summer (summer solstice)"
};

// Instants (Universal-Time Julian dates) of the five events of a year, in
// order: March equinox, June solstice, September equinox, December solstice
// of `year`, and the March equinox of year + 1.
struct SeasonEvents {
    double instants[5] = {};
    int sunEvaluations[5] = {};   // Sun positions each refinement took, at most ten
};

// The five refined events of `year`.
SeasonEvents seasonEvents(float year);

// Season for the almanac instant (UT) in the year of `shown`, of the
// hemisphere of `latitude` (degrees, north positive; 0 counts as north).
SeasonInfo computeSeason(float latitude, const ShownDateTime& shown, double almanacJulianDate);

}  // namespace tellura::astro
