// Replacing files so that neither a failure half-way nor a second instance
// at work on the same files leaves a broken or mixed one: each new file is
// written whole beside its target under a name of its own, then renamed
// over it. The settings (under a lock of the pair), the pictures of F12,
// --snapshot and tellura map, and the copies seeding a working directory
// are all written so.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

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

// ---------------------------------------------------------------------------
// The settings' save: both files of the pair written whole before either
// replaces its old one.

// A new file for `fileName`, beside the file a link by that name leads to.
struct NewFile {
    const char* name;   // as the program knows it, for messages
    FileBeside file;
    explicit NewFile(const char* fileName) : name(fileName), file(writeTarget(fileName)) {}
};

// Writes the whole content to a new file beside the target, named after
// the target's stem ("TLV35.NEW-" and six random characters), with the old
// file's permissions (and owner, where that is permitted), flushed to the
// medium; 0 or the error. Nothing is left when it fails.
int writeNewFile(NewFile& file, const std::string& content);

// Removes the new files of `target` a killed save left: exactly the names
// writeNewFile gives, and "TLV35.NEW" of earlier versions. Only for a
// caller that holds the lock, when no other save can be under way.
void sweepLeftovers(const std::filesystem::path& target);

// The lock two instances saving into one directory take, on a lock file
// ("TLV35.LCK" for "TLV35.DAT") in the working directory that is never
// removed (removing it would let a third instance lock a new file while
// the second still holds the old one). Exclusive for a save, shared for a
// load; held until the object ends.
constexpr int lockWaitMilliseconds = 5000;

std::filesystem::path lockFileFor(const char* fileName);

class PairLock {
public:
    enum State { Held, Unavailable, Busy };

    // Waits up to lockWaitMilliseconds. A save makes the lock file when
    // there is none; a load only uses one that is there. A directory that
    // cannot hold one, or a file system without locks, goes unlocked.
    PairLock(const std::filesystem::path& file, bool exclusive);
    ~PairLock();
    PairLock(const PairLock&) = delete;
    PairLock& operator=(const PairLock&) = delete;

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = Unavailable;
};

// True when both names lead to one file (a link, hard or symbolic).
bool sameFile(const char* first, const char* second);

}  // namespace tellura
