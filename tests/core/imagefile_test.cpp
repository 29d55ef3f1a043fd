/*
 * Writes and reads memory image files, which hold a 7-byte header and then the bytes, and checks
 * both the file's exact content and what comes back. The two ways of reading are held to the same
 * bad files: tryReadMemoryImage returns false and leaves the caller's image alone, while
 * readMemoryImage throws a FatalStop that names the file and the reason. Files are made in the
 * test's working directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/imagefile.h"
#include "core/stop.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

class ImageFiles : public testing::WorkDir {};

// Builds the expected header independently of the writer: the marker byte 0xFD, then segment,
// offset and length, each with its low byte first. Offset 0x1234 becomes 34 12.
std::string header(std::uint16_t segment, std::uint16_t offset, std::uint16_t length) {
    return std::string{'\xFD',
                       static_cast<char>(segment & 0xFF), static_cast<char>(segment >> 8),
                       static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8),
                       static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
}

TEST_F(ImageFiles, WritesHeaderThenBytes) {
    MemoryImage image;
    image.segment = 0xA000;
    image.offset = 0x1234;
    image.bytes = {1, 2, 0xFF};
    writeMemoryImage("TEMP.DUM", image);
    EXPECT_EQ(readFile("TEMP.DUM"), header(0xA000, 0x1234, 3) + "\x01\x02\xFF");

    MemoryImage back = readMemoryImage("TEMP.DUM");
    EXPECT_EQ(back.segment, 0xA000);
    EXPECT_EQ(back.offset, 0x1234);
    EXPECT_EQ(back.bytes, image.bytes);
}

TEST_F(ImageFiles, FullPlaneRoundTrip) {
    MemoryImage plane;
    plane.segment = 0xA000;
    plane.bytes.resize(38400);
    // As 7 is odd, the pattern runs through all 256 byte values, zero and 0x1A included, so a byte
    // that was altered or taken for an end mark would be noticed.
    for (std::size_t i = 0; i < plane.bytes.size(); ++i) plane.bytes[i] = static_cast<std::uint8_t>(i * 7);
    writeMemoryImage("VVTERM.INT", plane);
    // 38400 bytes of plane and 7 of header.
    EXPECT_EQ(std::filesystem::file_size("VVTERM.INT"), 38407u);
    EXPECT_EQ(readMemoryImage("VVTERM.INT").bytes, plane.bytes);
}

TEST_F(ImageFiles, LengthComesFromTheHeader) {
    // Bytes after the announced length (a trailing end-of-file mark) are not read.
    writeFile("MAPC35.DAT", header(0xB800, 0, 2) + "\x11\x22\x1a");
    MemoryImage image;
    ASSERT_TRUE(tryReadMemoryImage("MAPC35.DAT", image));
    EXPECT_EQ(image.segment, 0xB800);
    EXPECT_EQ(image.bytes, (std::vector<std::uint8_t>{0x11, 0x22}));
}

TEST_F(ImageFiles, BadFilesAreRefused) {
    enum Form { Absent, File, Directory, EndlessDevice };
    const struct {
        const char* what;
        std::string content;
        Form form;
        const char* phrase;
    } cases[] = {
        {"missing", "", Absent, "the file is missing"},
        {"a directory", "", Directory, "it is a directory"},
        {"a device reading zeros without end", "", EndlessDevice, "it is a device"},
        {"empty", "", File, "shorter than the 7-byte header"},
        {"header cut", header(0xA000, 0, 1).substr(0, 5), File, "shorter than the 7-byte header"},
        {"not an image", std::string("A") + header(0xA000, 0, 1).substr(1) + "x", File, "not a memory image"},
        {"truncated", header(0xA000, 0, 38400) + std::string(100, '\0'), File, "truncated"},
    };
    for (const auto& c : cases) {
        // The previous case may have left a directory or a link under this name. remove_all takes
        // away either, and for a link it removes the link itself, not the device it leads to.
        std::filesystem::remove_all("TEMPMAP.BLU");
        if (c.form == File) writeFile("TEMPMAP.BLU", c.content);
        if (c.form == Directory) std::filesystem::create_directory("TEMPMAP.BLU");
        if (c.form == EndlessDevice) std::filesystem::create_symlink("/dev/zero", "TEMPMAP.BLU");
        MemoryImage image;
        // A recognisable byte in the image shows whether a refused read has touched it.
        image.bytes = {9};
        EXPECT_FALSE(tryReadMemoryImage("TEMPMAP.BLU", image)) << c.what;
        EXPECT_EQ(image.bytes, std::vector<std::uint8_t>{9}) << c.what << ": left as it was";
        try {
            readMemoryImage("TEMPMAP.BLU");
            // Reached only when the read did not throw.
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const FatalStop& stop) {
            const std::string message = stop.what();
            EXPECT_NE(message.find("TEMPMAP.BLU"), std::string::npos) << message;
            EXPECT_NE(message.find(c.phrase), std::string::npos) << message;
        }
    }
}

TEST_F(ImageFiles, FailedWriteStops) {
    MemoryImage image;
    image.bytes.assign(38400, 1);
    // Every write to /dev/full fails for lack of space, so the link makes an otherwise valid image
    // fail while it is written.
    std::filesystem::create_symlink("/dev/full", "VVTERM.BLU");
    EXPECT_THROW(writeMemoryImage("VVTERM.BLU", image), FatalStop);
    // 70000 does not fit the header's 16-bit length, whose largest value is 65535. The image must
    // be refused before a file is created.
    image.bytes.assign(70000, 1);
    EXPECT_THROW(writeMemoryImage("BIG.DAT", image), FatalStop);
    EXPECT_FALSE(std::filesystem::exists("BIG.DAT"));
}

}  // namespace
}  // namespace tellura
