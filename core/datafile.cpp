/*
 * Reads whole files through POSIX calls and turns each failure into a reason in words.
 * tryReadDataFile does the work; readDataFile and requireDataFile call it and stop the program
 * with that reason and the restore advice. Messages draw on one process-wide FileHome, which must
 * be set before a stop to have an effect. It changes only the wording: files are opened by the
 * name as given.
 */
#include "core/datafile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/printable.h"
#include "core/stop.h"

namespace tellura {

const char* const restoreAdvice =
    "Copy the installation's file into the working directory the program is started from, "
    "then start the program again.";
const char* const saveAdvice =
    "Free some disk space or make the working directory writable, then start the program again.";

namespace {
FileHome& home() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static FileHome where;
    return where;
}
}  // namespace

void setFileHome(FileHome where) { home() = std::move(where); }

std::string fileStopText(const std::string& name, const std::string& wrong, const std::string& todo) {
    const std::string& dir = home().dir;
    // Only a relative name is put under the directory: "/data" and "a.dat" give "/data/a.dat",
    // while an absolute name stays as it is. A directory ending in a slash gets no second one.
    const bool under = !dir.empty() && !name.empty() && name[0] != '/';
    const std::string path = under ? dir + (dir.back() == '/' ? "" : "/") + name : name;
    // The directory is the user's: its bytes are shown, never acted on.
    return printableText(path, 4096) + ": " + wrong + ". " + todo;
}

std::string restoreAdviceFor(const std::string& name) {
    // An unset std::function tests false, which selects the general advice.
    return home().restore ? home().restore(name) : std::string(restoreAdvice);
}

void damagedFileStop(const std::string& name, const std::string& wrong) {
    fatalStop(fileStopText(name, wrong, restoreAdviceFor(name)));
}

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a plain file";
}

// Owns a file descriptor, so every return of the reader closes it. Copying is barred because two
// owners would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A failed open leaves -1, for which there is nothing to close.
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> tryReadDataFile(const std::string& name, std::size_t limit, Oversize oversize,
                                           std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Not blocking: opening a FIFO with no writer would wait forever.
    Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return refuse("the file is missing");
        return refuse(std::string("the file cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat status {};
    // Asks about the open descriptor and not the name, so the check and the reads concern the same
    // file.
    if (::fstat(file.get(), &status) != 0)
        return refuse(std::string("the file cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(status.st_mode)) return refuse(kindOf(status.st_mode));
    // Not blocking was needed for the open alone; the reads below go back to the ordinary mode.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    // One byte more than the limit tells a file that is too long.
    std::string bytes;
    bytes.resize(limit + 1);
    std::size_t got = 0;
    // read may deliver less than asked, so it repeats until the buffer is full or 0 marks the end.
    // With a limit of 100, a file of 100 bytes ends at 100 and a longer one at 101.
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // A signal interrupted the call before any data came; this is no error of the file.
            if (errno == EINTR) continue;
            return refuse(std::string("the file cannot be read (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        if (oversize == Oversize::Refuse)
            return refuse("the file is longer than the " + std::to_string(limit) +
                          " bytes such a file can hold");
        got = limit;
    }
    // Cuts off the unused rest of the buffer and, under KeepStart, the extra byte.
    bytes.resize(got);
    return bytes;
}

void requireDataFile(const std::string& name) {
    std::string why;
    // Limit 0 with KeepStart accepts any length; at most one byte is fetched, and it is dropped.
    if (!tryReadDataFile(name, 0, Oversize::KeepStart, &why)) damagedFileStop(name, why);
}

std::string readDataFile(const std::string& name, std::size_t limit, Oversize oversize) {
    std::string why;
    std::optional<std::string> bytes = tryReadDataFile(name, limit, oversize, &why);
    // Does not return, so the value below is present.
    if (!bytes) damagedFileStop(name, why);
    return std::move(*bytes);
}

}  // namespace tellura
