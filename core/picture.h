// Picture strings: "&" text fields, "#" runs number fields, literals between.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tellura {

using PictureValue = std::variant<std::string_view, std::int16_t, int, float, double>;

// The text a picture produces for the values, consumed left to right, one
// per field. A number too wide for its field is written whole after a "%"
// rather than cut; output ends at the first field left without a value; a
// text value for a number field (or the reverse) throws invalid_argument.
std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values);

// A number written without a picture: " " or "-", the digits, one blank.
// Shortest form with at most 7 significant digits (16 for doubles), no
// leading zero below 1; exponent form (1E+07, 1.5D-05) when the digits would
// need more places than that.
std::string plainNumber(float value);
std::string plainNumber(double value);
std::string plainNumber(int value);

// A degrees field, as formatPicture(picture, {degrees}) or plainNumber
// writes it, except that 0 degrees take the sign of the stored decimal
// value: 40 minutes south of the equator (-0.668) show as "-0", which the
// number itself cannot carry.
std::string degreesField(std::string_view picture, float degrees, float decimal);
std::string plainDegrees(float degrees, float decimal);

// The settings files' number form: as plainNumber without the blanks.
std::string fileNumber(float value);
std::string fileNumber(double value);

}  // namespace tellura
