// What the picture's tests share: maps of one colour or of coordinates, a
// picture's pixel, and the Sun by a method independent of the engine's.
#pragma once

#include <cmath>
#include <cstdint>

#include "daynight/daynight.h"

namespace tellura::daynight::testing {

inline constexpr double degree = 0.017453292519943295;

inline Texture uniformTexture(int width, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Texture t;
    t.width = width;
    t.height = width / 2;
    t.rgb.resize(static_cast<std::size_t>(t.width) * t.height * 3);
    for (std::size_t i = 0; i < t.rgb.size(); i += 3) {
        t.rgb[i] = r;
        t.rgb[i + 1] = g;
        t.rgb[i + 2] = b;
    }
    return t;
}

// Red rises with longitude east of 180 W, green with latitude south of
// 90 N, both over the whole of 0..255.
inline Texture coordinateTexture(int width) {
    Texture t;
    t.width = width;
    t.height = width / 2;
    t.rgb.resize(static_cast<std::size_t>(t.width) * t.height * 3);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            std::uint8_t* p = t.rgb.data() + (static_cast<std::size_t>(y) * t.width + x) * 3;
            p[0] = static_cast<std::uint8_t>((x + 0.5) * 256 / t.width);
            p[1] = static_cast<std::uint8_t>((y + 0.5) * 256 / t.height);
            p[2] = 0;
        }
    return t;
}

struct Rgb {
    int r, g, b;
};
inline Rgb pixel(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.row(y) + 4 * x;
    return {p[0], p[1], p[2]};
}

// The apparent Sun by the current standard low-precision method (epoch
// J2000, the IAU obliquity, nutation's main term, Greenwich apparent
// sidereal time): declination and the longitude below it, degrees east.
struct IndependentSun {
    double declination;
    double subSolarLongitude;
};
inline IndependentSun independentSun(double julianDate) {
    const double d = julianDate - 2451545.0, t = d / 36525.0;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * degree;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                          (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double node = (125.04 - 1934.136 * t) * degree;
    const double lambda = (l0 + centre - 0.00569 - 0.00478 * std::sin(node)) * degree;
    const double meanObliquity =
        23.0 + 26.0 / 60.0 + (21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t) / 3600.0;
    const double obliquity = (meanObliquity + 0.00256 * std::cos(node)) * degree;
    const double rightAscension = std::atan2(std::cos(obliquity) * std::sin(lambda), std::cos(lambda)) / degree;
    const double declination = std::asin(std::sin(obliquity) * std::sin(lambda)) / degree;
    const double meanSidereal = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
    const double nutationInLongitude = -17.20 / 3600.0 * std::sin(node);
    const double sidereal = meanSidereal + nutationInLongitude * std::cos(obliquity);
    double longitude = std::fmod(rightAscension - sidereal, 360.0);
    if (longitude < -180) longitude += 360;
    if (longitude >= 180) longitude -= 360;
    return {declination, longitude};
}

// The Sun's altitude (degrees) at a place for that Sun.
inline double independentAltitude(const IndependentSun& sun, double latitude, double longitude) {
    const double s = std::sin(latitude * degree) * std::sin(sun.declination * degree) +
                     std::cos(latitude * degree) * std::cos(sun.declination * degree) *
                         std::cos((longitude - sun.subSolarLongitude) * degree);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, s))) / degree;
}

}  // namespace tellura::daynight::testing
