// tellura map: the true-colour day-and-night picture as a file, as a
// wallpaper kept up to date, or in a live window.
#pragma once

#include <span>
#include <string_view>

namespace tellura::map {

// The words after "map"; returns the exit status (0, 1 failure, 2 usage).
int runMapCommand(std::span<const std::string_view> args);

}  // namespace tellura::map

namespace tellura {
using map::runMapCommand;
}
