// Running a piece of a test where the working directory cannot be searched
// or cannot be written, as when a user starts a program in a directory
// whose permissions shut them out. Root may do anything, so the piece runs
// in a child process that gives up root for an unprivileged user.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tellura::testing {

// Runs `piece` in a child whose working directory is a new directory
// `locked` inside the current one, which it may not search; returns what
// `piece` returns, or nothing when no unprivileged user could be taken.
// What the child reports back through a pipe; nothing when it failed.
template <typename Prepare, typename Piece>
std::optional<std::string> inChildWithout(Prepare&& prepare, Piece&& piece) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        if (!prepare(::geteuid() == 0)) ::_exit(76);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        const std::string out = piece();
        const bool written = ::write(channel[1], out.data(), out.size()) == ssize_t(out.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

template <typename Piece>
std::optional<std::string> inUnsearchableDirectory(Piece&& piece) {
    auto out = inChildWithout(
        [](bool root) {
            return ::mkdir("locked", 0700) == 0 && ::chdir("locked") == 0 && (root || ::chmod(".", 0) == 0);
        },
        piece);
    std::error_code ignored;
    std::filesystem::permissions("locked", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all("locked", ignored);
    return out;
}

// The current directory, with its files, readable but not writable.
template <typename Piece>
std::optional<std::string> inReadOnlyDirectory(Piece&& piece) {
    auto out = inChildWithout(
        [](bool root) {
            if (!root) return ::chmod(".", 0555) == 0;
            // Root's files, readable by the user it becomes.
            for (const auto& entry : std::filesystem::directory_iterator("."))
                if (::chmod(entry.path().c_str(), 0644) != 0) return false;
            return ::chmod(".", 0755) == 0;
        },
        piece);
    ::chmod(".", 0700);
    return out;
}

}  // namespace tellura::testing
