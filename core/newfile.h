// Replacing files so that neither a failure half-way nor a second instance
// at work on the same files leaves a broken or mixed one: each new file is
// written whole beside its target under a name of its own, then renamed
// over it, while a lock keeps other instances' saves out.
#pragma once

#include <filesystem>
#include <string>

namespace tellura {

// Where a save of `fileName` lands: the file itself or, when it is a
// symbolic link, the file the link leads to, so that the link stays a link.
std::filesystem::path saveTarget(const char* fileName);

// A file written completely beside its target before it replaces it.
struct NewFile {
    const char* name;                   // as the program knows it, for messages
    std::filesystem::path target;       // saveTarget(name)
    std::filesystem::path temporary;    // empty until made
};

NewFile newFileFor(const char* fileName);

// Writes the whole content to a new file beside the target, named after
// the target's stem ("TLV35.NEW-" and six random characters), with the old
// file's permissions (and owner, where that is permitted), flushed to the
// medium; 0 or the error. Nothing is left when it fails.
int writeNewFile(NewFile& file, const std::string& content);

// Removes the new file, when there is one.
void removeTemporary(NewFile& file);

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
