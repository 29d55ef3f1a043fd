// The page's address parameters: which program, a starting clock, and a
// reset to the shipped settings. Plain C++ so that it is tested natively.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tellura::web {

struct PageParams {
    std::string program;          // one of the accepted names, upper case
    bool hasClock = false;        // the clock starts at this local time
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool reset = false;           // back to the shipped settings
    std::vector<std::string> errors;   // one sentence each; empty when all is well
};

// Longer parameters are refused whole rather than read in part.
inline constexpr std::size_t MaxQueryBytes = 4096;

// `query` is the address's search part, with or without its leading '?'.
// The first accepted name is the default program.
PageParams parsePageParams(std::string_view query, const std::vector<std::string>& programs);

}  // namespace tellura::web
