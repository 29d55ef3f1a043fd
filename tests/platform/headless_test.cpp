// The headless PC: virtual clock, idle polls, queued input, pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <regex>

#include "core/stop.h"
#include "platform/emu/machine.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/scratch_dir.h"

namespace tellura {
namespace {

TEST(HeadlessClock, ReadsAsDateAndTimeTexts) {
    // The seconds count from midnight and keep their fraction, while the time text cuts it off: 23
    // * 3600 + 59 * 60 + 59.5 = 86399.5, shown as 23:59:59. Year 1 checks that the year is padded
    // to four digits.
    const struct {
        int y, mo, d, h, mi;
        double s;
        const char* date;
        const char* time;
        double seconds;
    } cases[] = {
        {2024, 2, 29, 23, 59, 59.5, "02-29-2024", "23:59:59", 86399.5},
        {1994, 1, 1, 0, 0, 0, "01-01-1994", "00:00:00", 0},
        {1, 12, 31, 12, 30, 15, "12-31-0001", "12:30:15", 45015},
    };
    for (const auto& c : cases) {
        HeadlessPc h;
        h.setClock(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const ClockReading r = h.pc().clock.now();
        EXPECT_EQ(r.date, c.date);
        EXPECT_EQ(r.time, c.time);
        EXPECT_DOUBLE_EQ(r.seconds, c.seconds);
    }
}

TEST(HeadlessClock, IdlePollsAdvanceItAcrossMidnightAndLeapDay) {
    HeadlessPc h;
    h.setClock(2024, 2, 29, 23, 59, 59.5);
    h.setIdleTick(0.05);
    // The polls below add up to more than an hour without a key. With a small allowance, inkey
    // would throw WindowClosed long before that.
    h.setIdleAllowance(1e6);
    // Ten ticks of 0.05 make the half second that is left of the day, so the clock must stand at
    // midnight exactly, on 1 March because 2024 has a 29 February.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(h.pc().console.inkey(), "");
    const ClockReading r = h.pc().clock.now();
    EXPECT_EQ(r.date, "03-01-2024");
    EXPECT_EQ(r.time, "00:00:00");
    // The elapsed time has to run on over midnight, where the time of day starts again from zero.
    EXPECT_NEAR(h.pc().clock.elapsed(), 0.5, 1e-9);
    // Many small ticks add up exactly: no drift below the second.
    for (int i = 0; i < 20 * 3600; ++i) h.pc().console.inkey();
    // 72000 ticks of 0.05 are 3600 seconds. Since the text cuts off fractions, even a tiny
    // shortfall from rounding would show as 00:59:59.
    EXPECT_EQ(h.pc().clock.now().time, "01:00:00");
}

TEST(HeadlessClock, RealClockReadsTheComputerClock) {
    HeadlessPc h;
    h.useRealClock();
    // The reading can't be known beforehand, so only its form and its range are checked.
    const ClockReading r = h.pc().clock.now();
    EXPECT_TRUE(std::regex_match(r.date, std::regex(R"(\d\d-\d\d-\d{4})"))) << r.date;
    EXPECT_TRUE(std::regex_match(r.time, std::regex(R"(\d\d:\d\d:\d\d)"))) << r.time;
    EXPECT_GE(r.seconds, 0);
    EXPECT_LT(r.seconds, 86400);
}

TEST(HeadlessInput, KeysComeInOrderExtendedAsZeroAndScanCode) {
    HeadlessPc h;
    h.typeText("Ab");
    h.pressExtended(scan::PgDn);
    h.typeText("\r");
    auto& con = h.pc().console;
    EXPECT_EQ(con.inkey(), "A");
    EXPECT_EQ(con.inkey(), "b");
    // An extended key arrives as two characters, a zero and the scan code, here 81, which is "Q".
    // The explicit length is needed: without it the string would end at the zero and be empty,
    // which is what inkey returns for no key.
    EXPECT_EQ(con.inkey(), std::string("\0Q", 2));
    EXPECT_EQ(con.inkey(), "\r");
}

TEST(HeadlessInput, StarvedPollsEndWithWindowClosedAfterTheAllowance) {
    HeadlessPc h;
    h.setClock(2000, 1, 1, 0, 0, 0);
    h.setIdleTick(0.25);
    h.setIdleAllowance(1.0);
    auto& con = h.pc().console;
    // Each empty poll costs 0.25 of the 1.0 second allowance. Three pass, and the fourth reaches
    // the limit and throws instead of returning. Quarters are exact in binary, so rounding can't
    // shift the count.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(con.inkey(), "");
    EXPECT_THROW(con.inkey(), WindowClosed);
    // Each starving starts a fresh allowance.
    h.typeText("x");
    EXPECT_EQ(con.inkey(), "x");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(con.inkey(), "");
    EXPECT_THROW(con.inkey(), WindowClosed);
}

TEST(HeadlessInput, KeyBeforeStarvingResetsTheIdleRun) {
    HeadlessPc h;
    h.setIdleTick(0.25);
    h.setIdleAllowance(1.0);
    auto& con = h.pc().console;
    // Each round idles for 0.5 seconds, 2.5 in all, well over the allowance of 1.0. No poll throws
    // because a delivered key sets the idle run back to zero.
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(con.inkey(), "");
        EXPECT_EQ(con.inkey(), "");
        h.typeText("k");
        EXPECT_EQ(con.inkey(), "k");
    }
}

TEST(HeadlessInput, OnStarvedCanFeedMoreInput) {
    HeadlessPc h;
    h.setIdleTick(0.5);
    h.setIdleAllowance(1.0);
    int calls = 0;
    // The handler runs inside the poll that uses up the allowance, here the second. That poll
    // looks at the queue again afterwards and returns the new key itself, so the program never
    // sees WindowClosed.
    h.onStarved = [&] {
        ++calls;
        h.typeText("z");
    };
    auto& con = h.pc().console;
    EXPECT_EQ(con.inkey(), "");
    EXPECT_EQ(con.inkey(), "z");
    EXPECT_EQ(calls, 1);
}

TEST(HeadlessInput, ClosedWindowThrowsOnEveryPoll) {
    HeadlessPc h;
    h.typeText("abc");
    // Closing takes precedence over keys still queued: none of "abc" is delivered, and the state
    // lasts, so a program that swallows the first exception meets it again at its next poll.
    h.closeWindow();
    EXPECT_THROW(h.pc().console.inkey(), WindowClosed);
    EXPECT_THROW(h.pc().console.inkey(), WindowClosed);
}

// Reads a PNG back: width, height and the RGB of one pixel.
bool readPng(const std::string& path, int& w, int& h, int x, int y, std::uint32_t& rgb) {
    png_image image{};
    // libpng's simplified interface needs the version set, and the rest of the structure zero,
    // before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // This must come after the header is read, which fills in the file's own format, and before
    // the size is computed. It makes libpng convert to three bytes a pixel, which the index below
    // relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> data(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) return false;
    w = int(image.width);
    h = int(image.height);
    // Rows are packed without padding, as the stride of 0 above asks. The point (x, y) has to lie
    // within the picture.
    const png_byte* p = &data[(std::size_t(y) * image.width + x) * 3];
    rgb = std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    return true;
}

TEST(HeadlessPicture, PngShowsEachModeWithItsColours) {
    const testing::ScratchDir dir;
    const std::string path = dir / "screen.png";

    const struct {
        DisplayMode mode;
        int width, height;
        std::uint32_t rgb;   // of pixel (1, 1) after the drawing below
    } cases[] = {
        {DisplayMode::Text25, 640, 400, 0x55FFFF},   // background 11
        {DisplayMode::Text43, 640, 344, 0x55FFFF},
        {DisplayMode::Vga640, 640, 480, 0xFF8200},   // palette entry 3
        {DisplayMode::Cga320, 320, 200, 0xFF55FF},   // colour 2
    };
    for (const auto& c : cases) {
        HeadlessPc h;
        // The mode comes first because setting it clears the screen and reloads the palette. All
        // the drawing is then done in every mode, and each picture must show only what belongs to
        // its own mode.
        h.pc().console.setMode(c.mode);
        h.pc().console.setColour(0, 11);
        h.pc().console.clear();
        // Red 63 and green 32 of 63, with no blue: scaled to 255 they become FF and 82, the FF8200
        // of the table.
        h.pc().vga.setPalette(3, 63 + 256 * 32);
        h.pc().vga.setPixel(1, 1, 3);
        h.pc().cga.setPixel(1, 1, 2);
        ASSERT_TRUE(h.savePng(path));
        int w = 0, ht = 0;
        std::uint32_t rgb = 0;
        ASSERT_TRUE(readPng(path, w, ht, 1, 1, rgb));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(ht, c.height);
        EXPECT_EQ(rgb, c.rgb) << std::hex << rgb;
    }
    EXPECT_FALSE(HeadlessPc().savePng(dir / "no-such-dir/x.png"));
}

}  // namespace
}  // namespace tellura
