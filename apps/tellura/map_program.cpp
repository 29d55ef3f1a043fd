/*
 * Swaps the current process for the map's program, so after a successful exec nothing below it
 * runs and the caller never gets control back.
 */
#include "apps/tellura/map_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apps/cli/commandline.h"
#include "apps/cli/workdir.h"
#include "core/printable.h"

namespace tellura::cli {

std::filesystem::path mapProgramFor(const std::filesystem::path& executable) {
    return (executable.parent_path() / TELLURA_MAP_PROGRAM).lexically_normal();
}

int runMapProgram(std::span<const std::string_view> args) {
    const std::filesystem::path program = mapProgramFor(ownExecutable());
    std::vector<std::string> words{program.string()};
    for (std::string_view a : args) words.emplace_back(a);
    // The pointers lead into the strings of `words`, which must not change from here on; execv
    // finds the end by the null pointer.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Output still in stdio buffers would be lost with the old process image.
    std::fflush(nullptr);
    ::execv(argv[0], argv.data());
    // Kept at once, since the calls that print may change errno.
    const int error = errno;
    std::fprintf(stderr, "tellura map: cannot run %s: %s (reinstall TELLURA)\n", printableText(words[0], 4096).c_str(),
                 std::strerror(error));
    return Stopped;
}

}  // namespace tellura::cli
