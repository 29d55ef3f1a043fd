// tellura: the engine's numbers and maps on the command line, one
// subcommand each.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/cli/commandline.h"
#include "apps/tellura/almanac_commands.h"
#include "apps/tellura/map_command.h"
#include "apps/tellura/subcommand.h"
#include "core/printable.h"
#include "core/stop.h"
#include "tellura_version.h"

namespace {

using tellura::cli::Subcommand;

// One row a subcommand, in the order --help lists them.
const std::vector<Subcommand> subcommands = {
    {"sun", "the Sun's events of a day, daylight and declination", tellura::cli::runSunCommand},
    {"moon", "the Moon's age, phase, illuminated fraction and sub-point", tellura::cli::runMoonCommand},
    {"almanac", "every value of the almanac page", tellura::cli::runAlmanacCommand},
    {"month", "sunrise, sunset and the Moon for every day of a month", tellura::cli::runMonthCommand},
    {"next", "when the next sunrise, sunset, dawn... is", tellura::cli::runNextCommand},
    {"wait", "sleep until the next sunrise, sunset, dawn...", tellura::cli::runWaitCommand},
    {"map", "a true-colour picture of day and night: a file, a wallpaper or a window", tellura::runMapCommand},
};

std::span<const Subcommand> table() { return subcommands; }

std::string usage() {
    std::string text =
        "tellura - TELLURA's almanac and maps on the command line\n"
        "\n"
        "usage: tellura SUBCOMMAND [ARGUMENTS...]\n"
        "       tellura SUBCOMMAND --help\n"
        "       tellura --help | --version\n"
        "\n"
        "Subcommands:\n";
    for (const Subcommand& s : table()) {
        std::string name(s.name);
        name.resize(name.size() < 10 ? 10 : name.size() + 1, ' ');
        text += "  " + name + std::string(s.summary) + "\n";
    }
    text +=
        "\n"
        "Exit status: 0 success, 1 failure, 2 a usage error.\n";
    return text;
}

int run(int argc, char** argv) {
    using namespace tellura::cli;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        std::fputs("tellura: a subcommand is needed (see tellura --help)\n", stderr);
        return UsageError;
    }
    const std::string_view first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(usage().c_str(), stdout);
        return Ok;
    }
    if (first == "--version") {
        std::fputs("tellura (TELLURA) " TELLURA_VERSION "\n", stdout);
        return Ok;
    }
    for (const Subcommand& s : table())
        if (s.name == first) return s.run(std::span<const std::string_view>(args).subspan(1));
    std::string names;
    for (const Subcommand& s : table()) names += (names.empty() ? "" : ", ") + std::string(s.name);
    // A mistaken paste is cut short in the message, and its control bytes
    // shown as escapes.
    std::fprintf(stderr, "tellura: unknown subcommand '%s' (the subcommands are %s; see tellura --help)\n",
                 tellura::printableText(first).c_str(), names.c_str());
    return UsageError;
}

}  // namespace

int main(int argc, char** argv) {
    return tellura::guardedMain("tellura", [&] { return run(argc, argv); });
}
