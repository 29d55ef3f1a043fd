// Reading numbers typed by a user or stored in the settings files.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tellura {

// The longest number at the start of `text`: an optional sign, digits with
// an optional decimal point, and an exponent introduced by E or D when
// digits follow it. `length` is 0 when the text starts with no number; the
// value may be infinite when it is beyond the range of a double.
struct ScannedDecimal {
    std::size_t length = 0;
    double value = 0;
};
ScannedDecimal scanDecimal(std::string_view text);

// An optional sign, digits with an optional decimal point, and an optional
// exponent introduced by E or D ("-1.5", ".25", "3.6525D+03"); blanks around
// it are allowed. Empty text, anything else and values beyond the range of a
// double give nothing; `tooLarge`, when given, tells the last case apart.
std::optional<double> parseDecimal(std::string_view text, bool* tooLarge = nullptr);

}  // namespace tellura
