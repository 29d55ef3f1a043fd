// The PC's character generator: CP437 glyphs, one byte a row, leftmost
// pixel in the high bit. Generated at build time from console fonts.
#pragma once

#include <cstdint>

namespace tellura::emu {

extern const std::uint8_t font8x16[256][16];
extern const std::uint8_t font8x8[256][8];

}  // namespace tellura::emu
