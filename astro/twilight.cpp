#include "astro/twilight.h"

#include <cmath>

#include "astro/timebase.h"

namespace tellura::astro {

float twilightAltitudeSine(Twilight kind) {
    switch (kind) {
    case Twilight::Civil: return -0.10452846f;
    case Twilight::Nautical: return -0.20791169f;
    case Twilight::Astronomical: return -0.30901699f;
    }
    return -0.10452846f;
}

// The rise-set hour angle with the altitude's sine in place of sunrise's
// -0.0143, in the same single widths.
RiseSetHourAngle twilightHourAngle(const DaySun& day, float latitudeRadians, Twilight kind) {
    RiseSetHourAngle r;
    r.cosine = (twilightAltitudeSine(kind) - std::sin(latitudeRadians) * std::sin(day.declination)) /
               (std::cos(day.declination) * std::cos(latitudeRadians));
    if (std::fabs(r.cosine) <= 1.0f)
        r.hourAngle = fullCircleAngle(std::sqrt(1.0f - r.cosine * r.cosine), r.cosine);
    return r;
}

}  // namespace tellura::astro
