// tellura: the engine's numbers and maps on the command line, one
// subcommand each.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/cli/commandline.h"
#include "apps/tellura/almanac_commands.h"
#include "apps/tellura/map_program.h"
#include "apps/tellura/subcommand.h"
#include "core/printable.h"
#include "core/stop.h"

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
    {"map", "a true-colour picture of day and night: a file, a wallpaper or a window", tellura::cli::runMapProgram},
};

// The one source for the help text, the lookup and the list in the unknown-subcommand message, so
// a new row reaches all three.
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
        // Pads to 10 columns, so "sun" gets 7 blanks. A name of 10 letters or more gets one blank,
        // which keeps it apart from its summary.
        name.resize(name.size() < 10 ? 10 : name.size() + 1, ' ');
        text += "  " + name + std::string(s.summary) + "\n";
    }
    text +=
        "\n"
        "Exit status: 0 success, 1 failure, 2 a usage error.\n";
    return text;
}

// Prints and returns the usage status together, so that callers can return its result directly.
int refuse(const std::string& message) {
    std::fprintf(stderr, "tellura: %s (see tellura --help)\n", message.c_str());
    return tellura::cli::UsageError;
}

// A mistaken paste is cut short in a message, and its control bytes shown
// as escapes.
std::string shown(std::string_view text) { return "'" + tellura::printableText(text) + "'"; }

// The options before any subcommand, read whole before anything is done,
// as the programs read theirs: an error anywhere wins over --help and
// --version.
int topLevel(std::span<const std::string_view> args) {
    using namespace tellura::cli;
    // Only noted during the loop; nothing is printed until the last word has been accepted.
    bool help = false, version = false;
    for (const std::string_view word : args) {
        std::string_view option = word, value;
        // Just words starting with "--" are split at '=', so "-h=x" is refused whole as an unknown
        // option. rfind with position 0 tests the start alone.
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string_view::npos;
        if (equals != std::string_view::npos) {
            option = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        const bool isHelp = option == "--help" || option == "-h";
        // Anything but the two options ends here: a leading dash makes it an unknown option, other
        // words, the empty one included, an unexpected argument.
        if (!isHelp && option != "--version") {
            if (!word.empty() && word[0] == '-') return refuse("unknown option " + shown(word));
            return refuse("unexpected argument " + shown(word) + " (the subcommand comes first, as in tellura " +
                          tellura::printableText(word) + " --help)");
        }
        // Comes after the name check, so "--help=x" is told that it takes no value while "--foo=x"
        // is told that it is unknown.
        if (equals != std::string_view::npos)
            return refuse(std::string(option) + " takes no value, not " + shown(value));
        // -h and --help share one flag, so giving both counts as giving it twice.
        bool& seen = isHelp ? help : version;
        if (seen) return refuse(std::string(option) + " is given twice");
        seen = true;
    }
    // Help wins when both are given. `args` must hold at least one word, since with neither flag
    // set the version would be printed.
    std::fputs(help ? usage().c_str() : versionText(std::string("tellura")).c_str(), stdout);
    return Ok;
}

int run(int argc, char** argv) {
    using namespace tellura::cli;
    // Leaves out the program's name. With an argc of 0 there is none to skip, and the range stays
    // empty.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        std::fputs("tellura: a subcommand is needed (see tellura --help)\n", stderr);
        return UsageError;
    }
    // All the words go along, so "--help sun" is refused for its second word. A lone "-" is too
    // short to be an option and fails below as an unknown subcommand.
    if (args[0].size() > 1 && args[0][0] == '-') return topLevel(args);
    std::string_view name = args[0];
    std::span<const std::string_view> rest = std::span<const std::string_view>(args).subspan(1);
    // tellura help, and tellura help SUBCOMMAND for SUBCOMMAND --help.
    static const std::vector<std::string_view> helpOption = {"--help"};
    if (name == "help") {
        if (rest.empty()) return topLevel(helpOption);
        if (rest.size() > 1) return refuse("tellura help takes one subcommand, not " + shown(rest[1]));
        name = rest[0];
        // "help map" now continues as "map --help". The span does not own its words, which is why
        // helpOption is static.
        rest = helpOption;
    }
    // The subcommand gets the words after its name and its result is the exit status. "help" has
    // no row, so "help help" ends in the message below.
    for (const Subcommand& s : table())
        if (s.name == name) return s.run(rest);
    // Built from the table, so the list in the message matches what can be run.
    std::string names;
    for (const Subcommand& s : table()) names += (names.empty() ? "" : ", ") + std::string(s.name);
    std::fprintf(stderr, "tellura: unknown subcommand %s (the subcommands are %s; see tellura --help)\n",
                 shown(name).c_str(), names.c_str());
    return UsageError;
}

}  // namespace

// The views made in run() point into argv, which lasts as long as the process.
int main(int argc, char** argv) {
    return tellura::guardedMain("tellura", [&] { return run(argc, argv); });
}
