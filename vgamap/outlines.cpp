/*
 * Reads comma-separated number files and turns outline data into sets of polylines. readNumberFile
 * parses and bounds every value, readOutlineFile adds the checks on coordinate pairs, and
 * splitOutlines cuts the flat list at its end markers. Bad content goes to damagedFileStop with
 * the offending text in the message.
 */
#include "vgamap/outlines.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "core/datafile.h"
#include "core/numbertext.h"
#include "core/picture.h"
#include "core/printable.h"

namespace tellura::vgamap {

namespace {
// Marker values, written as a pair in place of a point. Both are whole numbers a float holds
// exactly, so comparing with == works.
constexpr float LineEnd = 8888.0f, SetEnd = 9999.0f;

bool blankText(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}
}  // namespace

std::vector<float> readNumberFile(const std::string& fileName, float low, float high) {
    // The installation's outline and lookup files are a few kilobytes.
    std::istringstream in(readDataFile(fileName, 1024 * 1024));
    std::vector<float> numbers;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) {
            // Blank lines and trailing commas add no number, rather than a zero that would upset
            // the pairing.
            if (blankText(field)) continue;
            // The settings files' number form: no "nan", "inf" or hex.
            if (!field.empty() && field.back() == '\r') field.pop_back();
            std::optional<double> value = parseDecimal(field);
            if (!value)
                damagedFileStop(fileName, "the file is damaged: it holds \"" + printableText(field) +
                                              "\" where a number belongs");
            // Written as a negated range test so that a value that compares false with everything
            // would be refused too.
            if (!(*value >= low && *value <= high))
                damagedFileStop(fileName, "the file is damaged: it holds " + printableText(field) +
                                              " where the numbers lie within " + fileNumber(low) + " to " +
                                              fileNumber(high));
            numbers.push_back(static_cast<float>(*value));
        }
    }
    return numbers;
}

std::vector<float> readOutlineFile(const std::string& fileName, float longitudeLimit) {
    // The wide bounds let the end markers through; real coordinates are held to their own limits
    // below.
    std::vector<float> numbers = readNumberFile(fileName, -SetEnd, SetEnd);
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const float longitude = numbers[i], latitude = numbers[i + 1];
        // A marker counts only when both numbers agree. The pair 8888,9999 falls through to the
        // range test and is refused.
        if ((longitude == LineEnd || longitude == SetEnd) && latitude == longitude) continue;
        if (!(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= longitudeLimit))
            damagedFileStop(fileName, "the file is damaged: it holds the point " + fileNumber(longitude) + "," +
                                          fileNumber(latitude) + ", outside longitudes " +
                                          fileNumber(-longitudeLimit) + " to " + fileNumber(longitudeLimit) +
                                          " and latitudes -90 to 90");
    }
    return numbers;
}

// Returns at most the given number of sets, in file order. The numbers
// 10,50,20,60,8888,8888,5,5,9999,9999 give one set holding one outline of two points.
std::vector<OutlineSet> splitOutlines(const std::vector<float>& numbers, std::size_t sets) {
    std::vector<OutlineSet> result;
    OutlineSet current;
    Outline outline;
    auto closeOutline = [&] {
        // A single point makes no line and is dropped, as is the empty outline between two
        // adjacent markers.
        if (outline.size() >= 2) current.push_back(outline);
        outline.clear();
    };
    for (std::size_t i = 0; i + 1 < numbers.size() && result.size() < sets; i += 2) {
        OutlinePoint point{numbers[i], numbers[i + 1]};
        if (point.longitude == SetEnd && point.latitude == SetEnd) {
            closeOutline();
            // A set without outlines is still stored, so later sets keep their positions. Only a
            // 9999 pair stores a set; points after the last one are not returned.
            result.push_back(current);
            current.clear();
        } else if (point.longitude == LineEnd && point.latitude == LineEnd) {
            closeOutline();
        } else {
            outline.push_back(point);
        }
    }
    return result;
}

}  // namespace tellura::vgamap
