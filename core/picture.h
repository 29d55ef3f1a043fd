// Picture strings: "&" text fields, "#" runs number fields, literals between.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tellura {

using PictureValue = std::variant<std::string_view, std::int16_t, int, float, double>;

std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values);

// A number written without a picture: " " or "-", the digits, one blank.
// Shortest form with at most 7 significant digits (16 for doubles), no
// leading zero below 1.
std::string plainNumber(float value);
std::string plainNumber(double value);
std::string plainNumber(int value);

// The settings files' number form: as plainNumber without the blanks.
std::string fileNumber(float value);
std::string fileNumber(double value);

}  // namespace tellura
