// The one scanner of decimal numbers: the longest number at the start of a
// text, as the entry screens read it and the whole-field parser checks it.
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbertext.h"

namespace tellura {
namespace {

TEST(ScanDecimal, LongestNumberAtTheStart) {
    const struct {
        const char* text;
        std::size_t length;
        double value;
    } cases[] = {
        {"12abc", 2, 12},        {"-1.5E+2x", 7, -150},  {"1D3", 3, 1000},  {".5", 2, 0.5},
        {"7.", 2, 7},            {"1E", 1, 1},           {"1E+", 1, 1},     {"2e-1,", 4, 0.2},
        {"+3 4", 2, 3},          {"+.", 0, 0},           {"", 0, 0},        {" 5", 0, 0},
        {"0x10", 1, 0},          {"inf", 0, 0},
    };
    for (const auto& c : cases) {
        const ScannedDecimal scanned = scanDecimal(c.text);
        EXPECT_EQ(scanned.length, c.length) << c.text;
        if (c.length > 0) {
            EXPECT_DOUBLE_EQ(scanned.value, c.value) << c.text;
        }
    }
    const ScannedDecimal huge = scanDecimal("1E999 ");
    EXPECT_EQ(huge.length, 5u);
    EXPECT_TRUE(std::isinf(huge.value));
}

}  // namespace
}  // namespace tellura
