// The computer's own time zone, as the C library has it (TZ, then
// /etc/localtime): its name, its offset at an instant and its standard zone
// in the programs' convention.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/pc.h"

namespace tellura::emu {

// Universal seconds since 1970 now, with fraction.
double universalNow();

// Seconds the computer's local time runs ahead of universal time at an
// instant (universal seconds since 1970).
long computerSecondsAhead(double universalSeconds);

// The standard zone is the smaller of the offsets of 1 January and 1 July
// of the instant's year, so that a zone whose winter time counts as its
// summer (Ireland) still has its winter time as standard. None for offsets
// beyond 12 hours either way, which the settings cannot hold.
std::optional<ComputerZone> computerZoneAt(double universalSeconds);

// The zone's name ("Europe/Berlin"): TZ without a leading colon, or the part
// of its path after zoneinfo/; else where /etc/localtime leads, or
// /etc/timezone. Empty when unknown.
std::string computerZoneName();
// The name a TZ value or zone file path stands for ("" when none).
std::string zoneNameOf(std::string_view value);

}  // namespace tellura::emu
