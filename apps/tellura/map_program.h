// tellura map as tellura starts it: the program of its own installed
// beside tellura, run in this process's place.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace tellura::cli {

// Where the map's program is for the tellura at `executable`.
std::filesystem::path mapProgramFor(const std::filesystem::path& executable);

// Replaces this process with the map's program and the words after "map"
// (the process keeps its id, its signals and its standard streams);
// returns 1 with a message only when that cannot be done.
int runMapProgram(std::span<const std::string_view> args);

}  // namespace tellura::cli
