// tellura's almanac subcommands: sun, moon, almanac, month, next, wait.
#pragma once

#include <span>
#include <string_view>

namespace tellura::cli {

int runSunCommand(std::span<const std::string_view> args);
int runMoonCommand(std::span<const std::string_view> args);
int runAlmanacCommand(std::span<const std::string_view> args);
int runMonthCommand(std::span<const std::string_view> args);
int runNextCommand(std::span<const std::string_view> args);
int runWaitCommand(std::span<const std::string_view> args);

}  // namespace tellura::cli
