/*
 * Checks that VGA colour planes and CGA images survive the trip between screen memory and image
 * files. The fixture combines a working directory with a headless machine; tests draw or write an
 * image, load it, and then look at single pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/imagefile.h"
#include "core/planefile.h"
#include "core/stop.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

class PlaneFiles : public testing::WorkDir {
protected:
    // The base SetUp has to be called by hand because this override hides it. Planes need the 640
    // by 480 mode, so it is set before each test.
    void SetUp() override {
        WorkDir::SetUp();
        hp.pc().console.setMode(DisplayMode::Vga640);
    }
    VgaScreen& vga() { return hp.pc().vga; }
    HeadlessPc hp;
};

TEST_F(PlaneFiles, EachPlaneRoundTrips) {
    // A pattern that differs per plane: attribute = (x + 3y) mod 16.
    for (int y = 0; y < VgaScreen::Height; ++y)
        for (int x = 0; x < VgaScreen::Width; ++x) vga().setPixel(x, y, (x + 3 * y) % 16);
    const char* names[] = {"VVTERM.BLU", "VVTERM.GRN", "VVTERM.RED", "VVTERM.INT"};
    for (int p = 0; p < 4; ++p) savePlane(vga(), p, names[p]);

    const MemoryImage blue = readMemoryImage("VVTERM.BLU");
    EXPECT_EQ(blue.segment, 0xA000);
    EXPECT_EQ(blue.offset, 0);
    // One bit per pixel: 640 * 480 / 8 = 38400 bytes.
    ASSERT_EQ(blue.bytes.size(), 38400u);
    // Pixels 0-7 of row 0 have attributes 0..7: plane 0 bits 01010101.
    EXPECT_EQ(blue.bytes[0], 0x55);

    // Without clearing, the pixels drawn above would pass the check even if loadPlane did nothing.
    vga().clear();
    for (int p = 0; p < 4; ++p) loadPlane(vga(), p, names[p]);
    for (int y = 0; y < VgaScreen::Height; y += 37)
        for (int x = 0; x < VgaScreen::Width; x += 13)
            ASSERT_EQ(vga().pixel(x, y), (x + 3 * y) % 16) << x << "," << y;
}

TEST_F(PlaneFiles, ShortImageLoadsAtThePlaneStart) {
    // A one-byte image (like TEMP.DUM) sets the first eight pixels of its
    // plane and leaves the rest; segment and offset are not looked at.
    vga().filledRectangle(0, 0, 639, 479, 2);
    MemoryImage image;
    image.segment = 0x1234;
    image.offset = 0x4000;
    image.bytes = {0xF0};
    writeMemoryImage("TEMP.DUM", image);
    loadPlane(vga(), 0, "TEMP.DUM");
    // 0xF0 sets plane 0 in pixels 0 to 3, turning attribute 2 into 3; pixel 8 lies beyond the
    // byte.
    const int expected[] = {3, 3, 3, 3, 2, 2, 2, 2, 2};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(vga().pixel(x, 0), expected[x]) << x;
    EXPECT_EQ(vga().pixel(0, 1), 2);
}

TEST_F(PlaneFiles, MissingPlaneFileStops) {
    try {
        loadPlane(vga(), 1, "TEMPMAP.GRN");
        // Without this line a load that returns normally would pass.
        ADD_FAILURE() << "no stop";
    } catch (const FatalStop& stop) {
        EXPECT_NE(std::string(stop.what()).find("TEMPMAP.GRN"), std::string::npos) << stop.what();
    }
    // Planes run from 0 to 3.
    EXPECT_THROW(savePlane(vga(), 4, "X.DAT"), FatalStop);
}

TEST_F(PlaneFiles, CgaImageLoadsWhereItsHeaderSays) {
    hp.pc().console.setMode(DisplayMode::Cga320);
    MemoryImage image;
    image.segment = cgaSegment;
    image.offset = 8192;   // the odd rows' bank
    image.bytes = {0xE4};  // colours 3, 2, 1, 0
    writeMemoryImage("MAPC35.DAT", image);
    loadCgaImage(hp.pc().cga, "MAPC35.DAT");
    // 0xE4 is 11 10 01 00 in binary, two bits per pixel with the leftmost pixel in the high bits.
    const int expected[] = {3, 2, 1, 0};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(hp.pc().cga.pixel(x, 1), expected[x]) << x;
    EXPECT_EQ(hp.pc().cga.pixel(0, 0), 0);
}

}  // namespace
}  // namespace tellura
