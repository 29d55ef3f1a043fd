// Outline files of the installation: pairs of longitude (degrees, west
// positive) and latitude; 8888,8888 ends a line, 9999,9999 ends a zone or
// the data.
#pragma once

#include <string>
#include <vector>

namespace tellura::vgamap {

struct OutlinePoint {
    float longitude = 0;
    float latitude = 0;
};

using Outline = std::vector<OutlinePoint>;
using OutlineSet = std::vector<Outline>;   // the lines of one zone or file

// The numbers of a text file separated by commas or line ends, in the
// settings files' form (no "nan", "inf" or hexadecimal). Stops with
// FatalStop naming the file when it cannot be read, holds no number where
// one is due or a number outside low..high.
std::vector<float> readNumberFile(const std::string& fileName, float low, float high);

// An outline file's numbers: each pair a line or set end, or a point of
// latitude within 90 degrees and longitude within the limit (the zone
// outlines reach half a zone, 7.5 degrees, past the date line).
std::vector<float> readOutlineFile(const std::string& fileName, float longitudeLimit);

// Splits numbers into outline sets: each 9999,9999 closes a set; at most
// `sets` of them. Outlines with fewer than two points are dropped (nothing
// can be drawn of them). A set the data ends inside is not returned: the
// caller stops when it needs a set that is not there.
std::vector<OutlineSet> splitOutlines(const std::vector<float>& numbers, std::size_t sets);

}  // namespace tellura::vgamap
