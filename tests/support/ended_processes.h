// Scratch folders named after the process that made them: "PREFIX", the
// process id, a dash and anything. A process that is killed never runs its
// exit handlers, so whoever starts next removes the folders of processes
// that are gone (libFuzzer's fork mode kills and restarts its children).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tellura::testing {

// The process id a name of that form holds; 0 for any other name.
inline pid_t folderOwner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return pid_t(std::stol(std::string(rest.substr(0, dash))));
}

// Removes what `dir` holds under names of that form whose process has
// ended; a process that runs, or that this one may not signal, keeps its own.
inline void removeFoldersOfEndedProcesses(const std::filesystem::path& dir, std::string_view prefix) {
    std::error_code e;
    std::vector<std::filesystem::path> ended;
    for (std::filesystem::directory_iterator it(dir, e), end; !e && it != end; it.increment(e)) {
        const pid_t owner = folderOwner(it->path().filename().string(), prefix);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) ended.push_back(it->path());
    }
    for (const auto& path : ended) std::filesystem::remove_all(path, e);
}

}  // namespace tellura::testing
