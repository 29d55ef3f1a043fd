// Reading the maps: a JPEG written here, read back at full and reduced
// size, and every way a map file can be unusable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "daynight/texture_file.h"

namespace tellura::daynight::testing {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test programs running at the same time out of each other's
// files. The destructor deletes the folder with its contents even when a failed ASSERT returns
// early. Two of these alive at once in one process would share the path, so each test holds just
// one.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("tellura-texture-" + std::to_string(::getpid()));
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder() { fs::remove_all(path); }
};

// A width x height JPEG, red rising left to right, blue at the bottom half.
std::vector<unsigned char> jpegBytes(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and zero, the library allocates the output buffer itself and enlarges it
    // as needed. It belongs to the caller afterwards, hence the free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the colour space and component count, so those are set first; the
    // quality comes after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Runs from 0 in the first column to 255 in the last, so the width must be at least 2.
            row[3 * x] = static_cast<unsigned char>(x * 255 / (width - 1));
            row[3 * x + 1] = 100;
            row[3 * x + 2] = y < height / 2 ? 0 : 255;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Flushes the last bytes and settles buffer and size, so the copy has to come after it.
    // Destroying the compressor does not release the buffer.
    jpeg_finish_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

void write(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // reader opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

TEST(TextureFile, ReadsAtFullSizeOrReducedByTheDecoder) {
    ScratchFolder scratch;
    const fs::path file = scratch.path / "map.jpg";
    write(file, jpegBytes(512, 256));
    // The expected width is the smallest of 512, 256, 128 and 64 that is not below the request:
    // 300 stays at 512 because 256 would be too small, and 100 gives 128. Zero asks for full size,
    // and even a request of 1 stops at an eighth.
    const struct {
        int atLeast, width;
    } cases[] = {{0, 512}, {512, 512}, {300, 512}, {256, 256}, {100, 128}, {64, 64}, {1, 64}};
    for (const auto& c : cases) {
        const Texture t = readTexture(file.string(), c.atLeast);
        ASSERT_EQ(t.width, c.width) << c.atLeast;
        ASSERT_EQ(t.height, c.width / 2) << c.atLeast;
        ASSERT_EQ(t.rgb.size(), static_cast<std::size_t>(t.width) * t.height * 3);
        // The picture's content survives: red rises along a row, blue only below.
        const auto at = [&](int x, int y, int channel) { return t.rgb[(static_cast<std::size_t>(y) * t.width + x) * 3 + channel]; };
        // The margins leave room for JPEG loss and for averaging. At width 64, column 2 covers
        // source columns 16 to 23, with reds of 7 to 11, and column 61 covers 488 to 495, with
        // reds of 243 to 247.
        EXPECT_LT(at(2, 2, 0), 20) << c.atLeast;
        EXPECT_GT(at(t.width - 3, 2, 0), 235) << c.atLeast;
        EXPECT_LT(at(t.width / 2, 2, 2), 20) << c.atLeast;
        EXPECT_GT(at(t.width / 2, t.height - 3, 2), 235) << c.atLeast;
    }
}

TEST(TextureFile, RefusesWhatIsNotAWholeWorldMap) {
    ScratchFolder scratch;
    const std::vector<unsigned char> good = jpegBytes(256, 128);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;   // part of the message
    };
    // The cut file keeps a valid header, and libjpeg by default only warns about missing data and
    // fills in the rest, so the reader has to turn that into an error. The square one decodes
    // properly and fails on its shape alone.
    const Case cases[] = {
        {"empty.jpg", {}, "not a readable JPEG"},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a readable JPEG"},
        {"cut.jpg", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2), "not a readable JPEG"},
        {"square.jpg", jpegBytes(128, 128), "not a world map"},
    };
    for (const Case& c : cases) {
        const fs::path file = scratch.path / c.name;
        write(file, c.bytes);
        try {
            readTexture(file.string());
            ADD_FAILURE() << c.name << " was read";
        } catch (const TextureError& e) {
            const std::string what = e.what();
            // The message must name the file, give the reason and fit on one line.
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
    EXPECT_THROW(readTexture((scratch.path / "missing.jpg").string()), TextureError);
}

TEST(TextureFile, TheInstalledMapsAreWholeAndLargeEnough) {
    for (const char* name : {dayTextureFile, nightTextureFile}) {
        const Texture t = readTexture(std::string(TELLURA_DATA_DIR) + "/" + name);
        EXPECT_GE(t.width, 4096) << name;
        EXPECT_EQ(t.width, 2 * t.height) << name;
    }
}

TEST(PreparedTextures, RefuseBadMapsAndSizes) {
    Texture good;
    good.width = 64;
    good.height = 32;
    good.rgb.assign(64 * 32 * 3, 0);
    Texture square = good;
    square.height = 64;
    square.rgb.assign(64 * 64 * 3, 0);
    // Still claims 64 by 32 with only 10 bytes behind it, so accepting it would mean reading past
    // the end.
    Texture shortData = good;
    shortData.rgb.resize(10);
    const Size fine{Projection::Kind::flat, 640, 320};
    EXPECT_NO_THROW(prepareTextures(good, good, fine));
    EXPECT_THROW(prepareTextures(square, good, fine), std::invalid_argument);
    EXPECT_THROW(prepareTextures(good, shortData, fine), std::invalid_argument);
    EXPECT_THROW(prepareTextures(Texture{}, good, fine), std::invalid_argument);
    // Each size is one pixel outside a limit while its other side is acceptable, so a single bound
    // is tested at a time.
    for (const Size bad : {Size{Projection::Kind::flat, 319, 200}, Size{Projection::Kind::flat, 320, 199},
                           Size{Projection::Kind::globe, 7681, 1000}, Size{Projection::Kind::flat, 1000, 4321}})
        EXPECT_THROW(prepareTextures(good, good, bad), std::invalid_argument) << bad.width << "x" << bad.height;

    // A render must be given the size its maps were prepared for.
    const PreparedTextures prepared = prepareTextures(good, good, fine);
    Options options;
    options.width = 640;
    options.height = 320;
    EXPECT_NO_THROW(render(Scene{}, options, prepared));
    // One option is changed at a time and then put back, so each refusal has a single cause.
    options.height = 321;
    EXPECT_THROW(render(Scene{}, options, prepared), std::invalid_argument);
    options.height = 320;
    options.projection = Projection::Kind::globe;
    EXPECT_THROW(render(Scene{}, options, prepared), std::invalid_argument);

    // A moment or place that is not a number is refused, not drawn.
    options.projection = Projection::Kind::flat;
    Scene unknown;
    unknown.moment.julianDate = std::nan("");
    EXPECT_THROW(render(unknown, options, prepared), std::invalid_argument);
    // Starts from a fresh scene, or the bad date would still cause the refusal and hide the
    // longitude check.
    unknown = Scene{};
    unknown.observer.where.longitude = INFINITY;
    EXPECT_THROW(render(unknown, options, prepared), std::invalid_argument);
}

}  // namespace
}  // namespace tellura::daynight::testing
