// A subcommand of tellura: its name, a line for the list in --help, and
// what runs it with the words after its name.
#pragma once

#include <span>
#include <string_view>

namespace tellura::cli {

struct Subcommand {
    std::string_view name;
    std::string_view summary;
    int (*run)(std::span<const std::string_view> args);   // returns the exit status
};

}  // namespace tellura::cli
