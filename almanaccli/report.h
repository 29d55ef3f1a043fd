// The subcommands' output: text for people, JSON and CSV for programs. The
// field names are stable and carry their units.
#pragma once

#include <string>
#include <vector>

#include "almanaccli/sky.h"

namespace tellura::almanaccli {

enum class Format { Text, Json, Csv };

// Where and in which zone the numbers are.
struct Header {
    Place place;
    std::string zone;
};

std::string sunReport(const Header& header, const Almanac& almanac, Format format);
std::string moonReport(const Header& header, const Almanac& almanac, Format format);
std::string almanacReport(const Header& header, const Almanac& almanac, Format format);
// Rows of one month or more, in order.
std::string monthReport(const Header& header, const std::vector<MonthDay>& days, Format format);

// "waxing gibbous" and the like, from the illuminated percentage and the trend.
std::string moonPhaseName(float illuminatedPercent, bool waxing);

}  // namespace tellura::almanaccli
