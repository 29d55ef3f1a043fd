// An angle in whole degrees and minutes: as the user enters it, as the
// settings file keeps it, and as the screens show it.
#pragma once

namespace tellura {

struct DegreesMinutes {
    float degrees = 0;   // whole degrees carrying the hemisphere's sign (an entered -0 included)
    float minutes = 0;   // never negative
};

// A decimal angle split for showing: minutes rounded to the nearest, 60
// carried into the degrees, which are truncated towards 0 and never a
// negative zero (an angle within a degree of 0 shows 0 whichever its side).
DegreesMinutes splitDegrees(float value);

// Decimal degrees: the sign of the degrees gives the hemisphere, so "-0"
// (typed for a place within a degree south of the equator or east of
// Greenwich) counts as negative too; otherwise such a place could not be
// entered at all.
float decimalDegrees(const DegreesMinutes& angle);

}  // namespace tellura
