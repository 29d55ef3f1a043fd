/*
 * Creates files under random names by letting the open itself test whether a name is free, and
 * recognises such names later by their shape.
 */
#include "core/uniquefile.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace tellura {

namespace {

constexpr std::string_view nameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t randomCharacters = 6;

bool isNameCharacter(char c) { return nameCharacters.find(c) != std::string_view::npos; }

}  // namespace

int createUniqueFile(const std::filesystem::path& dir, const std::string& prefix, std::filesystem::path& path,
                     mode_t mode) {
    // Seeded per thread from the system's randomness: two instances (or
    // two threads) never walk the same names.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, nameCharacters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < randomCharacters; ++i) name += nameCharacters[pick(random)];
        path = dir.empty() ? std::filesystem::path(name) : dir / name;
        // O_EXCL makes the existence test and the creation one atomic step, so two processes that
        // draw the same name cannot both get the file.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // Only a taken name is worth another draw; any other failure returns -1 at once with
        // open's errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool isUniqueFileName(std::string_view name, std::string_view prefix) {
    // With the prefix "save", only names of 4 + 6 = 10 characters reach the character check.
    if (name.size() != prefix.size() + randomCharacters || !name.starts_with(prefix)) return false;
    for (char c : name.substr(prefix.size()))
        if (!isNameCharacter(c)) return false;
    return true;
}

}  // namespace tellura
