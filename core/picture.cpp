#include "core/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>

#include "core/numbertext.h"

namespace tellura {

namespace {

// ---------------------------------------------------------------------------
// Numbers without a picture.

// The shortest decimal form of `value` within `precision` significant
// digits, without sign: ".5", "41.5", "1.5E+07". `exponentLetter` is E for
// single and D for double values, as the settings reader expects.
std::string shortestMagnitude(double value, int precision, char exponentLetter) {
    value = std::fabs(value);
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return "Inf";

    // %.*e rounds the binary value correctly to the wanted digits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());

    // Positional form while it needs no more digit places than the
    // precision allows, counting the zeros after the point.
    const bool positional = exponent >= 0 ? exponent < precision
                                          : (-exponent - 1) + count <= precision;
    std::string out;
    if (positional) {
        if (exponent >= 0) {
            if (count <= exponent + 1) {
                out = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
            } else {
                out = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                      digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            out.assign(1, '.');
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out = digits.substr(0, 1);
    if (count > 1) {
        out += '.';
        out += digits.substr(1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%c%02d", exponentLetter, exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return out + tail;
}

std::string signedForm(double value, int precision, char exponentLetter) {
    std::string magnitude = shortestMagnitude(value, precision, exponentLetter);
    return (value < 0 && magnitude != "0") ? "-" + magnitude : magnitude;
}

std::string withBlanks(const std::string& form) {
    return (form[0] == '-' ? "" : " ") + form + " ";
}

// ---------------------------------------------------------------------------
// Pictures.

struct NumberField {
    int width = 0;        // positions on screen
    int decimals = 0;     // marks after the point
    bool point = false;
    bool plus = false;
    bool thousands = false;
};

// A number field starts at "#" or at "+" directly before "#". Returns the
// length of the run in the picture (0 when no field starts at `at`).
std::size_t scanNumberField(std::string_view picture, std::size_t at, NumberField& field) {
    field = NumberField{};
    std::size_t i = at;
    if (picture[i] == '+') {
        if (i + 1 >= picture.size() || picture[i + 1] != '#') return 0;
        field.plus = true;
        ++i;
    } else if (picture[i] != '#') {
        return 0;
    }
    while (i < picture.size() && (picture[i] == '#' || picture[i] == ',')) {
        if (picture[i] == ',') field.thousands = true;
        ++i;
    }
    if (i + 1 < picture.size() && picture[i] == '.' && picture[i + 1] == '#') {
        field.point = true;
        ++i;
        while (i < picture.size() && picture[i] == '#') {
            ++field.decimals;
            ++i;
        }
    }
    field.width = static_cast<int>(i - at);
    return i - at;
}

std::string fillNumberField(const NumberField& field, double value) {
    char buffer[512];
    // Beyond this a fixed form is meaningless; such values never reach a
    // picture, but they must not overrun the buffer either.
    if (!std::isfinite(value) || std::fabs(value) >= 1e300) {
        std::string shown = signedForm(value, 7, 'E');
        return "%" + shown;
    }
    // Whole numbers (the clock's fields, every second) need no general
    // formatter; below 2^53 their digits are exact either way.
    const double magnitude = std::fabs(value);
    std::string digits;
    if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude) && field.decimals < 64) {
        digits = std::to_string(static_cast<long long>(magnitude));
        if (field.decimals > 0) digits += '.' + std::string(static_cast<std::size_t>(field.decimals), '0');
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", field.decimals, magnitude);
        digits = buffer;
    }
    std::string integerPart = digits.substr(0, digits.find('.'));
    std::string fraction = field.point ? digits.substr(integerPart.size()) : "";

    if (field.thousands) {
        std::string grouped;
        const int n = static_cast<int>(integerPart.size());
        for (int k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0) grouped += ',';
            grouped += integerPart[static_cast<std::size_t>(k)];
        }
        integerPart = grouped;
    }

    // A value that rounds to zero shows no minus sign.
    bool allZero = true;
    for (char c : integerPart + fraction)
        if (c >= '1' && c <= '9') allZero = false;
    const bool negative = value < 0 && !allZero;

    std::string text = integerPart + fraction;
    if (field.plus)
        text = (negative ? "-" : "+") + text;
    else if (negative)
        text = "-" + text;

    const int length = static_cast<int>(text.size());
    if (length > field.width) return "%" + text;   // does not fit: marked, not cut
    return std::string(static_cast<std::size_t>(field.width - length), ' ') + text;
}

double numericValue(const PictureValue& value) {
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string_view>)
                throw std::invalid_argument("picture: text value for a number field");
            else
                return static_cast<double>(v);
        },
        value);
}

}  // namespace

std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < picture.size();) {
        NumberField field;
        if (picture[i] == '&') {
            if (next == values.end()) break;   // output ends at the first unfilled field
            const auto* text = std::get_if<std::string_view>(&*next);
            if (!text) throw std::invalid_argument("picture: number value for a text field");
            out += *text;
            ++next;
            ++i;
        } else if (std::size_t run = scanNumberField(picture, i, field)) {
            if (next == values.end()) break;
            out += fillNumberField(field, numericValue(*next));
            ++next;
            i += run;
        } else {
            out += picture[i];
            ++i;
        }
    }
    return out;
}

std::string plainNumber(float value) { return withBlanks(signedForm(value, 7, 'E')); }
std::string plainNumber(double value) { return withBlanks(signedForm(value, 16, 'D')); }
std::string plainNumber(int value) {
    std::string out = value < 0 ? "" : " ";
    out += std::to_string(value);
    out += ' ';
    return out;
}

namespace {
bool southOrEastOfZero(float degrees, float decimal) { return std::fabs(degrees) < 0.5f && decimal < 0; }
}  // namespace

std::string degreesField(std::string_view picture, float degrees, float decimal) {
    std::string text = formatPicture(picture, {degrees});
    if (!southOrEastOfZero(degrees, decimal)) return text;
    if (auto plus = text.find('+'); plus != std::string::npos) {
        text[plus] = '-';
    } else if (auto zero = text.rfind('0'); zero != std::string::npos && zero > 0 && text[zero - 1] == ' ') {
        text[zero - 1] = '-';
    }
    return text;
}

std::string plainDegrees(float degrees, float decimal) {
    std::string text = plainNumber(degrees);
    if (southOrEastOfZero(degrees, decimal) && text[0] == ' ') text[0] = '-';
    return text;
}

std::string fileNumber(float value) { return signedForm(value, 7, 'E'); }
std::string fileNumber(double value) {
    // Rounded to 16 digits, a value within a few units of the largest double
    // would read back as beyond it; it is stored rounded towards zero.
    std::string form = signedForm(value, 16, 'D');
    while (std::isfinite(value) && !parseDecimal(form)) {
        value = std::nextafter(value, 0.0);
        form = signedForm(value, 16, 'D');
    }
    return form;
}

}  // namespace tellura
