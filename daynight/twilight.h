// How far a place is in day or night, from the Sun's true altitude there:
// the weight of the day map in the picture (the night map, with the city
// lights, takes the rest).
#pragma once

#include <array>
#include <cstdint>

namespace tellura::daynight {

// Half-way at -0.833 degrees (the almanac's sunrise and sunset), full day
// from 3 degrees up, then down through civil (-6), nautical (-12) and
// astronomical (-18) twilight to full night; smooth (a monotone cubic
// through those points, level at both ends). Degrees in, 0..1 out.
double dayWeight(double altitudeDegrees);

// dayWeight tabulated against the sine of the altitude, in 15-bit steps, for
// the pixel loops: below lowSine the weight is 0, at or above highSine 1.
struct TwilightTable {
    static constexpr int entries = 16384;
    static constexpr int one = 1 << 15;
    float lowSine = 0, highSine = 0;
    float scale = 0;   // entries per unit of sine
    std::array<std::uint16_t, entries + 1> weight{};

    int weightAt(float sine) const {
        if (sine <= lowSine) return 0;
        if (sine >= highSine) return one;
        return weight[static_cast<int>((sine - lowSine) * scale)];
    }
};
const TwilightTable& twilightTable();

}  // namespace tellura::daynight
