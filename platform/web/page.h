// The programs in a web page: the emulated PC drawn into the page's canvas,
// keyboard and mouse from the page, the speaker through Web Audio, the
// working folder kept in the browser's storage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/pc.h"

namespace tellura {

// Reads the page's address parameters (the program among `programs`, the
// first being the default; a starting clock; a reset), shows their errors
// on the page instead of starting, prepares the working folder and runs
// `run` with the chosen program's name. Returns what `run` returns.
int runInPage(const std::vector<std::string>& programs, const std::function<int(Pc&, const std::string&)>& run);

// Names the program now running on the page (its header, title, footer).
void showRunningProgram(const std::string& program);

}  // namespace tellura
