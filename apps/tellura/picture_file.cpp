#include "apps/tellura/picture_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace tellura::map {

namespace {

struct Strip {
    std::vector<std::uint8_t> deflated;
    uLong adler = 1;
    uLong length = 0;   // filtered bytes
};

// Rows [y0, y1) as RGB with the Sub filter, deflated raw; the last strip
// finishes the stream, the others end with a sync flush.
void deflateStrip(const std::uint8_t* rgba, int width, int y0, int y1, bool last, Strip& out) {
    const std::size_t rowBytes = std::size_t(width) * 3 + 1;
    std::vector<std::uint8_t> filtered(rowBytes * std::size_t(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* in = rgba + std::size_t(y) * std::size_t(width) * 4;
        std::uint8_t* row = filtered.data() + rowBytes * std::size_t(y - y0);
        row[0] = 1;   // Sub
        std::uint8_t prev[3] = {0, 0, 0};
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const std::uint8_t v = in[std::size_t(x) * 4 + std::size_t(c)];
                row[1 + std::size_t(x) * 3 + std::size_t(c)] = std::uint8_t(v - prev[c]);
                prev[c] = v;
            }
        }
    }
    out.length = uLong(filtered.size());
    out.adler = adler32(1, filtered.data(), uInt(filtered.size()));
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    out.deflated.resize(deflateBound(&z, uLong(filtered.size())) + 16);
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    z.next_out = out.deflated.data();
    z.avail_out = uInt(out.deflated.size());
    deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    out.deflated.resize(out.deflated.size() - z.avail_out);
    deflateEnd(&z);
}

struct Sink {
    std::vector<std::uint8_t>* bytes;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + length);
}

void noFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height, int threads) {
    if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // Strips of at least 32 rows: fewer dictionary restarts than threads
    // would allow on small pictures cost nothing in time.
    const int strips = std::max(1, std::min(threads, height / 32));
    std::vector<Strip> parts(static_cast<std::size_t>(strips));
    {
        std::vector<std::thread> workers;
        for (int s = 0; s < strips; ++s) {
            const int y0 = int(std::int64_t(height) * s / strips), y1 = int(std::int64_t(height) * (s + 1) / strips);
            const bool last = s == strips - 1;
            if (last) deflateStrip(rgba, width, y0, y1, true, parts[std::size_t(s)]);
            else workers.emplace_back(deflateStrip, rgba, width, y0, y1, false, std::ref(parts[std::size_t(s)]));
        }
        for (std::thread& t : workers) t.join();
    }
    // The zlib stream: its header, the strips one after another, the
    // checksum of all filtered bytes.
    std::vector<std::uint8_t> idat = {0x78, 0x01};
    uLong adler = 1;
    for (const Strip& p : parts) {
        idat.insert(idat.end(), p.deflated.begin(), p.deflated.end());
        adler = adler32_combine(adler, p.adler, z_off_t(p.length));
    }
    for (int shift = 24; shift >= 0; shift -= 8) idat.push_back(std::uint8_t(adler >> shift));

    std::vector<std::uint8_t> file;
    file.reserve(idat.size() + 1024);
    Sink sink{&file};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the picture");
    }
    png_set_write_fn(png, &sink, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The compressed rows go in as IDAT chunks of libpng's own framing.
    constexpr std::size_t Chunk = 1 << 20;
    for (std::size_t at = 0; at < idat.size(); at += Chunk)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat.data() + at,
                        std::min(Chunk, idat.size() - at));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return file;
}

bool replaceFile(const std::string& given, const std::vector<std::uint8_t>& bytes, std::string& error) {
    // A symbolic link stays one: the file it leads to is replaced.
    std::string path = given;
    struct stat link;
    if (::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* target = ::realpath(given.c_str(), nullptr)) {
            path = target;
            std::free(target);
        } else {
            // A link to a picture not made yet.
            std::error_code e;
            const std::filesystem::path to = std::filesystem::read_symlink(given, e);
            if (!e) path = to.is_absolute() ? to.string() : (std::filesystem::path(given).parent_path() / to).string();
        }
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string temporary = dir + "." + base + ".part-" + std::to_string(::getpid());
    auto fail = [&](int e) {
        ::unlink(temporary.c_str());
        error = "cannot write " + given + ": " + std::strerror(e);
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write " + given + ": " + std::strerror(errno);
        return false;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return fail(e);
        }
        done += std::size_t(put);
    }
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    return true;
}

}  // namespace tellura::map
