#include "core/filebeside.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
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

}  // namespace tellura
