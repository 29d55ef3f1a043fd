#include "core/newfile.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/uniquefile.h"

namespace tellura {

namespace {

// The temporary files of a save are named after their target's stem:
// "TLV35.NEW-" and six random characters, so that two instances never
// share one.
std::string temporaryPrefix(const std::filesystem::path& target) {
    return target.stem().string() + ".NEW-";
}

}  // namespace

std::filesystem::path saveTarget(const char* fileName) {
    namespace fs = std::filesystem;
    fs::path path = fileName;
    std::error_code error;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hop) {
        fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

NewFile newFileFor(const char* fileName) { return NewFile{fileName, saveTarget(fileName), {}}; }

void removeTemporary(NewFile& file) {
    if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
    file.temporary.clear();
}

int writeNewFile(NewFile& file, const std::string& content) {
    const int fd = createUniqueFile(file.target.parent_path(), temporaryPrefix(file.target), file.temporary);
    if (fd < 0) {
        file.temporary.clear();
        return errno ? errno : EIO;
    }
    int error = 0;
    struct stat old {};
    if (::stat(file.target.c_str(), &old) == 0) {
        // The owner first: changing it clears the set-id bits.
        // Another owner is not permitted to an ordinary user; the group
        // alone may be. Failing both, the new file is the user's own.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            const bool owned = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                               ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
            static_cast<void>(owned);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    }
    for (std::size_t done = 0; !error && done < content.size();) {
        const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
        if (put < 0) {
            if (errno != EINTR) error = errno;
        } else {
            done += static_cast<std::size_t>(put);
        }
    }
    // Flushed to the medium before the rename, so a crash leaves either
    // the old file or the whole new one. Devices that cannot sync say EINVAL.
    if (!error && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && !error) error = errno ? errno : EIO;
    if (error) removeTemporary(file);
    return error;
}

// A save killed half-way leaves its temporary file. Under the lock no
// other save is under way, so any file of exactly that form is left over;
// so is one of the single name earlier versions used ("TLV35.NEW").
void sweepLeftovers(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string prefix = temporaryPrefix(target);
    const std::string earlier = target.stem().string() + ".NEW";
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code error;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if ((name == earlier || isUniqueFileName(name, prefix)) && !it->is_directory(error) &&
            name != target.filename().string())
            found.push_back(it->path());
    }
    for (const fs::path& path : found) ::unlink(path.c_str());
}

std::filesystem::path lockFileFor(const char* fileName) {
    std::filesystem::path lock = fileName;
    lock.replace_extension(".LCK");
    return lock;
}

PairLock::PairLock(const std::filesystem::path& file, bool exclusive) {
    fd_ = exclusive ? ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666) : -1;
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        // A save there fails on its own new files, with its own message.
        state_ = Unavailable;
        return;
    }
    // Polled, since flock itself cannot give up after a while; a save
    // takes milliseconds, so the first retries nearly always get it.
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (int waited = 0, step = 1;; waited += step, step = std::min(step * 2, 50)) {
        if (::flock(fd_, operation) == 0) {
            state_ = Held;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            state_ = Unavailable;   // a file system without locks
            return;
        }
        if (waited >= lockWaitMilliseconds) break;
        struct timespec pause {0, step * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    state_ = Busy;
}

PairLock::~PairLock() {
    if (fd_ >= 0) ::close(fd_);   // which releases the lock
}

bool sameFile(const char* first, const char* second) {
    struct stat a {}, b {};
    return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace tellura
