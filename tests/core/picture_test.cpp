/*
 * Compares the text that the picture, plain-number, file-number and degrees formatters produce
 * with literal expected strings. In the table tests the formatter runs while the table is being
 * built, and a loop at the end compares the results, with a label to tell the rows apart. The last
 * test instead joins the two directions: it writes a double with fileNumber and reads it back with
 * parseDecimal. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/numbertext.h"
#include "core/picture.h"

namespace tellura {
namespace {

// Keeps long runs of blanks countable in the expected texts. A negative n would become a huge
// size, and the string constructor would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The produced text is computed in the table's initialiser, so an exception from formatPicture
// ends the whole test before a single row is compared.
struct PictureCase {
    const char* what;
    std::string produced;
    std::string expected;
};

// A sign and a thousands comma each use up a position of the field. "#######," has eight
// positions, but 1,234,567 needs nine, so the number comes out whole behind a percent sign; with
// nine marks there are ten positions and one leading blank. Rounding comes before the width is
// used: 9.96 in "##.#" becomes 10.0 and fills the field.
TEST(FormatPicture, WorkedExamplesAndEdges) {
    using sv = std::string_view;
    // A typed constant, because a bare 3 would be an int and the one-place page row would no
    // longer pass a 16-bit value.
    const std::int16_t page3 = 3;
    const PictureCase cases[] = {
        {"header with a two-place page", formatPicture("& ## &", {sv("PAGES Pg"), 7, sv("of 25")}),
         "PAGES Pg  7 of 25"},
        {"date row",
         formatPicture("              &    &                       ##&##&####         &",
                       {sv("*"), sv("DATE:"), 7, sv("/"), 4, sv("/"), 1776, sv("*")}),
         blanks(14) + "*    DATE:" + blanks(24) + "7/ 4/1776" + blanks(9) + "*"},
        {"latitude north", formatPicture("                              &   +##&##", {sv("LATITUDE:"), 41, sv(","), 30}),
         blanks(30) + "LATITUDE:   +41,30"},
        {"latitude south, short minutes",
         formatPicture("                              &   +##&##", {sv("LATITUDE:"), -26, sv(","), 8}),
         blanks(30) + "LATITUDE:   -26, 8"},
        {"longitude west", formatPicture("                              & +###&##", {sv("LONGITUDE:"), 81, sv(","), 42}),
         blanks(30) + "LONGITUDE:  +81,42"},
        {"longitude east",
         formatPicture("                              & +###&##", {sv("LONGITUDE:"), -116, sv(","), 4}),
         blanks(30) + "LONGITUDE: -116, 4"},
        {"thousands and four decimals",
         formatPicture("#######, &      ###.####&", {238857, sv("miles"), 101.6734f, sv("% of mean")}),
         " 238,857 miles      101.6734% of mean"},
        {"one decimal of a single", formatPicture("##.# &", {12.34f, sv("AU")}), "12.3 AU"},
        {"one-place page", formatPicture("                           & # &", {sv("HELP - page"), page3, sv("of 7")}),
         blanks(27) + "HELP - page 3 of 7"},
        {"padded on the left", formatPicture("##", {5}), " 5"},
        {"minus takes a position", formatPicture("####", {-500}), "-500"},
        {"below one keeps its zero", formatPicture("##.#", {0.5}), " 0.5"},
        {"decimals padded with zeros", formatPicture("###.####", {99.87}), " 99.8700"},
        {"plus sign on zero", formatPicture("+##", {0}), " +0"},
        {"rounded to the decimals", formatPicture("##.##", {3.14159}), " 3.14"},
        {"rounded to whole", formatPicture("###", {2.7}), "  3"},
        {"rounds up into a new digit", formatPicture("##.#", {9.96}), "10.0"},
        {"thousands on nine marks", formatPicture("#########,", {1234567.0}), " 1,234,567"},
        {"thousands need their positions", formatPicture("#######,", {1234567}), "%1,234,567"},
        {"thousands below a thousand", formatPicture("#######,", {999}), "     999"},
        {"two decimals of a double", formatPicture("########.##", {2449525.25}), " 2449525.25"},
        {"negative rounding to zero has no minus", formatPicture("##.#", {-0.04}), " 0.0"},
        {"negative with decimals", formatPicture("+##.#", {-3.26f}), " -3.3"},
        {"16-bit integer value", formatPicture("###", {std::int16_t{-12}}), "-12"},
        {"literals around and between", formatPicture("a&b##c", {sv("X"), 1}), "aXb 1c"},
        {"empty text adds nothing", formatPicture("[&]", {sv("")}), "[]"},
        {"long text widens the line",
         formatPicture("& ##", {sv("123456789012345678901234567890"), 7}),
         "123456789012345678901234567890  7"},
        {"plus not before a mark is a literal", formatPicture("+ ##", {7}), "+  7"},
        {"point not followed by a mark is a literal", formatPicture("##.", {7}), " 7."},
        {"too wide for the field is marked, not cut", formatPicture("##", {123}), "%123"},
        {"output stops at a field with no value", formatPicture("& and &", {sv("one")}), "one and "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.produced, c.expected) << c.what;
}

// A value of the wrong kind throws, unlike a missing value, which only ends the output at that
// field.
TEST(FormatPicture, WrongKindOfValueIsRefused) {
    EXPECT_THROW(formatPicture("&", {5}), std::invalid_argument);
    EXPECT_THROW(formatPicture("##", {std::string_view("x")}), std::invalid_argument);
}

// The expected text may be a plain pointer because produced is a std::string, so the comparison
// goes by content and not by address.
struct NumberCase {
    const char* what;
    std::string produced;
    const char* expected;
};

// The first character is a blank or a minus and the last is a blank. A single keeps seven digits:
// 9999999 still fits, while 12345678 has eight and turns into 1.234568E+07.
TEST(PlainNumber, SignDigitsAndOneBlank) {
    // The f suffixes matter. They make the argument a single, with seven digits and an E exponent;
    // without the suffix it is a double, with sixteen digits and a D exponent.
    const NumberCase cases[] = {
        {"whole single", plainNumber(5.0f), " 5 "},
        {"negative whole", plainNumber(-12.0f), "-12 "},
        {"zero", plainNumber(0.0f), " 0 "},
        {"negative zero", plainNumber(-0.0f), " 0 "},
        {"half, no leading zero", plainNumber(0.5f), " .5 "},
        {"negative quarter", plainNumber(-0.25f), "-.25 "},
        {"single keeps seven digits", plainNumber(-33.866667f), "-33.86667 "},
        {"single shortest form", plainNumber(81.7f), " 81.7 "},
        {"seven digit whole", plainNumber(9999999.0f), " 9999999 "},
        {"too many digits for a single", plainNumber(12345678.0f), " 1.234568E+07 "},
        {"ten million", plainNumber(1e7f), " 1E+07 "},
        {"small but positional", plainNumber(0.0001f), " .0001 "},
        {"too small for positional", plainNumber(1.234567e-5f), " 1.234567E-05 "},
        {"double keeps sixteen digits", plainNumber(3652.000694444444), " 3652.000694444444 "},
        {"double whole", plainNumber(2449525.0), " 2449525 "},
        {"double too large", plainNumber(1.5e20), " 1.5D+20 "},
        {"int", plainNumber(1994), " 1994 "},
        {"negative int", plainNumber(-7), "-7 "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.produced, c.expected) << c.what;
}

TEST(FileNumber, PlainNumberWithoutBlanks) {
    const NumberCase cases[] = {
        {"whole", fileNumber(5.0f), "5"},
        {"fraction", fileNumber(41.5f), "41.5"},
        {"below one", fileNumber(0.5f), ".5"},
        {"negative below one", fileNumber(-0.25f), "-.25"},
        {"single near a tenth", fileNumber(0.1f), ".1"},
        {"exponent", fileNumber(3e-20f), "3E-20"},
        {"double small: exponent keeps its digits", fileNumber(-0.0006944444444444445), "-6.944444444444445D-04"},
        {"double small and short", fileNumber(0.0625), ".0625"},
        {"double zero", fileNumber(0.0), "0"},
        // Rounded up, these would read back beyond the largest double.
        {"largest double", fileNumber(DBL_MAX), "1.797693134862315D+308"},
        {"largest negative double", fileNumber(-DBL_MAX), "-1.797693134862315D+308"},
        {"largest single", fileNumber(FLT_MAX), "3.402823E+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.produced, c.expected) << c.what;
}

// An integer 0 cannot be negative, so the third argument, the decimal degrees, supplies the minus:
// 0 with -0.668 shows as -0. In the one-place field there is no room for the sign, and it is
// dropped without a percent mark.
TEST(DegreesField, ZeroDegreesTakeTheSignOfTheDecimal) {
    const NumberCase cases[] = {
        {"south of the equator", degreesField("+##", 0, -0.668f), " -0"},
        {"north of it", degreesField("+##", 0, 0.668f), " +0"},
        {"on it", degreesField("+##", 0, 0), " +0"},
        {"wide field", degreesField("+###", 0, -0.25f), "  -0"},
        {"whole degrees keep their own sign", degreesField("+###", -33, -33.87f), " -33"},
        {"no sign shown for positives", degreesField("###", 0, -0.5f), " -0"},
        {"a one-place field", degreesField("#", 0, -0.5f), "0"},
        {"plain south", plainDegrees(0, -0.668f), "-0 "},
        {"plain north", plainDegrees(0, 0.668f), " 0 "},
        {"plain whole", plainDegrees(-26, -26.13f), "-26 "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.produced, c.expected) << c.what;
}

// Whatever the writer produces for a finite value, the reader takes back.
TEST(FileNumber, ReadsBackNearTheEndsOfTheRange) {
    // The list covers the largest double and its neighbour, the smallest normal double and the
    // smallest value above zero, where rounding could overflow or vanish.
    for (double value : {DBL_MAX, std::nextafter(DBL_MAX, 0.0), -DBL_MAX, DBL_MIN, 4.9e-324,
                         1.7976931348623150e308, double(FLT_MAX)}) {
        // Starts as true so that the check below proves parseDecimal clears the flag, not merely
        // that it leaves it alone.
        bool tooLarge = true;
        const std::optional<double> back = parseDecimal(fileNumber(value), &tooLarge);
        // Must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(back.has_value()) << fileNumber(value);
        EXPECT_FALSE(tooLarge);
        // Sixteen digits do not always give back the identical double, so a relative error of
        // 1e-15 is allowed. For 4.9e-324 that tolerance underflows to zero, and the value must
        // come back exactly.
        EXPECT_LE(std::fabs(*back - value), std::fabs(value) * 1e-15) << fileNumber(value);
    }
}

}  // namespace
}  // namespace tellura
