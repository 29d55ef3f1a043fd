/*
 * Encodes 32-bit pixels as 8-bit RGB or RGBA PNG files through libpng, one converted row at a
 * time. The path version opens the file and hands it to the stream version, which owns it from
 * then on and closes it on every way out; the path version then removes what a failure left.
 * Errors inside libpng come back by a long jump, not an exception.
 */
#include "platform/headless/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>

#include "platform/emu/machine.h"

namespace tellura::emu {

namespace {

// libpng's own handlers print their own lines on standard error; these
// stay quiet and leave the errno of the failed write for the caller's one
// message.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              PngAlpha alpha) {
    // Checked before opening, since "wb" would already have emptied an existing file. The product
    // is taken in size_t, where int could overflow.
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    if (!writePng(file, width, height, pixels, alpha)) {
        // remove() may change errno, so the cause of the failed write is kept across it.
        const int error = errno;
        std::remove(path.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool writePng(std::FILE* file, int width, int height, const std::vector<std::uint32_t>& pixels, PngAlpha alpha) {
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height) {
        std::fclose(file);
        return false;
    }
    const int channels = alpha == PngAlpha::Kept ? 4 : 3;
    std::vector<png_byte> row;
    // An allocation failure must not leave the file open, as the caller has given it up.
    try {
        row.resize(std::size_t(width) * channels);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // quietError lands here from any libpng call below. The row buffer is built before this point,
    // so the jump skips no destructor and the buffer is freed on return.
    if (setjmp(png_jmpbuf(png))) {
        const int error = errno;
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        errno = error;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha == PngAlpha::Kept ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            png_byte* out = &row[std::size_t(x) * channels];
            // The cast keeps the low 8 bits: 0x80112233 gives 11, 22, 33 and, with alpha kept, 80.
            out[0] = png_byte(src[x] >> 16);
            out[1] = png_byte(src[x] >> 8);
            out[2] = png_byte(src[x]);
            if (channels == 4) out[3] = png_byte(src[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a failing close counts as a failed write.
    return std::fclose(file) == 0;
}

bool writeScreenPng(const std::string& path, const Machine& machine) {
    return writePng(path, machine.displayWidth(), machine.displayHeight(), machine.renderAll(false));
}

}  // namespace tellura::emu
