// What `tellura map` reads before it draws: the observer and the places
// (read, never written, as TLV35 reads them), and the two maps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "daynight/daynight.h"

namespace tellura::map {

// The folder the settings come from: --dir, else the per-user directory
// when it holds TLV35.DAT, else the installed data (the settings a first
// start of TLV35 would copy). false with a message.
bool settingsFolder(const std::string& dir, std::filesystem::path& out, std::string& error);

// The observer and the highlighted places of TLV35.DAT and HLITEV35.DAT in
// `folder`. false with the message the faithful programs would stop with.
bool readObserverAndPlaces(const std::filesystem::path& folder, daynight::Observer& observer,
                           std::vector<daynight::Place>& places, std::string& error);

// From the records as the files hold them (west-positive longitudes, zone
// numbers counted westward, comments in the PC's character set).
daynight::Observer observerOf(const PresentSettings& settings);
std::vector<daynight::Place> placesOf(const HighlightedLocations& places);

// The folder holding the day and night maps: `preferred` when it has them,
// else the installed data.
std::filesystem::path textureFolder(const std::filesystem::path& preferred);

}  // namespace tellura::map
