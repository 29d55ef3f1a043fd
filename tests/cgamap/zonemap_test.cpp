#include <gtest/gtest.h>

#include "astro/engine.h"
#include "cga_fixture.h"
#include "cgamap/geometry.h"
#include "cgamap/zonemap.h"

namespace tellura::cgamap {
namespace {

using testing::CgaPc;
using testing::expectGlyphs;
using testing::ScratchDirectory;
using testing::writeMapFile;

// Marks on the geographic map: Greenwich (174) and 36 W (145, the first
// column of the eastern piece is 145, the last of the western 144).
int marks(int x, int y) {
    if (y >= 100 && y <= 104 && (x == 174 || x == 144 || x == 145)) return 1 + (x == 174);
    return 0;
}

TEST(CgaZoneMap, TurnsTheMapSoTheAtlanticLiesAtTheEdges) {
    ScratchDirectory directory;
    writeMapFile("MAPC35.DAT", marks);
    CgaPc machine;
    ImageBlocks blocks;
    drawZoneMap(machine.cga, machine.pc.console, blocks);
    const CgaScreen& cga = machine.cga;
    EXPECT_EQ(cga.pixel(59, 102), 2);    // Greenwich
    EXPECT_EQ(cga.pixel(30, 102), 1);    // the eastern piece starts at the left edge
    EXPECT_EQ(cga.pixel(318, 102), 1);   // and the western piece ends at the right
    EXPECT_EQ(cga.pixel(174, 102), 0);
    // The frame in colour 2.
    for (int x = 29; x <= 319; ++x) {
        EXPECT_EQ(cga.pixel(x, 17), 2) << x;
        EXPECT_EQ(cga.pixel(x, 187), 2) << x;
    }
}

TEST(CgaZoneMap, ZoneNumbersOverTheirZonesAndTheReturnHint) {
    ScratchDirectory directory;
    writeMapFile("MAPC35.DAT", [](int, int) { return 0; });
    CgaPc machine;
    ImageBlocks blocks;
    drawZoneMap(machine.cga, machine.pc.console, blocks);
    const struct {
        int k;
        const char* digits;
    } labels[] = {{26, "02"}, {25, "01"}, {24, "00"}, {23, "23"}, {12, "12"}, {3, "03"}};
    for (const auto& label : labels) {
        const float x = columnOfLongitude(static_cast<float>(15 * label.k - 210));
        expectGlyphs(machine.cga, pixelOf(x + 3), 15, std::string(1, label.digits[0]), 3);
        expectGlyphs(machine.cga, pixelOf(x + 7), 15, std::string(1, label.digits[1]), 3);
    }
    // 00 stands over Greenwich, column 59.
    EXPECT_EQ(pixelOf(columnOfLongitude(150) + 3), 57);
    expectGlyphs(machine.cga, 100, 199, "PRESS{3}ANY{3}KEY{3}TO{3}RETURN{3}TO{3}TELLURA", 3);
}

TEST(CgaZoneMap, WaitsForAKeyAndReturnsInText) {
    ScratchDirectory directory;
    writeMapFile("MAPC35.DAT", [](int, int) { return 0; });
    CgaPc machine;
    Session session{machine.pc, Edition::CGA, {}, {}, {}, {}, {}, {}, {}, true, {}};
    ImageBlocks blocks;
    machine.headless.typeText("x");
    showZoneMap(session, blocks);
    EXPECT_EQ(machine.pc.console.mode(), DisplayMode::Text25);
    EXPECT_EQ(machine.pc.console.inkey(), "");
}

}  // namespace
}  // namespace tellura::cgamap
