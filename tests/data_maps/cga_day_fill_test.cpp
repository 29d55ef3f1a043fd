// The CGA map under the program's own day fill: with the map unshifted (the
// layout at 12:00 Greenwich time), the sunlit seas must take the fill and
// the land keep its colour, for the seasons' different seed rows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "cgamap/geometry.h"
#include "cgamap/terminator.h"
#include "core/pc.h"
#include "platform/headless/headless_pc.h"

namespace {

using namespace tellura;
using namespace tellura::cgamap;

// Builds the map as the map screen composes it (terminator ORed in, frame,
// fill, terminator taken out, frame again) and returns the screen.
CgaScreen& composeDay(HeadlessPc& hp, float declination) {
    Pc& pc = hp.pc();
    pc.console.setMode(DisplayMode::Cga320);
    CgaScreen& screen = pc.cga;
    std::ifstream in(std::string(TELLURA_DATA_DIR) + "/MAPC35.DAT", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_GT(file.size(), 7u);
    screen.clear();
    if (file.size() > 7) screen.loadMemory(0, file.data() + 7, file.size() - 7);
    const ImageBlock map = screen.capture(0, 0, 319, 199);
    drawTerminator(screen, declination, 0.0);
    const ImageBlock terminator = screen.capture(0, 0, 319, 199);
    screen.clear();
    screen.putXor(0, 0, map);
    screen.putOr(0, 0, terminator);
    screen.rectangle(30, 18, 319, 186, 2);
    dayFill(screen, declination, 0.0);
    screen.putXor(0, 0, terminator);
    screen.rectangle(30, 18, 319, 186, 2);
    return screen;
}

struct Spot {
    const char* name;
    float latitude, longitude;   // north and west positive
    int colour;
};

int colourAt(const CgaScreen& screen, const Spot& s) {
    return screen.pixel(pixelOf(columnOfLongitude(s.longitude)), rowOfLatitude(s.latitude));
}

constexpr int Dark = 0, Lit = 1, Land = 2;

TEST(CgaDayFill, SunlitSeasFillAndLandKeepsItsColour) {
    struct Season {
        const char* name;
        float declination;
    };
    const Season seasons[] = {{"northern summer", 20.0f}, {"equinox", 0.2f}, {"northern winter", -20.0f}};
    // Noon at Greenwich: the day side spans roughly 90 W to 90 E.
    const Spot spots[] = {
        {"Gulf of Guinea", 0.0f, 0.0f, Lit},         {"South Atlantic", -30.0f, 15.0f, Lit},
        {"North Atlantic", 40.0f, 40.0f, Lit},       {"Mediterranean", 34.0f, -18.0f, Lit},
        {"Black Sea", 43.0f, -34.0f, Lit},           {"Red Sea", 20.0f, -38.5f, Lit},
        {"Arabian Sea", 15.0f, -62.0f, Lit},         {"western Indian Ocean", -20.0f, -60.0f, Lit},
        {"Caribbean", 15.0f, 75.0f, Lit},            {"Sahara", 25.0f, -5.0f, Land},
        {"Brazil", -10.0f, 50.0f, Land},             {"central Pacific at midnight", 0.0f, 175.0f, Dark},
        {"North Pacific at night", 35.0f, -165.0f, Dark},
    };
    for (const auto& season : seasons) {
        HeadlessPc hp;
        const CgaScreen& screen = composeDay(hp, season.declination);
        for (const auto& s : spots) EXPECT_EQ(colourAt(screen, s), s.colour) << s.name << " in " << season.name;
    }
}

// In the northern summer the polar day reaches the map's top edge and the
// seeds there start in the Arctic and North Atlantic; the Baltic, behind
// the Danish straits, fills with them.
TEST(CgaDayFill, NorthernSummerReachesTheBaltic) {
    HeadlessPc hp;
    const CgaScreen& screen = composeDay(hp, 20.0f);
    EXPECT_EQ(colourAt(screen, {"Baltic Sea", 57.0f, -19.0f, Lit}), Lit);
    EXPECT_EQ(colourAt(screen, {"Norwegian Sea", 68.0f, -2.0f, Lit}), Lit);
}

}  // namespace
