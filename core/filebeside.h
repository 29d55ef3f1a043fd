// Files written whole beside their targets, then renamed over them: a
// failed or killed write leaves the old file (or none) under the name,
// never part of a new one. The settings, the pictures of F12 and of
// --snapshot, tellura map's pictures and the copies seeding a working
// directory are all written so.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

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

// Where a write to `name` lands: the name itself or, when it is a symbolic
// link (or a chain of them), the file the last link leads to, so that the
// link stays a link. The file need not exist yet.
std::filesystem::path writeTarget(const std::filesystem::path& name);

// One new file beside `target`. Each step returns 0 or the errno of its
// failure; the new file is removed on destruction unless put in place.
class FileBeside {
public:
    explicit FileBeside(std::filesystem::path target) : target_(std::move(target)) {}
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // The new file under `prefix` and six random characters, so that two
    // processes never share one.
    int create(const std::string& prefix, mode_t mode = 0666);
    // The new file under `name` (in the target's folder), for callers that
    // must tell their own leftovers by name; an old file of that name goes.
    int createNamed(const std::string& name, mode_t mode = 0666);
    // The old target's permissions, and its owner where that is permitted.
    int keepPermissions();
    int write(const void* data, std::size_t size);
    // The open descriptor, for a writer of its own (which may close it:
    // then say so with released()).
    int descriptor() const { return fd_; }
    void released() { fd_ = -1; }
    // Closes the new file, flushed to the medium first when `sync`
    // (devices that cannot sync are not a failure).
    int close(bool sync = true);
    // Renames the closed new file over the target.
    int replace();
    // Renames it to the target only where nothing has that name yet (then
    // `placed` stays false and the new file goes): the file there wins.
    int placeUnlessTaken(bool& placed);
    // Removes the new file now.
    void discard();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path target_;
    std::filesystem::path path_;   // empty until made, and once put in place or removed
    int fd_ = -1;
};

}  // namespace tellura
