// New files under names no other process can be using: the temporary
// files that are written completely, then renamed over their targets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace tellura {

// Creates a new file in `dir` (empty: the working directory) named
// `prefix` followed by six random letters and digits, never one that
// exists, with `mode` less the umask. Returns its descriptor (close on
// exec) and sets `path`, or returns -1 with errno set.
int createUniqueFile(const std::filesystem::path& dir, const std::string& prefix, std::filesystem::path& path,
                     mode_t mode = 0666);

// True when `name` is `prefix` followed by six letters and digits: a name
// createUniqueFile gives.
bool isUniqueFileName(std::string_view name, std::string_view prefix);

}  // namespace tellura
