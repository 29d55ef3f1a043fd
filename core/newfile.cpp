#include "core/newfile.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace tellura {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view nameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t randomCharacters = 6;

bool isNameCharacter(char c) { return nameCharacters.find(c) != std::string_view::npos; }

}  // namespace

int createUniqueFile(const fs::path& dir, const std::string& prefix, fs::path& path, mode_t mode) {
    // Seeded per thread from the system's randomness: two instances (or
    // two threads) never walk the same names.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, nameCharacters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < randomCharacters; ++i) name += nameCharacters[pick(random)];
        path = dir.empty() ? fs::path(name) : dir / name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool isUniqueFileName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + randomCharacters || !name.starts_with(prefix)) return false;
    for (char c : name.substr(prefix.size()))
        if (!isNameCharacter(c)) return false;
    return true;
}

fs::path writeTarget(const fs::path& name) {
    fs::path path = name;
    std::error_code error;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hop) {
        const fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

FileBeside::~FileBeside() { discard(); }

int FileBeside::create(const std::string& prefix, mode_t mode) {
    fd_ = createUniqueFile(target_.parent_path(), prefix, path_, mode);
    if (fd_ >= 0) return 0;
    path_.clear();
    return errno ? errno : EIO;
}

int FileBeside::createNamed(const std::string& name, mode_t mode) {
    const fs::path path = target_.parent_path().empty() ? fs::path(name) : target_.parent_path() / name;
    ::unlink(path.c_str());
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd_ < 0) return errno ? errno : EIO;
    path_ = path;
    return 0;
}

int FileBeside::keepPermissions() {
    struct stat old {};
    if (::stat(target_.c_str(), &old) != 0) return 0;   // nothing to keep
    // The owner first: changing it clears the set-id bits. Another owner
    // is not permitted to an ordinary user; the group alone may be.
    // Failing both, the new file is the user's own.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        const bool owned =
            ::fchown(fd_, old.st_uid, old.st_gid) == 0 || ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
        static_cast<void>(owned);
    }
    return ::fchmod(fd_, old.st_mode & 07777) == 0 ? 0 : errno;
}

int FileBeside::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd_, bytes + done, size - done);
        if (put < 0) {
            if (errno != EINTR) return errno;
        } else {
            done += static_cast<std::size_t>(put);
        }
    }
    return 0;
}

int FileBeside::close(bool sync) {
    int error = 0;
    // Flushed before the rename, so a crash leaves either the old file or
    // the whole new one.
    if (sync && ::fsync(fd_) != 0 && errno != EINVAL) error = errno;
    if (::close(fd_) != 0 && !error) error = errno ? errno : EIO;
    fd_ = -1;
    return error;
}

int FileBeside::replace() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) return errno;
    path_.clear();
    return 0;
}

int FileBeside::placeUnlessTaken(bool& placed) {
    placed = false;
#ifdef RENAME_NOREPLACE   // not in the browser's C library
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
        placed = true;
        path_.clear();
        return 0;
    }
    if (errno == EEXIST) {
        discard();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without the no-replace rename: a hard link never
    // replaces either.
    if (::link(path_.c_str(), target_.c_str()) == 0) placed = true;
    else if (errno != EEXIST) return errno;
    discard();
    return 0;
}

void FileBeside::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

// ---------------------------------------------------------------------------

namespace {

// The temporary files of a save are named after their target's stem:
// "TLV35.NEW-" and six random characters, so that two instances never
// share one.
std::string temporaryPrefix(const fs::path& target) { return target.stem().string() + ".NEW-"; }

}  // namespace

int writeNewFile(NewFile& file, const std::string& content) {
    FileBeside& f = file.file;
    int error = f.create(temporaryPrefix(f.target()));
    if (!error) error = f.keepPermissions();
    if (!error) error = f.write(content.data(), content.size());
    if (!error) error = f.close();
    if (error) f.discard();
    return error;
}

// A save killed half-way leaves its temporary file. Under the lock no
// other save is under way, so any file of exactly that form is left over;
// so is one of the single name earlier versions used ("TLV35.NEW").
void sweepLeftovers(const std::filesystem::path& target) {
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
