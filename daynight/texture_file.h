// Reading the day and night maps from their files (JPEG through
// libjpeg-turbo). Kept apart from the picture itself, which touches no file.
#pragma once

#include <stdexcept>
#include <string>

#include "daynight/daynight.h"

namespace tellura::daynight {

// A texture that cannot be read: missing, unreadable, not a JPEG, damaged,
// or not an equirectangular map (twice as wide as high). what() is one line
// naming the file.
class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG into RGB. With atLeastWidth above 0 the decoder may scale
// by 1/2, 1/4 or 1/8 while the result stays at least that wide (much faster
// for small pictures); 0 decodes at full size.
Texture readTexture(const std::string& path, int atLeastWidth = 0);

// The texture width a picture of that size and projection needs to keep all
// its detail (for readTexture's atLeastWidth).
int textureWidthFor(Size size);

// The file names of the two maps in the data directory.
inline constexpr const char* dayTextureFile = "earth-day.jpg";
inline constexpr const char* nightTextureFile = "earth-night.jpg";

}  // namespace tellura::daynight
