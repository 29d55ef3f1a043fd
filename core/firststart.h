// A first start's settings: when a settings file has just been made from
// the installation's copy, it starts from the computer's time zone (its
// zone, whether daylight saving is in force, and the zone's principal place
// from TZPLACES.DAT) instead of the shipped place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pc.h"
#include "core/settings.h"

namespace tellura {

// A place as the position entry holds it: the hemisphere on the degrees
// (-0 for less than a degree south or east), minutes 0..59.
struct ZonePlace {
    float latDegrees = 0, latMinutes = 0;
    float lonDegrees = 0, lonMinutes = 0;   // west positive
};

inline constexpr const char* zonePlacesFileName = "TZPLACES.DAT";

// The place of a zone name in the text of TZPLACES.DAT (lines
// "name,lat degrees,minutes,lon degrees,minutes"; # starts a comment line).
std::optional<ZonePlace> findZonePlace(std::string_view table, std::string_view zoneName);

// The settings' zone, daylight flag and position from the computer's zone;
// everything else stays.
void startFromComputerZone(PresentSettings& settings, const ComputerZone& zone, const ZonePlace& place);

// For each edition whose settings file was just made in the working
// directory: its settings start from the computer's zone (`zoneName` and
// `zone`, none when unknown) and are saved. When the zone is unknown or has
// no place in TZPLACES.DAT the files stay as shipped and the result says
// so, in one line naming the settings kept; else it is empty.
std::string seedFreshSettings(const std::vector<Edition>& editions, const std::string& zoneName,
                              const std::optional<ComputerZone>& zone);

}  // namespace tellura
