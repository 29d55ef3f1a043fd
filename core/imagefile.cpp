/*
 * Reads and writes memory images behind a seven-byte header. readImage does all the checking and
 * words the reason for a refusal; the two public readers differ only in what they do with it, one
 * dropping it and returning false, the other stopping the program. Writing gathers the outcome of
 * each step and stops once at the end with the first error.
 */
#include "core/imagefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "core/datafile.h"
#include "core/stop.h"

namespace tellura {

namespace {

constexpr std::uint8_t imageMark = 0xFD;
// The mark byte and three two-byte words: segment at 1, offset at 3, length at 5.
constexpr std::size_t headerBytes = 7;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads the image; on failure says why in `why` and returns false.
bool readImage(const std::string& path, MemoryImage& image, std::string& why) {
    // The header's length counts; a trailing end-of-file mark or other
    // bytes beyond it are not part of the image, so more is never read.
    const std::optional<std::string> file = tryReadDataFile(path, headerBytes + 0xFFFF, Oversize::KeepStart, &why);
    if (!file) return false;
    if (file->size() < headerBytes) {
        why = "the file is damaged: it is shorter than the 7-byte header of a memory image";
        return false;
    }
    // Read as unsigned bytes, since a plain char may be signed and would then never equal FDh.
    const auto* header = reinterpret_cast<const std::uint8_t*>(file->data());
    if (header[0] != imageMark) {
        why = "the file is damaged: it is not a memory image (its first byte is not FDh)";
        return false;
    }
    // Low byte first: 00h then 96h gives 9600h, which is 38400.
    auto word = [&](int at) {
        return static_cast<std::uint16_t>(header[at] | (header[at + 1] << 8));
    };
    const std::size_t length = word(5);
    // The size was checked against the header above, so this subtraction cannot wrap below zero.
    if (file->size() - headerBytes < length) {
        why = "the file is damaged: it is truncated, holding fewer than the " + std::to_string(length) +
              " bytes its header announces";
        return false;
    }
    // Filled apart and moved over at the end, so the caller's image is untouched by a failed read.
    MemoryImage read;
    read.segment = word(1);
    read.offset = word(3);
    read.bytes.assign(header + headerBytes, header + headerBytes + length);
    image = std::move(read);
    return true;
}

}  // namespace

bool tryReadMemoryImage(const std::string& path, MemoryImage& image) {
    std::string why;
    return readImage(path, image, why);
}

MemoryImage readMemoryImage(const std::string& path) {
    MemoryImage image;
    std::string why;
    if (!readImage(path, image, why)) damagedFileStop(path, why);
    return image;
}

void writeMemoryImage(const std::string& path, const MemoryImage& image) {
    // Checked before the length is narrowed to 16 bits, where 65536 would turn into 0.
    if (image.bytes.size() > 0xFFFF)
        fatalStop(fileStopText(path,
                               "an image of " + std::to_string(image.bytes.size()) +
                                   " bytes does not fit a memory image file (at most 65535)",
                               "This is a fault of the program; please report it."));
    const auto length = static_cast<std::uint16_t>(image.bytes.size());
    const std::uint8_t header[headerBytes] = {
        imageMark,
        static_cast<std::uint8_t>(image.segment & 0xFF), static_cast<std::uint8_t>(image.segment >> 8),
        static_cast<std::uint8_t>(image.offset & 0xFF), static_cast<std::uint8_t>(image.offset >> 8),
        static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8),
    };
    // Cleared so that a failure which sets no errno is not reported with an older one; it then
    // shows as EIO below.
    errno = 0;
    File file(std::fopen(path.c_str(), "wb"));
    bool ok = file != nullptr;
    ok = ok && std::fwrite(header, 1, headerBytes, file.get()) == headerBytes;
    ok = ok && std::fwrite(image.bytes.data(), 1, length, file.get()) == length;
    ok = ok && std::fflush(file.get()) == 0;
    // Taken before fclose, which may change errno.
    int error = errno;
    // release() gives up ownership, so the file is not closed a second time on leaving. A failed
    // close counts as a failed write, because buffered data may be lost there, but it does not
    // displace an earlier error.
    if (file && std::fclose(file.release()) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        fatalStop(fileStopText(path,
                               std::string("the image file cannot be written (") +
                                   std::strerror(error ? error : EIO) + ")",
                               saveAdvice));
}

}  // namespace tellura
