// tellura map --window: the live map in a window that sleeps between
// changes.
#pragma once

#include <cstdint>
#include <filesystem>

#include "apps/tellura/map_options.h"
#include "apps/tellura/map_picture.h"

namespace tellura::map {

// Seconds after a render at which the picture has changed by half a pixel:
// the Sun's sub-point moves 15 degrees an hour, and a pixel spans 360 /
// width degrees of the flat map, or (near the middle) 180 / pi / radius of
// the globe. Never above 60 s, so the minute of the time labels is kept.
double secondsPerHalfPixel(const daynight::Projection& projection);

// `folder` holds the settings; F12 saves its pictures in `pictures`.
int runMapWindow(const MapRequest& request, const std::filesystem::path& folder, const std::filesystem::path& pictures,
                 MapPicture& picture);

}  // namespace tellura::map
