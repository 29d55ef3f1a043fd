#include "core/numbertext.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tellura {

std::optional<double> parseDecimal(std::string_view text, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);

    // Checked here, converted by strtod, which must not see its own extras
    // (hexadecimal, "inf", "nan") nor the D exponent.
    std::string normal;
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') normal += text[i++];
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        normal += text[i++];
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = std::strtod(normal.c_str(), nullptr);
    if (!std::isfinite(value)) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    return value;
}

}  // namespace tellura
