// Text rows as tests compare them: without the blanks that pad them to the
// screen's width.
#pragma once

#include <string>

#include "platform/headless/headless_pc.h"

namespace tellura::testing {

inline std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A row of the headless text screen, 1-based, as shown.
inline std::string shownRow(const HeadlessPc& pc, int row) { return withoutTrailingBlanks(pc.textRow(row)); }

}  // namespace tellura::testing
