// The map page's address parameters: a starting clock, as the programs'
// page takes it. Plain C++ so that it is tested natively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/moment.h"

namespace tellura::web {

struct MapParams {
    bool hasClock = false;   // the clock starts at this local time and runs on
    Moment clock;
    std::vector<std::string> errors;   // one sentence each; empty when all is well
};

// `query` is the address's search part, with or without its leading '?'.
// The programs' own parameters (program, reset) are refused: they mean
// nothing to the map.
MapParams parseMapParams(std::string_view query);

}  // namespace tellura::web
