// Number text and pictures: the number reader on fuzzed text, the writers on
// the numbers it yields and on raw bit patterns, and fuzzed pictures filled
// with them. A number the settings files' writer emits must read back as
// nearly the same number (it keeps 7 significant digits for singles, 16 for
// doubles); the shown form need not.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/numbertext.h"
#include "core/picture.h"
#include "harness.h"

using namespace tellura;

namespace {

void readsBack(const std::string& text, double value, double tolerance) {
    const std::optional<double> back = parseDecimal(text);
    if (!back) fuzz::fault("written number " + text + " is not read back");
    if (std::fabs(*back - value) > tolerance * std::fabs(value))
        fuzz::fault("written number " + text + " reads back as another value");
}

void writeAndReadBack(double value) {
    if (!std::isfinite(value)) return;
    readsBack(fileNumber(value), value, 1e-15);
    const float single = static_cast<float>(value);
    if (std::isfinite(single)) readsBack(fileNumber(single), single, 1e-6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [text, picture] = fuzz::splitAtNul(data, size);
    bool tooLarge = false;
    const std::optional<double> value = parseDecimal(text, &tooLarge);
    if (value) writeAndReadBack(*value);

    // Raw bit patterns from the input's first bytes: NaNs, infinities,
    // subnormals and extremes.
    double bits = 0;
    float singleBits = 0;
    int whole = 0;
    std::memcpy(&bits, data, std::min(size, sizeof bits));
    std::memcpy(&singleBits, data, std::min(size, sizeof singleBits));
    std::memcpy(&whole, data, std::min(size, sizeof whole));
    plainNumber(bits);
    plainNumber(singleBits);
    plainNumber(whole);
    fileNumber(bits);
    fileNumber(singleBits);
    writeAndReadBack(bits);

    const double number = value.value_or(bits);
    const std::int16_t shortValue = static_cast<std::int16_t>(whole);
    try {
        formatPicture(picture, {float(number), number, shortValue, whole, text, singleBits});
        formatPicture(picture, {text, number, text, float(number)});
    } catch (const std::invalid_argument&) {
        // a value of the wrong kind for its field: refused as documented
    }
    return 0;
}
