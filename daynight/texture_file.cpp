// JPEG through libjpeg-turbo, its errors turned into exceptions instead of
// the library's default of ending the process.
#include "daynight/texture_file.h"

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

#include "daynight/layout.h"

namespace tellura::daynight {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Corrupt-data warnings count as damage: a picture with grey blocks in it
// is not a map to show.
void onWarning(j_common_ptr info, int level) {
    if (level < 0) onError(info);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The library's calls with the jump its errors take. The texture is the
// caller's, so nothing the jump could leave in an indeterminate state lives
// in this frame; false with the library's message on any error.
bool decode(std::FILE* file, int atLeastWidth, Texture& texture, char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onWarning;
    if (setjmp(errors.jump)) {
        std::memcpy(message, errors.message, sizeof message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    if (atLeastWidth > 0)
        while (info.scale_denom < 8 && static_cast<int>(info.image_width / (info.scale_denom * 2)) >= atLeastWidth)
            info.scale_denom *= 2;
    jpeg_start_decompress(&info);
    texture.width = static_cast<int>(info.output_width);
    texture.height = static_cast<int>(info.output_height);
    texture.rgb.resize(static_cast<std::size_t>(texture.width) * texture.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = texture.rgb.data() + static_cast<std::size_t>(info.output_scanline) * texture.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Texture readTexture(const std::string& path, int atLeastWidth) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw TextureError(path + ": " + std::strerror(errno));
    Texture texture;
    char message[JMSG_LENGTH_MAX] = {};
    if (!decode(file.get(), atLeastWidth, texture, message))
        throw TextureError(path + ": not a readable JPEG map (" + message + ")");
    if (std::abs(texture.width - 2 * texture.height) > 1)
        throw TextureError(path + ": " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                           " is not a world map (it must be twice as wide as high)");
    return texture;
}

int textureWidthFor(Size size) {
    if (size.kind == Projection::Kind::flat) return size.width;
    return globeMapWidth(size.width, size.height);
}

}  // namespace tellura::daynight
