#include "core/degrees.h"

#include <cmath>

namespace tellura {

DegreesMinutes splitDegrees(float value) {
    DegreesMinutes shown;
    shown.degrees = std::trunc(value);
    shown.minutes = std::floor(std::fabs(value - shown.degrees) * 60 + 0.5f);
    // A value within half a minute below a whole degree carries into it.
    if (shown.minutes >= 60) {
        shown.minutes = 0;
        shown.degrees += value < 0 ? -1.0f : 1.0f;
    }
    if (shown.degrees == 0) shown.degrees = 0;   // no "-0"
    return shown;
}

float decimalDegrees(const DegreesMinutes& angle) {
    return std::signbit(angle.degrees) ? angle.degrees - angle.minutes / 60 : angle.degrees + angle.minutes / 60;
}

}  // namespace tellura
