#include "apps/tellura/picture_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/newfile.h"

namespace tellura::map {

namespace {

struct Strip {
    std::unique_ptr<std::uint8_t[]> deflated;   // only what deflate writes is touched
    std::size_t size = 0;
    uLong adler = 1;
    uLong length = 0;   // filtered bytes
    std::exception_ptr failure;
};

// Rows [y0, y1) as RGB with the Sub filter, deflated raw; the last strip
// finishes the stream, the others end with a sync flush. The rows are
// filtered a few at a time into a buffer that stays in the cache.
void deflateStrip(const std::uint8_t* rgba, int width, int y0, int y1, bool last, Strip& out) {
    constexpr int Batch = 8;
    const std::size_t rowBytes = std::size_t(width) * 3 + 1;
    std::vector<std::uint8_t> filtered(rowBytes * Batch);
    z_stream z{};
    // Runs only: after the Sub filter the night side and the seas are runs
    // of zeros, and the rest of a photograph has few longer matches. Smaller
    // than level 1's matching here, and a little faster.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
    out.length = uLong(rowBytes * std::size_t(y1 - y0));
    // One sync flush at the end adds 5 bytes to the bound of a single call.
    const std::size_t capacity = deflateBound(&z, out.length) + 16;
    out.deflated.reset(new std::uint8_t[capacity]);
    z.next_out = out.deflated.get();
    z.avail_out = uInt(capacity);
    int status = Z_OK;
    for (int y = y0; y < y1; y += Batch) {
        const int rows = std::min(Batch, y1 - y);
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* in = rgba + std::size_t(y + r) * std::size_t(width) * 4;
            std::uint8_t* row = filtered.data() + rowBytes * std::size_t(r);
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
        const uInt bytes = uInt(rowBytes * std::size_t(rows));
        out.adler = adler32(out.adler, filtered.data(), bytes);
        z.next_in = filtered.data();
        z.avail_in = bytes;
        const bool end = y + rows == y1;
        status = deflate(&z, end ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
        if (z.avail_in != 0 || status == Z_STREAM_ERROR) break;
    }
    const bool whole = z.avail_in == 0 && (last ? status == Z_STREAM_END : status == Z_OK && z.avail_out > 0);
    out.size = capacity - z.avail_out;
    deflateEnd(&z);
    if (!whole) throw std::runtime_error("zlib could not compress the picture");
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
            Strip& part = parts[std::size_t(s)];
            const auto work = [=, &part] {
                try {
                    deflateStrip(rgba, width, y0, y1, last, part);
                } catch (...) {
                    part.failure = std::current_exception();
                }
            };
            if (last) work();
            else workers.emplace_back(work);
        }
        for (std::thread& t : workers) t.join();
    }
    for (const Strip& p : parts)
        if (p.failure) std::rethrow_exception(p.failure);
    // The zlib stream: its header, the strips one after another, the
    // checksum of all filtered bytes.
    std::size_t total = 2 + 4;
    for (const Strip& p : parts) total += p.size;
    std::vector<std::uint8_t> idat = {0x78, 0x01};
    idat.reserve(total);
    uLong adler = 1;
    for (const Strip& p : parts) {
        idat.insert(idat.end(), p.deflated.get(), p.deflated.get() + p.size);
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
    FileBeside picture(writeTarget(given));
    const std::string base = picture.target().filename().string();
    int e = picture.create("." + base + ".part-", 0644);
    if (!e) e = picture.write(bytes.data(), bytes.size());
    if (!e) e = picture.close(false);
    if (!e) e = picture.replace();
    if (e) {
        error = "cannot write " + given + ": " + std::strerror(e);
        return false;
    }
    return true;
}

}  // namespace tellura::map
