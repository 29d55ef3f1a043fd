// The observer most tests use: Cleveland, Ohio, as the shipped settings
// file has it (zone 5, 41 deg 30 min north, 81 deg 42 min west, standard
// time, following the system clock), or on daylight-saving time as the
// astronomy's reference cases have it. The map options keep the record's
// defaults; tests of them set their own.
#pragma once

#include "core/settings.h"

namespace tellura::testing {

enum class Saving { Standard, Daylight };

inline PresentSettings cleveland(Saving saving = Saving::Standard) {
    PresentSettings s;
    s.timeZone = 5;
    s.latitude = 41.5f;
    s.longitude = 81.7f;
    s.latDegrees = 41;
    s.latMinutes = 30;
    s.lonDegrees = 81;
    s.lonMinutes = 42;
    s.daylightSaving = saving == Saving::Daylight ? 1.0f : 0.0f;
    return s;
}

}  // namespace tellura::testing
