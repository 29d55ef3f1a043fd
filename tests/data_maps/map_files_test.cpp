// The installation's world maps as the programs read them: file layout,
// where places fall (through the programs' own column and row functions),
// and what the maps show there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <queue>
#include <string>
#include <vector>

#include "cgamap/geometry.h"
#include "vgamap/geometry.h"

namespace {

std::vector<std::uint8_t> readFile(const std::string& name) {
    std::ifstream in(std::string(TELLURA_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const PlaneNames[4] = {"BLU", "GRN", "RED", "INT"};
constexpr int VgaWidth = 640, VgaHeight = 480, PlaneBytes = 38400;
constexpr int CgaWidth = 320, CgaHeight = 200, CgaBytes = 16384;

// Colours 0..15 of a plane set, one per pixel.
struct VgaMap {
    std::vector<int> colour = std::vector<int>(VgaWidth * VgaHeight, 0);
    int at(int x, int y) const { return colour[y * VgaWidth + x]; }
};

VgaMap loadVgaMap(int n) {
    VgaMap map;
    for (int p = 0; p < 4; ++p) {
        const auto file = readFile("MAP" + std::to_string(n) + "." + PlaneNames[p]);
        if (file.size() != 7u + PlaneBytes) continue;   // the format test reports it
        for (int i = 0; i < VgaWidth * VgaHeight; ++i) {
            if (file[7 + i / 8] & (0x80 >> (i % 8))) map.colour[i] |= 1 << p;
        }
    }
    return map;
}

struct CgaMap {
    std::vector<int> colour = std::vector<int>(CgaWidth * CgaHeight, 0);
    int at(int x, int y) const { return colour[y * CgaWidth + x]; }
};

CgaMap loadCgaMap() {
    CgaMap map;
    const auto file = readFile("MAPC35.DAT");
    if (file.size() != 7u + CgaBytes) return map;
    for (int y = 0; y < CgaHeight; ++y) {
        const int row = (y % 2 ? 8192 : 0) + 80 * (y / 2);
        for (int x = 0; x < CgaWidth; ++x) map.colour[y * CgaWidth + x] = (file[7 + row + x / 4] >> (6 - 2 * (x % 4))) & 3;
    }
    return map;
}

const std::array<VgaMap, 3>& vgaMaps() {
    static const std::array<VgaMap, 3> maps = {loadVgaMap(1), loadVgaMap(2), loadVgaMap(3)};
    return maps;
}

const CgaMap& cgaMap() {
    static const CgaMap map = loadCgaMap();
    return map;
}

// A place in the programs' convention: degrees, north and west positive.
struct Place {
    const char* name;
    float latitude;
    float longitude;
};

int vgaAt(int mapIndex, const Place& p) {
    return vgaMaps()[mapIndex].at(tellura::vgamap::columnOfLongitude(p.longitude),
                                  tellura::vgamap::rowOfLatitude(p.latitude));
}

int cgaColumn(float longitude) { return tellura::cgamap::pixelOf(tellura::cgamap::columnOfLongitude(longitude)); }
int cgaAt(const Place& p) { return cgaMap().at(cgaColumn(p.longitude), tellura::cgamap::rowOfLatitude(p.latitude)); }

constexpr int Water = 1, Ice = 7;
constexpr int CgaSea = 0, CgaLand = 2;

TEST(MapFiles, HeadersAndSizes) {
    struct Case {
        std::string name;
        std::size_t length;
        std::uint16_t segment;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 3; ++n) {
        for (const char* plane : PlaneNames) cases.push_back({"MAP" + std::to_string(n) + "." + plane, PlaneBytes, 0xA000});
    }
    cases.push_back({"MAPC35.DAT", CgaBytes, 0xB800});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = readFile(c.name);
        ASSERT_EQ(file.size(), 7 + c.length);
        EXPECT_EQ(file[0], 0xFD);
        EXPECT_EQ(file[1] | file[2] << 8, c.segment);
        EXPECT_EQ(file[3] | file[4] << 8, 0);
        EXPECT_EQ(std::size_t(file[5] | file[6] << 8), c.length);
    }
}

// Map colours 0-7 only: the shading image alone supplies the day bit.
TEST(MapFiles, IntensityPlaneIsEmpty) {
    for (int n = 1; n <= 3; ++n) {
        const auto file = readFile("MAP" + std::to_string(n) + ".INT");
        ASSERT_EQ(file.size(), 7u + PlaneBytes);
        EXPECT_TRUE(std::all_of(file.begin() + 7, file.end(), [](std::uint8_t b) { return b == 0; })) << "map " << n;
    }
}

// Colour 0 outside the frame (the program draws its panel and labels
// there) and never inside it, where it would show as the yellow background.
TEST(MapFiles, VgaColour0ExactlyOutsideTheFrame) {
    using namespace tellura::vgamap;
    for (int m = 0; m < 3; ++m) {
        int outsideLit = 0, insideBlank = 0;
        for (int y = 0; y < VgaHeight; ++y) {
            for (int x = 0; x < VgaWidth; ++x) {
                const bool inside = x >= FrameLeft && x <= FrameRight && y >= FrameTop && y <= FrameBottom;
                const int c = vgaMaps()[m].at(x, y);
                if (!inside && c != 0) ++outsideLit;
                if (inside && c == 0) ++insideBlank;
            }
        }
        EXPECT_EQ(outsideLit, 0) << "map " << m + 1;
        EXPECT_EQ(insideBlank, 0) << "map " << m + 1;
    }
}

TEST(MapFiles, CgaHoldsLandAndSeaInsideTheBoxOnly) {
    using namespace tellura::cgamap;
    int outside = 0, otherColours = 0, land = 0;
    for (int y = 0; y < CgaHeight; ++y) {
        for (int x = 0; x < CgaWidth; ++x) {
            const int c = cgaMap().at(x, y);
            const bool inside = x >= FrameLeft && x <= FrameRight && y >= FrameTop && y <= FrameBottom;
            if (!inside && c != 0) ++outside;
            if (c != CgaSea && c != CgaLand) ++otherColours;
            if (c == CgaLand) ++land;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(otherColours, 0);   // 1 and 3 belong to the program's day fill and marks
    EXPECT_GT(land, 0);
}

// Places one or two pixels off well-known coasts, on either side: a map
// laid out a pixel or two off the programs' columns and rows fails here.
// (Map 3 draws its borders in the sea colour; the next test ties its sea to
// the others'.)
TEST(MapGeometry, CoastsAtGibraltarCapeHornAndTheBeringStrait) {
    struct Case {
        Place place;
        bool land;
    };
    const Case cases[] = {
        {{"Gulf of Cadiz", 36.0f, 7.0f}, false},
        {{"Alboran Sea", 36.1f, 3.5f}, false},
        {{"Andalusia", 37.3f, 5.0f}, true},
        {{"Rif, Morocco", 35.0f, 5.3f}, true},
        {{"Algarve", 37.3f, 8.3f}, true},
        {{"off Cape St Vincent", 36.9f, 9.8f}, false},
        {{"Isla Grande of Tierra del Fuego", -54.3f, 67.5f}, true},
        {{"Drake Passage", -57.0f, 67.3f}, false},
        {{"south of Cape Horn", -56.6f, 66.0f}, false},
        {{"Patagonia", -50.0f, 70.0f}, true},
        {{"Chukotka", 66.5f, 174.0f}, true},
        {{"Seward Peninsula", 65.3f, 165.5f}, true},
        {{"Bering Strait", 65.9f, 168.9f}, false},
        {{"Chukchi Sea", 67.5f, 168.5f}, false},
    };
    for (int m = 0; m < 2; ++m) {
        for (const auto& c : cases) {
            const int colour = vgaAt(m, c.place);
            EXPECT_EQ(colour != Water, c.land) << c.place.name << " on map " << m + 1 << " colour " << colour;
        }
    }
}

// The three maps share one coastline: water on the elevation map is water
// on the natural map and the sea colour on the national map, and the other
// way round apart from the national map's border lines.
TEST(MapGeometry, AllMapsShareTheSea) {
    int differ = 0, borderOnly = 0;
    for (int i = 0; i < VgaWidth * VgaHeight; ++i) {
        const bool water1 = vgaMaps()[0].colour[i] == Water;
        if (water1 != (vgaMaps()[1].colour[i] == Water)) ++differ;
        if (water1 && vgaMaps()[2].colour[i] != Water) ++differ;
        if (!water1 && vgaMaps()[2].colour[i] == Water) ++borderOnly;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(borderOnly, 0);
}

// Where the first land meets a line walked from the sea, in pixels: the
// coast lies where the programs' functions put its longitude or latitude.
// Walks in opposite directions catch a map shifted either way.
TEST(MapGeometry, CoastlineCrossingsLandOnTheirPixels) {
    using namespace tellura::vgamap;
    struct Case {
        const char* name;
        bool alongRow;       // walk a row (east or west) or a column (north or south)
        float fixed;         // the latitude of the row or the longitude of the column
        float from;          // start, in the sea
        int step;            // +1: east / south, -1: west / north
        float expected;      // longitude or latitude of the coast
    };
    const Case cases[] = {
        {"Cabo da Roca, Europe's west end", true, 38.78f, 20.0f, +1, 9.50f},
        {"Africa's Atlantic coast at Asilah", true, 35.47f, 15.0f, +1, 6.03f},
        {"the Algarve coast at Albufeira", false, 8.25f, 35.5f, -1, 37.09f},
        {"Cape Dezhnev, Asia's east end", true, 66.08f, 168.0f, -1, 169.65f},
        {"Cape Prince of Wales, America's west end", true, 65.64f, 170.0f, +1, 168.09f},
        {"Chile's Pacific coast at Punta Galera", true, -40.0f, 80.0f, +1, 73.72f},
        {"Cabo San Diego, east end of Tierra del Fuego", true, -54.65f, 60.0f, -1, 65.12f},
    };
    for (const auto& c : cases) {
        const int expected = c.alongRow ? columnOfLongitude(c.expected) : rowOfLatitude(c.expected);
        for (int m = 0; m < 2; ++m) {
            const auto& map = vgaMaps()[m];
            int x = c.alongRow ? columnOfLongitude(c.from) : columnOfLongitude(c.fixed);
            int y = c.alongRow ? rowOfLatitude(c.fixed) : rowOfLatitude(c.from);
            int& moving = c.alongRow ? x : y;
            // columns count eastwards, rows southwards; west-positive
            // longitudes fall as columns rise
            const int delta = c.step;
            int found = -1;
            for (int k = 0; k < 200 && x >= FrameLeft && x <= FrameRight && y >= FrameTop && y <= FrameBottom; ++k) {
                if (map.at(x, y) != Water) {
                    found = moving;
                    break;
                }
                moving += delta;
            }
            // The pixel holding a cape is often more sea than land: the first
            // land pixel is that one or the next one inland, never seawards.
            const int inland = found - expected;
            EXPECT_TRUE(inland == 0 || inland == c.step)
                << c.name << " on map " << m + 1 << ": found " << found << ", coast at " << expected;
        }
    }
}

TEST(MapContent, KnownPlaces) {
    // Colours each of the maps 1..3 must show there; 0 means any land colour.
    constexpr int Land = 0;
    struct Case {
        Place place;
        std::array<std::vector<int>, 3> allowed;
    };
    const Case cases[] = {
        {{"mid-Pacific", 0.0f, 150.0f}, {{{Water}, {Water}, {Water}}}},
        {{"North Pacific", 35.0f, -170.0f}, {{{Water}, {Water}, {Water}}}},
        {{"Caspian Sea", 42.0f, -50.5f}, {{{Water}, {Water}, {Water}}}},
        {{"Lake Superior", 47.7f, 87.5f}, {{{Water}, {Water}, {Water}}}},
        {{"Lake Victoria", -1.0f, -33.0f}, {{{Water}, {Water}, {Water}}}},
        {{"Lake Ladoga", 61.0f, -31.5f}, {{{Water}, {Water}, {Water}}}},
        {{"Great Bear Lake", 65.9f, 120.5f}, {{{Water}, {Water}, {Water}}}},
        {{"Sahara, Algeria", 25.0f, -5.0f}, {{{Land}, {6}, {Land}}}},
        {{"Calanscio Sand Sea, Libya", 28.0f, -22.5f}, {{{Land}, {6}, {Land}}}},
        {{"Netherlands", 52.3f, -5.5f}, {{{2}, {Land}, {Land}}}},
        {{"Amazon basin", -3.0f, 60.0f}, {{{2}, {2}, {Land}}}},
        {{"Denver", 39.74f, 104.99f}, {{{5}, {Land}, {Land}}}},
        // one place in each elevation band of the colour key
        {{"Wichita, Kansas (1,300 ft)", 37.7f, 97.3f}, {{{3}, {Land}, {Land}}}},
        {{"Valladolid, Castile (2,300 ft)", 41.6f, 4.7f}, {{{4}, {Land}, {Land}}}},
        {{"Mexico City (7,350 ft)", 19.4f, 99.1f}, {{{5}, {Land}, {Land}}}},
        {{"Oruro, Altiplano (12,100 ft)", -17.9f, 67.1f}, {{{6, Ice}, {Land}, {Land}}}},
        // the natural map's land classes
        {{"Kazakh steppe", 48.0f, -70.0f}, {{{Land}, {3}, {Land}}}},
        {{"Serengeti savanna", -2.5f, -34.8f}, {{{Land}, {3}, {Land}}}},
        {{"Taymyr tundra", 72.0f, -95.0f}, {{{Land}, {4}, {Land}}}},
        {{"Hungarian plain farmland", 47.0f, -20.0f}, {{{2}, {5}, {Land}}}},
        {{"Rub al Khali", 20.0f, -50.0f}, {{{Land}, {6}, {Land}}}},
        {{"Greenland summit", 72.58f, 38.46f}, {{{Ice}, {Ice}, {Ice}}}},
        {{"Antarctica, Wilkes Land", -68.0f, -120.0f}, {{{Ice}, {Ice}, {Ice}}}},
    };
    for (const auto& c : cases) {
        for (int m = 0; m < 3; ++m) {
            const int colour = vgaAt(m, c.place);
            const auto& allowed = c.allowed[m];
            const bool ok = allowed == std::vector<int>{Land}
                                ? colour >= 2 && colour <= 7
                                : std::find(allowed.begin(), allowed.end(), colour) != allowed.end();
            EXPECT_TRUE(ok) << c.place.name << " on map " << m + 1 << " shows colour " << colour;
        }
    }
}

// Everest and the Tibetan side of it are in the elevation map's top band:
// colour 6, with the snow specks in colour 7. (South of it the ground
// falls to the plain within a pixel or two.)
TEST(MapContent, EverestIsInTheTopBand) {
    using namespace tellura::vgamap;
    const int cx = columnOfLongitude(-86.93f), cy = rowOfLatitude(27.99f);
    for (int y = cy - 2; y <= cy; ++y) {
        for (int x = cx - 2; x <= cx + 2; ++x) {
            const int c = vgaMaps()[0].at(x, y);
            EXPECT_TRUE(c == 6 || c == Ice) << "(" << x << ", " << y << ") colour " << c;
        }
    }
}

// Snowcapped ground carries the colour key's specks: (x-1, y), (x+1, y) and
// (x, y-1) in colour 7 over the colour-6 band.
TEST(MapContent, TibetHasSnowSpecks) {
    using namespace tellura::vgamap;
    const auto& map = vgaMaps()[0];
    int specks = 0;
    for (int y = rowOfLatitude(36.0f); y <= rowOfLatitude(29.0f); ++y) {
        for (int x = columnOfLongitude(-78.0f); x <= columnOfLongitude(-98.0f); ++x) {
            if (map.at(x, y) == 6 && map.at(x - 1, y) == Ice && map.at(x + 1, y) == Ice && map.at(x, y - 1) == Ice) ++specks;
        }
    }
    EXPECT_GE(specks, 3);
}

TEST(MapContent, NeighbouringCountriesDiffer) {
    struct Case {
        Place a, b;
    };
    const Case cases[] = {
        {{"France", 47.0f, -2.5f}, {"Spain", 40.0f, 4.0f}},
        {{"USA", 40.0f, 100.0f}, {"Canada", 55.0f, 100.0f}},
        {{"Brazil", -10.0f, 50.0f}, {"Argentina", -35.0f, 65.0f}},
        {{"Germany", 51.0f, -10.0f}, {"Poland", 52.0f, -19.0f}},
        {{"China", 35.0f, -105.0f}, {"Russia", 60.0f, -100.0f}},
        {{"India", 22.0f, -78.0f}, {"Pakistan", 29.0f, -69.0f}},
    };
    for (const auto& c : cases) {
        const int a = vgaAt(2, c.a), b = vgaAt(2, c.b);
        EXPECT_TRUE(a >= 2 && a <= 6) << c.a.name << " colour " << a;
        EXPECT_TRUE(b >= 2 && b <= 6) << c.b.name << " colour " << b;
        EXPECT_NE(a, b) << c.a.name << " and " << c.b.name;
    }
}

// Walking from France into Spain over the Pyrenees crosses a border line
// drawn in its own colour between the two fills.
TEST(MapContent, BordersAreDrawn) {
    using namespace tellura::vgamap;
    const auto& map = vgaMaps()[2];
    const int x = columnOfLongitude(-1.0f);
    const int france = map.at(x, rowOfLatitude(44.0f)), spain = map.at(x, rowOfLatitude(41.5f));
    bool lineSeen = false;
    for (int y = rowOfLatitude(44.0f); y <= rowOfLatitude(41.5f); ++y) {
        const int c = map.at(x, y);
        if (c != france && c != spain) lineSeen = true;
    }
    EXPECT_NE(france, spain);
    EXPECT_TRUE(lineSeen);
}

TEST(CgaMap, KnownPlaces) {
    struct Case {
        Place place;
        int colour;
    };
    const Case cases[] = {
        {{"mid-Pacific", 0.0f, 150.0f}, CgaSea},     {{"Sahara", 25.0f, -5.0f}, CgaLand},
        {{"Siberia", 62.0f, -100.0f}, CgaLand},      {{"Brazil", -10.0f, 50.0f}, CgaLand},
        {{"Australia", -25.0f, -133.0f}, CgaLand},   {{"Southern Ocean", -58.0f, 0.0f}, CgaSea},
        {{"North Atlantic", 40.0f, 40.0f}, CgaSea},  {{"Indian Ocean", -20.0f, -75.0f}, CgaSea},
    };
    for (const auto& c : cases) EXPECT_EQ(cgaAt(c.place), c.colour) << c.place.name;
}

// The same coasts on the CGA map, through its own column and row functions.
TEST(CgaMap, CoastlineCrossingsLandOnTheirPixels) {
    using namespace tellura::cgamap;
    struct Case {
        const char* name;
        bool alongRow;
        float fixed, from;
        int step;
        float expected;
    };
    const Case cases[] = {
        {"Cabo da Roca", true, 38.78f, 20.0f, +1, 9.50f},
        {"Cape Dezhnev", true, 66.08f, 168.0f, -1, 169.65f},
        {"Chile at Punta Galera", true, -40.0f, 80.0f, +1, 73.72f},
        {"Ponta do Seixas, Brazil's east end", true, -7.15f, 20.0f, -1, 34.79f},
        {"the Algarve at Albufeira", false, 8.25f, 34.0f, -1, 37.09f},
        {"Somalia's coast at Mogadishu", true, 2.04f, -60.0f, -1, -45.34f},
    };
    for (const auto& c : cases) {
        const int expected = c.alongRow ? cgaColumn(c.expected) : rowOfLatitude(c.expected);
        int x = cgaColumn(c.alongRow ? c.from : c.fixed);
        int y = rowOfLatitude(c.alongRow ? c.fixed : c.from);
        int& moving = c.alongRow ? x : y;
        int found = -1;
        for (int k = 0; k < 100 && x >= FrameLeft && x <= FrameRight && y >= FrameTop && y <= FrameBottom; ++k) {
            if (cgaMap().at(x, y) == CgaLand) {
                found = moving;
                break;
            }
            moving += c.step;
        }
        const int inland = found - expected;
        EXPECT_TRUE(inland == 0 || inland == c.step) << c.name << ": found " << found << ", coast at " << expected;
    }
}

// The day fill floods sea bounded by land: the inland seas must join the
// ocean, or they stay dark in daylight.
TEST(CgaMap, InlandSeasJoinTheOcean) {
    std::vector<bool> reached(CgaWidth * CgaHeight, false);
    std::queue<std::pair<int, int>> todo;
    const Place start{"mid-Atlantic", 30.0f, 40.0f};
    todo.push({cgaColumn(start.longitude), tellura::cgamap::rowOfLatitude(start.latitude)});
    ASSERT_EQ(cgaAt(start), CgaSea);
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        if (x < tellura::cgamap::FrameLeft || x > tellura::cgamap::FrameRight || y < tellura::cgamap::FrameTop ||
            y > tellura::cgamap::FrameBottom || reached[y * CgaWidth + x] || cgaMap().at(x, y) != CgaSea)
            continue;
        reached[y * CgaWidth + x] = true;
        todo.push({x + 1, y});
        todo.push({x - 1, y});
        todo.push({x, y + 1});
        todo.push({x, y - 1});
    }
    const Place seas[] = {
        {"Mediterranean", 34.0f, -18.0f}, {"Black Sea", 43.0f, -34.0f}, {"Red Sea", 20.0f, -38.5f},
        {"Persian Gulf", 27.0f, -51.0f},  {"Baltic Sea", 57.0f, -19.0f}, {"Gulf of Mexico", 25.0f, 90.0f},
        {"Hudson Bay", 60.0f, 85.0f},     {"White Sea", 65.5f, -38.0f},  {"North Pacific", 40.0f, -160.0f},
    };
    for (const auto& sea : seas) {
        const int x = cgaColumn(sea.longitude), y = tellura::cgamap::rowOfLatitude(sea.latitude);
        EXPECT_TRUE(reached[y * CgaWidth + x]) << sea.name;
    }
}

// The last seed of the day fill, at 58 S near noon, is taken in the sea.
TEST(CgaMap, SouthernSeedLiesInTheSea) {
    const int y = tellura::cgamap::rowOfLatitude(-58.0f);
    EXPECT_EQ(cgaMap().at(165, y), CgaSea);
}

}  // namespace
