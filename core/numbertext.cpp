/*
 * Turns decimal text into doubles in two layers: the scanner copies the longest numeric prefix
 * into a form strtod accepts, and the parser trims blanks and requires that prefix to be the whole
 * text.
 */
#include "core/numbertext.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tellura {

ScannedDecimal scanDecimal(std::string_view text) {
    // Checked here, converted by strtod, which must not see its own extras
    // (hexadecimal, "inf", "nan") nor the D exponent.
    std::string normal;
    std::size_t i = 0;
    auto digits = [&](std::size_t from, std::string& into) {
        std::size_t j = from;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') into += text[j++];
        return j - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    std::size_t mantissa = digits(i, normal);
    i += mantissa;
    if (i < text.size() && text[i] == '.') {
        normal += text[i++];
        const std::size_t fraction = digits(i, normal);
        i += fraction;
        mantissa += fraction;
    }
    // Digits on one side of the point are enough: ".25" and "5." pass, while "-" or "." gives
    // length 0.
    if (mantissa == 0) return {};
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        const std::size_t count = digits(j, exponent);
        // The exponent joins only once it has a digit, so "5E+" yields 5 with length 1, and
        // "3.6525D+03" reaches strtod as "3.6525e+03".
        if (count > 0) {
            normal += exponent;
            i = j + count;
        }
    }
    return {i, std::strtod(normal.c_str(), nullptr)};
}

std::optional<double> parseDecimal(std::string_view text, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);

    const ScannedDecimal scanned = scanDecimal(text);
    // A shorter length means trailing characters: "12x" scans 2 of 3.
    if (scanned.length == 0 || scanned.length != text.size()) return std::nullopt;
    // strtod returns infinity on overflow, as for "1E999"; underflow stays finite and is accepted.
    if (!std::isfinite(scanned.value)) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    return scanned.value;
}

}  // namespace tellura
