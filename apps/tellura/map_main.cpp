// The program `tellura map` runs: the map's libraries (SDL, FreeType,
// libjpeg, libpng) are loaded here, never by tellura's other subcommands.
#include <string_view>
#include <vector>

#include "apps/tellura/map_command.h"
#include "core/stop.h"

int main(int argc, char** argv) {
    return tellura::guardedMain("tellura map", [&] {
        const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return tellura::runMapCommand(args);
    });
}
